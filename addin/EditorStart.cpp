// StartEditor: parameters split and checked, the editor started detached in its folder; the failure messages.
#include "addin/EditorStart.h"

#include <vector>

#include "platform/Cp932.h"
#include "platform/ProcessLauncher.h"
#include "platform/SysText.h"

#ifndef TABULO_DOWNLOAD_PAGE
#define TABULO_DOWNLOAD_PAGE "example.invalid/tabulo/"
#endif

TEditorStart StartEditor(std::string_view exePath, std::string_view params) {
  if (exePath.empty()) return TEditorStart::NotFound;
  const std::vector<std::string> args = plat::SplitCommandLine(params);
  std::string utf8;
  for (const std::string& arg : args)
    if (!plat::Cp932ToUtf8(arg, utf8)) return TEditorStart::InvalidParameters;
  // The editor runs in its own folder, as a start from its icon would.
  const size_t slash = exePath.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : exePath.substr(0, slash + 1);
  return plat::LaunchDetached(exePath, args, folder) ? TEditorStart::Started : TEditorStart::NotFound;
}

std::string EditorNotFoundMessage() {
  return JText("タブロの実行ファイルが見つかりませんでした。") + "\r\n" +
         JText("一度タブロを直接起動→終了させた後、再度お試しください。") + "\r\n" +
         JText("タブロのダウンロードは下記URLへどうぞ。") + "\r\nhttp://" + TABULO_DOWNLOAD_PAGE;
}

std::string InvalidParametersMessage() { return JText("タブロに渡すパラメータに、使えない文字が含まれています。"); }
