#include "NativePath.h"

#include "Cp932.h"

namespace plat {

bool NativePath(std::string_view sjisPath, std::string& native) {
  if (sjisPath.find('\0') != std::string_view::npos) return false;
  return Cp932ToUtf8(sjisPath, native);
}

bool SystemPath(std::string_view nativePath, std::string& sjis) { return Utf8ToCp932(nativePath, sjis); }

}  // namespace plat
