// The system folder from $TABULO_SYSTEM_DIR or ~/.local/lib, with the messages for a folder that cannot be used.
#include "foundation/LibSystem.h"

#include <cstdlib>
#include <string_view>

#include "platform/NativePath.h"
#include "platform/SysText.h"

namespace {

std::string Fail(std::string* error, std::string_view utf8) {
  if (error) *error = JText(utf8);
  return {};
}

}  // namespace

std::string GetSystemDir(std::string* error) {
  std::string native;
  if (const char* dir = std::getenv("TABULO_SYSTEM_DIR")) {
    native = dir;
    // A relative folder would depend on where the program was started from.
    if (native.empty() || native.front() != '/')
      return Fail(error, "環境変数 TABULO_SYSTEM_DIR には絶対パスを設定してください。");
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
      return Fail(error, "ホームフォルダが分からないため、システムフォルダを決められません。");
    native = home;
    while (!native.empty() && native.back() == '/') native.pop_back();
    native += "/.local/lib";
  }
  while (!native.empty() && native.back() == '/') native.pop_back();
  // Never the root of the file system.
  if (native.empty()) return Fail(error, "システムフォルダにルートフォルダは指定できません。");
  std::string dir;
  if (!plat::SystemPath(native, dir))
    return Fail(error, "システムフォルダのパスに Shift_JIS で表せない文字が含まれています。");
  return dir;
}
