// The main window's side of the detached reference window.
#include <QAction>

#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "editor/main/UnitRPView.h"

namespace editor {

// Step 9 of the creation: the window, hidden, with the main panes handed over;
// its close only hides it and unchecks the menu item.
void TFrmMain::CreateRPView() {
  FRPView = new TFrmRPView(this);
  FRPView->SetMainEditors(MemInp, MemDsp);
  connect(FRPView, &TFrmRPView::Closed, this, &TFrmMain::RPViewClose);
}

TEditor* TFrmMain::RPViewPane() const { return FRPView ? FRPView->MemView() : nullptr; }

void TFrmMain::ShowRPView(bool show) {
  if (!FRPView) return;
  if (!show) {
    HideRPView();
    return;
  }
  ExecCalc();  // the detached pane gets the reference text first
  FRPView->ShowView();
  SyncTopRow(MemInp->TopRow());
}

void TFrmMain::HideRPView() {
  if (FRPView) FRPView->hide();
}

}  // namespace editor
