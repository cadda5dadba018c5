// Edit commands of the panes and the variable list.
#include "editor/UnitMain.h"

namespace editor {

void TFrmMain::MIUndoClick() {
  // Filled in with the edit commands.
}

void TFrmMain::MIRedoClick() {
  // Filled in with the edit commands.
}

void TFrmMain::MICutClick() {
  // Filled in with the edit commands.
}

void TFrmMain::MICopyClick() {
  // Filled in with the edit commands.
}

void TFrmMain::MIPasteClick() {
  // Filled in with the edit commands.
}

void TFrmMain::MIAllSelectClick() {
  // Filled in with the edit commands.
}

void TFrmMain::MIIndentClick() {
  // Filled in with the edit commands.
}

void TFrmMain::MIUnIndentClick() {
  // Filled in with the edit commands.
}

void TFrmMain::MIOverWriteClick() {
  // Filled in with the edit commands (then ShowOverWriteStatus).
}

void TFrmMain::MIAutoCompClick() {
  // Filled in with the variable list.
}

void TFrmMain::AppEvDeactivate() {
  // Filled in with the variable list: closes its popup.
}

}  // namespace editor
