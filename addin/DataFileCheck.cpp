/*
 * Converts the code page 932 path to a native one and tests that it names a regular file.
 */
#include "DataFileCheck.h"

#include <string>
#include <sys/stat.h>

#include "NativePath.h"

bool DataFileExists(std::string_view path) {
  std::string native;
  if (path.empty() || !plat::NativePath(path, native)) return false;
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
