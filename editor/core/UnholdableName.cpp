// The read or write error box, with its reason line, for a file whose name the system cannot hold.
#include "editor/core/UnholdableName.h"

#include "platform/ErrorReason.h"
#include "platform/SysText.h"

namespace editor {

TNameErrorBox UnholdableNameError(TNameUse use, const std::string& shown) {
  const bool reading = use == TNameUse::Read;
  const std::string& first = reading ? JText("ファイル読み込み中にエラーが発生しました。")
                                     : JText("ファイル書き込み中にエラーが発生しました。");
  return {plat::WithReason(first, plat::UnrepresentableNameReason(shown)),
          reading ? JText("読み込みエラー") : JText("書き込みエラー")};
}

}  // namespace editor
