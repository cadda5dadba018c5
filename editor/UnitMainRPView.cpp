// The main window's side of the detached reference window.
#include <QAction>

#include "editor/TEditor.h"
#include "editor/UnitMain.h"

namespace editor {

TEditor* TFrmMain::RPViewPane() const { return nullptr; }

void TFrmMain::ShowRPView(bool show) {
  if (!FRPView) return;
  if (!show) {
    HideRPView();
    return;
  }
  ExecCalc();
  SyncTopRow(MemInp->TopRow());
}

void TFrmMain::HideRPView() {}

}  // namespace editor
