// The recalculation of the whole note after every change (once for a command of many changes), and the status bar.
#include <QLabel>
#include <exception>
#include <utility>

#include "documents/LibINI.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "engine/LibTabuloCalc.h"
#include "forms/QtCp932.h"

namespace editor {

void TFrmMain::ExecCalc() {
  if (calcHold_.Asked()) Recalculate();
}

void TFrmMain::Recalculate() {
  calcHold_.Evaluated();
  if (!CalcEngine) return;  // after destruction has begun
  std::string result;
  std::string errorText;
  // The note goes to the evaluation without a copy of it.
  const bool ok = CalcText(MemInp->TextView(), result, errorText, false, 1000);
  panels_[3]->setText(ok ? QStringLiteral("解析処理(正常)") : forms::FromCp932(errorText));

  // The reference text replaces the panes' text whether or not the
  // evaluation succeeded: it holds what could be built. Each pane keeps the
  // row it shows; its caret goes to the start. The panes' own scroll
  // reports are held back meanwhile, so the input pane does not move.
  const bool previous = calcRunning_;
  calcRunning_ = true;
  std::vector<TEditor*> targets{MemDsp};
  if (viewChecked_)
    if (TEditor* view = RPViewPane()) targets.push_back(view);
  for (TEditor* pane : targets) {
    const int top = pane->TopRow();
    try {
      // The last pane takes the reference text's storage over.
      if (pane == targets.back()) {
        pane->TakeText(std::move(result));
      } else {
        pane->SetText(result);
      }
    } catch (...) {
      pane->SetSelStart(0);
      pane->SetTopRow(top);
      calcRunning_ = previous;
      throw;
    }
    pane->SetSelStart(0);
    pane->SetTopRow(top);
  }
  calcRunning_ = previous;
}

void TFrmMain::MemInpChange() {
  ExecCalc();
  ShowModifiedStatus();
}

TFrmMain::TCalcHold::TCalcHold(TFrmMain& window) : window_(window), exceptions_(std::uncaught_exceptions()) {
  window_.calcHold_.Open();
}

// A hold left by an exception evaluates nothing: the next change of the note
// is evaluated at once.
TFrmMain::TCalcHold::~TCalcHold() {
  if (window_.calcHold_.Close() && std::uncaught_exceptions() == exceptions_) window_.Recalculate();
}

void TFrmMain::TCalcHold::Settle() {
  if (window_.calcHold_.Waiting()) window_.Recalculate();
}

void TFrmMain::MemInpCaretMoved() { ShowCaretStatus(); }

void TFrmMain::ShowModifiedStatus() {
  panels_[1]->setText(MemInp->Modified() ? QStringLiteral("変更あり") : QString());
}

void TFrmMain::ShowOverWriteStatus() {
  panels_[2]->setText(MemInp->OverWrite() ? QStringLiteral("上書き") : QStringLiteral("挿入"));
}

void TFrmMain::ShowCaretStatus() {
  const TCaretPlace place = CaretPlaceFor(INIRec.CONF_InpModeLeftBar, MemInp->Row(), MemInp->Col(), MemInp->CaretLine(),
                                          MemInp->CaretLineCol());
  panels_[0]->setText(QString::asprintf("%5d 行:%4d 桁", place.Line, place.Column));
}

}  // namespace editor
