#include "DataFileFormat.h"

#include <sys/stat.h>

#include "NativePath.h"

bool DataFileExists(const std::string& fileName) {
  std::string native;
  if (!plat::NativePath(fileName, native)) return false;
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string FormatVersionMessage(std::string_view pattern, std::string_view arg) {
  std::string result(pattern);
  size_t at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, arg);
  return result;
}
