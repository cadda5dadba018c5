// Edit commands of the panes and the variable list.
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMimeData>
#include <QScreen>

#include "editor/pane/TEditor.h"
#include "editor/main/UnitAutoComp.h"
#include "editor/main/UnitMain.h"

namespace editor {

// Each command looks at the window's active control itself (the pane that
// has, or last had, the focus): a shortcut reaches it even when its menu item
// was enabled for another pane at the last opening of the menu.

void TFrmMain::MIUndoClick() {
  if (ActiveControl() == MemInp && MemInp->CanUndo()) MemInp->Undo();
}

void TFrmMain::MIRedoClick() {
  if (ActiveControl() == MemInp && MemInp->CanRedo()) MemInp->Redo();
}

void TFrmMain::MICutClick() {
  if (ActiveControl() == MemInp && MemInp->SelLength() > 0) MemInp->CutToClipboard();
}

void TFrmMain::MICopyClick() {
  QWidget* focus = ActiveControl();
  for (TEditor* pane : {MemInp, MemDsp})
    if (focus == pane && pane->SelLength() > 0) pane->CopyToClipboard();
}

void TFrmMain::MIPasteClick() {
  if (ActiveControl() != MemInp) return;
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime != nullptr && mime->hasText()) MemInp->PasteFromClipboard();
}

void TFrmMain::MIAllSelectClick() {
  QWidget* focus = ActiveControl();
  for (TEditor* pane : {MemInp, MemDsp})
    if (focus == pane) pane->SelectAll();
}

void TFrmMain::MIIndentClick() {
  if (ActiveControl() == MemInp && MemInp->SelLength() > 0) MemInp->SelIndent();
}

void TFrmMain::MIUnIndentClick() {
  if (ActiveControl() == MemInp && MemInp->SelLength() > 0) MemInp->SelUnIndent();
}

// Works on the input pane whichever pane has the focus.
void TFrmMain::MIOverWriteClick() {
  MemInp->SetOverWrite(!MemInp->OverWrite());
  ShowOverWriteStatus();
}

void TFrmMain::MIAutoCompClick() {
  if (ActiveControl() != MemInp || FAutoComp == nullptr) return;
  // The caret to the selection's end.
  const int start = MemInp->SelStart();
  const int length = MemInp->SelLength();
  MemInp->SetSelStart(start);
  MemInp->SetSelLength(length);

  // One text line below the caret, on the screen that holds the caret.
  const QPoint caret = MemInp->mapToGlobal(MemInp->CaretPos());
  QScreen* screen = QGuiApplication::screenAt(caret);
  if (screen == nullptr) screen = MemInp->screen();
  const QRect area = screen->availableGeometry();
  const TPoint at = PopupPosition({caret.x(), caret.y()}, QFontInfo(MemInp->font()).pixelSize(), FAutoComp->width(),
                                  FAutoComp->height(), {area.x(), area.y(), area.width(), area.height()});
  FAutoComp->MakeVarList(QPoint(at.X, at.Y));
  FAutoComp->ShowKeepBounds();
}

void TFrmMain::AppEvDeactivate() {
  if (FAutoComp != nullptr && FAutoComp->isVisible()) FAutoComp->hide();
}

}  // namespace editor
