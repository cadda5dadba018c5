// Japanese reasons for errno values and for the refusals of our own checks; a reason under a first line.
#include "platform/ErrorReason.h"

#include <cerrno>

#include "platform/SysText.h"

namespace plat {

std::string ErrnoReason(int errnum) {
  switch (errnum) {
    case ENOSPC:
    case EDQUOT:
      return JText("ディスクの空き容量が足りません。");
    case EACCES:
    case EPERM:
      return JText("アクセス権がありません。");
    case EROFS:
      return JText("読み取り専用のファイルシステムです。");
    case ENOENT:
      return JText("ファイルまたはフォルダが見つかりません。");
    case EISDIR:
    case ENOTEMPTY:
      return JText("同じ名前のフォルダがあります。");
    case ENOTDIR:
      return JText("フォルダの位置に同じ名前のファイルがあります。");
    case EEXIST:
      return JText("同じ名前のファイルまたはフォルダが既にあります。");
    case ENAMETOOLONG:
      return JText("パスが長すぎます。");
    case ELOOP:
      return JText("シンボリックリンクが多すぎます。");
    case EIO:
      return JText("ディスクの読み書きに失敗しました。");
    case ETXTBSY:
    case EBUSY:
      return JText("ファイルが使用中です。");
    default:
      // The C library's own text would follow the locale and may hold
      // characters the system cannot show: the number alone.
      return JText("システムエラー ") + std::to_string(errnum);
  }
}

std::string ForeignLinkReason() { return JText("他のユーザーが作ったリンクを通るため使えません。"); }

std::string OtherUsersFolderReason() { return JText("他のユーザーのフォルダのため使えません。"); }

std::string OthersMayWriteReason() { return JText("他のユーザーも書き込めるフォルダのため使えません。"); }

std::string UnrepresentableNameReason(const std::string& shown) {
  return JText("ファイル名 ") + shown + JText(" にはこのプログラムで扱えない文字が含まれています。");
}

std::string TooLargeReason(uint64_t size, uint64_t limit) {
  return JText("ファイルの大きさ ") + std::to_string(size) + JText(" バイトが上限の ") + std::to_string(limit) +
         JText(" バイトを超えています。");
}

std::string NoFreeNameReason() { return JText("作業用のファイルに使える名前がすべて使用されています。"); }

std::string WithReason(const std::string& text, const std::string& reason) {
  return reason.empty() ? text : text + "\r\n" + reason;
}

std::string NotRegularFileReason() { return JText("通常のファイルではありません（パイプや装置など）。"); }

}  // namespace plat
