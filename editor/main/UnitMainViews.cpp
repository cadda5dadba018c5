// The view modes, synchronised scrolling, the wheel, the painting of selected
// rows, the states of menu items and tool buttons, and always-in-front.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QSplitter>
#include <QSplitterHandle>
#include <QWheelEvent>
#include <QWindow>

#include "documents/LibINI.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"

namespace editor {

namespace {

// Sets a flag for one scope.
class TGuard {
 public:
  explicit TGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~TGuard() { flag_ = previous_; }

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace

void TFrmMain::SetViewMode(TViewMode mode) {
  const bool split = mode == TViewMode::DivJ || mode == TViewMode::DivS;
  if (split) PnlMain->setOrientation(mode == TViewMode::DivJ ? Qt::Vertical : Qt::Horizontal);
  PnlInp->setVisible(mode != TViewMode::DspOnly);
  PnlDsp->setVisible(mode != TViewMode::InpOnly);
  if (split) {
    // A split always starts from the half split.
    const int total = mode == TViewMode::DivJ ? PnlMain->height() : PnlMain->width();
    const int handle = PnlMain->handleWidth();
    PnlMain->setSizes({total / 2, std::max(0, total - total / 2 - handle)});
  }
  TBInp->setChecked(mode == TViewMode::InpOnly);
  TBDsp->setChecked(mode == TViewMode::DspOnly);
  TBDivJ->setChecked(mode == TViewMode::DivJ);
  TBDivS->setChecked(mode == TViewMode::DivS);
  QAction* item = mode == TViewMode::InpOnly   ? MIInp
                  : mode == TViewMode::DspOnly ? MIDsp
                  : mode == TViewMode::DivJ    ? MIDivJ
                                               : MIDivS;
  item->setChecked(true);
  // The one handle between the panels is the splitter the mode shows: SplX
  // below the input panel, SplY to its right; QSplitter hides it by itself
  // while one panel is hidden.
  if (split)
    PnlMain->handle(1)->setObjectName(mode == TViewMode::DivJ ? QStringLiteral("SplX") : QStringLiteral("SplY"));
  pendingSplit_.reset();
}

void TFrmMain::ShowInpOnly() { SetViewMode(TViewMode::InpOnly); }
void TFrmMain::ShowDspOnly() { SetViewMode(TViewMode::DspOnly); }
void TFrmMain::ShowDivJ() { SetViewMode(TViewMode::DivJ); }
void TFrmMain::ShowDivS() { SetViewMode(TViewMode::DivS); }

void TFrmMain::MIInpClick() {
  ShowInpOnly();
  MemInp->setFocus();
}

void TFrmMain::MIDspClick() {
  ShowDspOnly();
  MemDsp->setFocus();
}

void TFrmMain::MIDivJClick() {
  ShowDivJ();
  MemInp->setFocus();
}

void TFrmMain::MIDivSClick() {
  ShowDivS();
  MemInp->setFocus();
}

void TFrmMain::MIViewClick() {
  // Qt has already turned the check mark of the action that was clicked;
  // the state before the click decides.
  viewChecked_ = !viewChecked_;
  MIView->setChecked(viewChecked_);
  TBView->setChecked(viewChecked_);
  if (!FRPView) return;
  ShowRPView(viewChecked_);
}

void TFrmMain::RPViewClose() {
  HideRPView();
  viewChecked_ = false;
  MIView->setChecked(false);
  TBView->setChecked(false);
}

void TFrmMain::SyncTopRow(int topRow) {
  if (!INIRec.CONF_SameScroll) return;
  // Rows correspond by their index. A pane that cannot reach the row stops at
  // its last one; the top-row reports of the panes set here are not passed
  // on, so a shorter pane never pulls the others back.
  TGuard guard(syncing_);
  for (TEditor* pane : SyncedPanes())
    if (pane->TopRow() != topRow) pane->SetTopRow(topRow);
}

void TFrmMain::MemInpTopRowChange() {
  if (syncing_ || calcRunning_) return;
  SyncTopRow(MemInp->TopRow());
}

void TFrmMain::MemDspTopRowChange() {
  if (syncing_ || calcRunning_) return;
  SyncTopRow(MemDsp->TopRow());
}

void TFrmMain::MISameScrollClick() {
  INIRec.CONF_SameScroll = !INIRec.CONF_SameScroll;
  MISameScroll->setChecked(INIRec.CONF_SameScroll);
  TBSameScroll->setChecked(INIRec.CONF_SameScroll);
  if (INIRec.CONF_SameScroll) SyncTopRow(MemInp->TopRow());
}

// A vertical wheel event scrolls the pane by the rows of the options
// whatever its size; horizontal scrolling is left to the pane.
bool TFrmMain::MemInpMouseWheel(TEditor* pane, QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  if (delta == 0) return false;
  SetDoubleBuffered(false);
  WheelScroll(MemInp, delta);
  SetDoubleBuffered(true);
  return true;
}

bool TFrmMain::MemDspMouseWheel(TEditor* pane, QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  if (delta == 0) return false;
  SetDoubleBuffered(false);
  WheelScroll(MemDsp, delta);
  SetDoubleBuffered(true);
  return true;
}

void TFrmMain::WheelScroll(TEditor* pane, int wheelDelta) {
  if (!pane) return;
  const TWheelStep step = WheelStepFor(wheelDelta, INIRec.CONF_Wheel);
  for (int i = 0; i < step.Count; ++i) pane->VScroll(step.Code);
}

// Qt paints every widget through a back buffer of its own; the switch is
// kept on the panes only as the setting they report.
void TFrmMain::SetDoubleBuffered(bool on) {
  MemInp->SetDoubleBuffered(on);
  MemDsp->SetDoubleBuffered(on);
  if (TEditor* view = RPViewPane()) view->SetDoubleBuffered(on);
}

// A selected row shows the selection over its text and one cell more (its
// line end), not over the rest of the row.
void TFrmMain::PaneDrawLine(TEditor* pane, QPainter& painter, const TEditorDrawLineArgs& args) {
  if (!args.Selected) return;
  const int cell = pane->ColWidth();
  if (cell <= 0) return;
  const int length = static_cast<int>(args.Text.size());
  const int spaces = pane->width() / cell - length;
  if (spaces <= 0) return;
  const QRect blank(args.X + (length + 1) * cell, args.Y, spaces * cell, args.Rect.height());
  painter.fillRect(blank.intersected(args.Rect), pane->Color());
}

std::vector<TEditor*> TFrmMain::SyncedPanes() const {
  std::vector<TEditor*> panes{MemInp, MemDsp};
  if (viewChecked_)
    if (TEditor* view = RPViewPane()) panes.push_back(view);
  return panes;
}

bool TFrmMain::InMenuBar(const QWidget* widget) const {
  return widget != nullptr && (widget == MainMenu || MainMenu->isAncestorOf(widget));
}

void TFrmMain::ControlFocused(QWidget* control) {
  if (control != nullptr && control->window() == this && !InMenuBar(control)) lastControl_ = control;
}

QWidget* TFrmMain::ActiveControl() const {
  // The window keeps its focus child while another window is active.
  QWidget* focus = focusWidget();
  return InMenuBar(focus) ? lastControl_.data() : focus;
}

TActivePane TFrmMain::ActivePane() const {
  if (!isActiveWindow()) return TActivePane::None;
  return PaneOf(ActiveControl());
}

TActivePane TFrmMain::PaneOf(const QWidget* control) const {
  if (control == MemInp) return TActivePane::Input;
  if (control == MemDsp) return TActivePane::Reference;
  return TActivePane::None;
}

void TFrmMain::UpdateMenuState() {
  TPaneFacts facts;
  facts.InpCanUndo = MemInp->CanUndo();
  facts.InpCanRedo = MemInp->CanRedo();
  facts.InpHasSelection = MemInp->SelLength() > 0;
  facts.DspHasSelection = MemDsp->SelLength() > 0;
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  facts.ClipboardHasText = clip && clip->hasText();
  const TMenuState s = MenuStateFor(ActivePane(), facts);
  MIUndo->setEnabled(s.Undo);
  MIRedo->setEnabled(s.Redo);
  MICut->setEnabled(s.Cut);
  MIIndent->setEnabled(s.Indent);
  MIUnIndent->setEnabled(s.UnIndent);
  MICopy->setEnabled(s.Copy);
  MIPaste->setEnabled(s.Paste);
  MIAllSelect->setEnabled(s.AllSelect);
  MIFind->setEnabled(s.Find);
  MINextFind->setEnabled(s.NextFind);
  MIPrev->setEnabled(s.Prev);
  MIReplace->setEnabled(s.Replace);
  MIErrFind->setEnabled(s.ErrFind);
  MIAutoComp->setEnabled(s.AutoComp);
  MIOverWrite->setEnabled(s.OverWrite);
}

void TFrmMain::UpdateToolState() {
  // By the window's active control, whether or not the window is active.
  const TToolState s = ToolStateFor(PaneOf(ActiveControl()));
  TBUndo->setEnabled(s.Undo);
  TBCut->setEnabled(s.Cut);
  TBCopy->setEnabled(s.Copy);
  TBPaste->setEnabled(s.Paste);
  TBFind->setEnabled(s.Find);
}

void TFrmMain::MIFrontAlwaysClick() {
  INIRec.CONF_FrontAlways = !INIRec.CONF_FrontAlways;
  MIFrontAlways->setChecked(INIRec.CONF_FrontAlways);
  TBFrontAlways->setChecked(INIRec.CONF_FrontAlways);
  SetFrontAlways(INIRec.CONF_FrontAlways);
}

// Changes the hint on the window as it stands: setWindowFlags would hide and
// create the window anew.
void TFrmMain::SetFrontAlways(bool on) {
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  if (flags == windowFlags()) return;
  if (QWindow* window = windowHandle()) {
    overrideWindowFlags(flags);
    window->setFlags(flags);
  } else {
    setWindowFlags(flags);
  }
}

}  // namespace editor
