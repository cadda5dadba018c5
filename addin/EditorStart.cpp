#include "addin/EditorStart.h"

#include "platform/ProcessLauncher.h"
#include "platform/SysText.h"

#ifndef TABULO_DOWNLOAD_PAGE
#define TABULO_DOWNLOAD_PAGE "example.invalid/tabulo/"
#endif

bool StartEditor(std::string_view exePath, std::string_view params) {
  if (exePath.empty()) return false;
  // The editor runs in its own folder, as a start from its icon would.
  const size_t slash = exePath.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : exePath.substr(0, slash + 1);
  return plat::LaunchDetached(exePath, plat::SplitCommandLine(params), folder);
}

std::string EditorNotFoundMessage() {
  return JText("タブロの実行ファイルが見つかりませんでした。") + "\r\n" +
         JText("一度タブロを直接起動→終了させた後、再度お試しください。") + "\r\n" +
         JText("タブロのダウンロードは下記URLへどうぞ。") + "\r\nhttp://" + TABULO_DOWNLOAD_PAGE;
}
