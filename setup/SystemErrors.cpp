// ErrorReason: errno values as Japanese reasons; the rare rest by number and the system's text.
#include "setup/SystemErrors.h"

#include <cerrno>
#include <cstring>

#include "setup/SetupTexts.h"

namespace setup {

QString ErrorReason(int errnum) {
  switch (errnum) {
    case ENOSPC:
    case EDQUOT:
      return SetupText("ディスクの空き容量が足りません。");
    case EACCES:
    case EPERM:
      return SetupText("アクセス権がありません。");
    case EROFS:
      return SetupText("読み取り専用のファイルシステムです。");
    case ENOENT:
      return SetupText("ファイルまたはフォルダが見つかりません。");
    case EISDIR:
    case ENOTEMPTY:
      return SetupText("同じ名前のフォルダがあります。");
    case ENOTDIR:
      return SetupText("フォルダの位置に同じ名前のファイルがあります。");
    case EEXIST:
      return SetupText("同じ名前のファイルまたはフォルダが既にあります。");
    case ENAMETOOLONG:
      return SetupText("パスが長すぎます。");
    case ELOOP:
      return SetupText("シンボリックリンクが多すぎます。");
    case EIO:
      return SetupText("ディスクの読み書きに失敗しました。");
    default:
      return SetupText("システムエラー %1 (%2)").arg(errnum).arg(QString::fromLocal8Bit(std::strerror(errnum)));
  }
}

QString NoFreeNameReason() { return SetupText("作業用のファイルに使える名前がすべて使用されています。"); }

}  // namespace setup
