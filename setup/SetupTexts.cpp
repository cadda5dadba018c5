// The setup program's messages and titles, "{S}" replaced by this platform's spreadsheet name.
#include "setup/SetupTexts.h"

namespace setup {

QString SetupText(const char* utf8) {
  return QString::fromUtf8(utf8).replace(QStringLiteral("{S}"), QString::fromUtf8(kSpreadsheetName));
}

QString SpreadsheetMissingMessage() { return SetupText("{S}が見つかりません。"); }
QString RootRefusedMessage() {
  return SetupText("このセットアップは root では実行できません。{S}を使用するユーザーで実行してください。");
}
// Installing again registers the add-in anew over whatever a failed run left.
QString NotRestoredMessage() {
  return SetupText(
      "インストール前の状態に戻せませんでした。もう一度インストールを実行すると、アドインを使える状態に戻せます。");
}
QString RestoreUnknownMessage() {
  return SetupText(
      "インストール前の状態に戻せたかどうかを確認できませんでした。"
      "もう一度インストールを実行すると、アドインを使える状態に戻せます。");
}
QString NotCompletedTitle() { return SetupText("インストールを完了できませんでした。"); }
QString InstallSpreadsheetSubTitle() { return SetupText("{S}をインストールしてください。"); }
QString NotInstalledSubTitle() { return SetupText("タブロ{S}アドインはインストールされませんでした。"); }
QString FinishHint() { return SetupText("セットアップを終了するには「終了」ボタンをクリックしてください。"); }
QString PhaseCheckVersion() { return SetupText("インストールされている{S}のバージョンを確認しています。"); }
QString PhaseCheckInstalled() { return SetupText("インストール済みのタブロ{S}アドインを確認しています。"); }
QString PhaseRegister() { return SetupText("タブロ{S}アドインを登録しています。"); }

}  // namespace setup
