// Code page 932 paths to the system's UTF-8 and back, and what kind of file a path names.
#include "platform/NativePath.h"

#include <sys/stat.h>

#include "platform/Cp932.h"

namespace plat {

bool NativePath(std::string_view sjisPath, std::string& native) {
  if (sjisPath.find('\0') != std::string_view::npos) return false;
  return Cp932ToUtf8(sjisPath, native);
}

bool SystemPath(std::string_view nativePath, std::string& sjis) { return Utf8ToCp932(nativePath, sjis); }

TPathKind PathKind(std::string_view sjisPath) {
  std::string native;
  struct stat st;
  if (sjisPath.empty() || !NativePath(sjisPath, native) || ::stat(native.c_str(), &st) != 0) return TPathKind::Missing;
  if (S_ISDIR(st.st_mode)) return TPathKind::Folder;
  return S_ISREG(st.st_mode) ? TPathKind::RegularFile : TPathKind::Other;
}

}  // namespace plat
