// Find, find again, replace and the search for the calculation's error.
#include <QGuiApplication>
#include <QScreen>

#include "editor/dialogs/HReplfm.h"
#include "editor/dialogs/HSchfm.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "editor/core/UnitMainFindRules.h"
#include "engine/LibTabuloCalc.h"
#include "forms/Prompts.h"
#include "forms/QtCp932.h"

namespace editor {
namespace {

// The pane a find works on: the window's active control when it is a pane.
TEditor* FindPane(const TFrmMain& window) {
  // ActiveControl gives the last control focused outside the menu bar while the menu has focus, so
  // a find chosen from the menu still reaches the pane that had focus; any other control gives
  // null, and the find does nothing.
  const QWidget* focus = window.ActiveControl();
  if (focus == window.MemInp) return window.MemInp;
  if (focus == window.MemDsp) return window.MemDsp;
  return nullptr;
}

void ShowNotFound(TFrmMain& window, const std::string& search) {
  forms::MessageBox(&window, QStringLiteral("検索文字列 %1\r\nは見つかりませんでした。").arg(forms::FromCp932(search)),
                    QStringLiteral("情報"), QMessageBox::Information);
}

// The replace loop's steps on the input pane. The note is evaluated once
// for all the replacements, not after each.
class TPaneReplace : public TReplaceSteps {
 public:
  // The window's search text and options are the loop's.
  TPaneReplace(TFrmMain& window, const std::string& search, const std::string& replacement)
      : window_(window), search_(search), replacement_(replacement), hold_(window) {}

  // As the window's ExecFind, with its box apart.
  bool Find(uint16_t options) override {
    // The active pane is looked up again at each step, so the loop gets no hit once focus has left
    // both panes.
    TEditor* pane = FindPane(window_);
    return pane != nullptr && pane->Search(search_, options);
  }
  void NotFound() override {
    // The box is shown only while a pane is still active, as in ExecFind.
    if (FindPane(window_) != nullptr) ShowNotFound(window_, search_);
  }
  void Settle() override { hold_.Settle(); }

  TReplaceAnswer Confirm() override {
    // Only the input pane is used here, since MIReplaceClick starts the loop only while MemInp is
    // the active control.
    TEditor* pane = window_.MemInp;
    forms::TMessageRequest request;
    request.Caption = QStringLiteral("確認");
    request.Text = QStringLiteral(" %1   を\r\n %2   に 置き換えますか？")
                       .arg(forms::FromCp932(search_), forms::FromCp932(replacement_));
    request.Icon = QMessageBox::Question;
    request.Buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll;
    request.DefaultButton = QMessageBox::Yes;
    request.ButtonTexts = {{QMessageBox::Yes, QStringLiteral("はい(&Y)")},
                           {QMessageBox::No, QStringLiteral("いいえ(&N)")},
                           {QMessageBox::Cancel, QStringLiteral("キャンセル")},
                           {QMessageBox::YesToAll, QStringLiteral("すべて(&A)")}};
    // Above the caret's row, so that the hit stays in sight.
    const QPoint caret = pane->mapToGlobal(pane->CaretPos());
    const int rowHeight = pane->RowHeight();
    QScreen* screen = QGuiApplication::screenAt(caret);
    // screenAt gives null when the caret's point lies on no screen; the pane's own screen is used
    // then.
    if (screen == nullptr) screen = pane->screen();
    const QRect area = screen->availableGeometry();
    // Caret, row height and screen area are captured by value now; the placement runs later, once
    // the box knows its size and frame margins.
    request.Place = [caret, rowHeight, area](const QSize& size, const QMargins& frame) {
      const TPoint at = ConfirmPosition({caret.x(), caret.y()}, rowHeight, size.width(), size.height(),
                                        {frame.left(), frame.top(), frame.right(), frame.bottom()},
                                        {area.x(), area.y(), area.width(), area.height()});
      return QPoint(at.X, at.Y);
    };
    // Any answer other than Yes, No and YesToAll, such as closing the box, ends the loop as
    // Cancel.
    switch (forms::Prompts().Message(&window_, request)) {
      case QMessageBox::Yes:
        return TReplaceAnswer::Yes;
      case QMessageBox::No:
        return TReplaceAnswer::No;
      case QMessageBox::YesToAll:
        return TReplaceAnswer::All;
      default:
        return TReplaceAnswer::Cancel;
    }
  }

  void ReplaceOne(uint16_t options) override { ReplaceSelectedHit(*window_.MemInp, replacement_, options); }

 private:
  TFrmMain& window_;
  // Both strings are references to the window's own fields, so this object must not outlive them;
  // MIReplaceClick keeps it on its stack.
  const std::string& search_;
  const std::string& replacement_;
  TFrmMain::TCalcHold hold_;
};

}  // namespace

void TFrmMain::MIFindClick() {
  TEditor* pane = FindPane(*this);
  if (pane == nullptr) return;
  // The dialog is given the pane's selection, and the search runs only when the dialog is
  // confirmed.
  if (ExecSearchDialog(FSearchText, FSearchOption, pane->SelText(), this)) ExecFind();
}

void TFrmMain::MINextFindClick() {
  if (FSearchText.empty()) return;
  FSearchOption |= SearchForward;
  ExecFind();
}

void TFrmMain::MIPrevClick() {
  if (FSearchText.empty()) return;
  // Only the forward bit is cleared and the other options are kept; the cast brings the promoted
  // int back to 16 bits.
  FSearchOption &= static_cast<uint16_t>(~SearchForward);
  ExecFind();
}

void TFrmMain::MIReplaceClick() {
  if (ActiveControl() != MemInp) return;
  if (!ExecReplaceDialog(FSearchText, FReplaceText, FSearchOption, MemInp->SelText(), this)) return;
  TPaneReplace steps(*this, FSearchText, FReplaceText);
  RunReplace(FSearchOption, steps);
}

// Searches the active pane; without a hit the user is told so.
bool TFrmMain::ExecFind() {
  TEditor* pane = FindPane(*this);
  if (pane == nullptr) return false;
  // The pane applies the stored options, so the direction set by the next and previous commands
  // holds here.
  if (pane->Search(FSearchText, FSearchOption)) return true;
  ShowNotFound(*this, FSearchText);
  return false;
}

void TFrmMain::MIErrFindClick() {
  if (ActiveControl() != MemInp || CalcEngine == nullptr || CalcItems == nullptr) return;
  int32_t pos = -1, len = -1;
  // When no error position is reported, the selection is left as it is.
  if (!CalcEngine->GetErrorPos(*CalcItems, pos, len)) return;
  // The start is set before the length, so the length counts from the error's start.
  MemInp->SetSelStart(pos);
  MemInp->SetSelLength(len);
}

}  // namespace editor
