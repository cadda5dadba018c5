// The settings dialogs, the about box, and applying the settings to the
// engine and the panes.
#include "editor/UnitMain.h"

namespace editor {

void TFrmMain::MIConfigClick() {
  // Filled in with the settings: the environment settings dialog, then ApplyConfig.
}

void TFrmMain::MIOptionClick() {
  // Filled in with the settings: the document settings dialog, then ApplyDocSettings.
}

void TFrmMain::MIVerClick() {
  // Filled in with the settings: the about box.
}

void TFrmMain::ApplyDocSettings() {
  // Filled in with the settings: INIDoc to the engine. Ends as it must:
  ShowCaretStatus();
  ExecCalc();
}

void TFrmMain::ApplyConfig() {
  // Filled in with the settings: INIRec to the panes, fonts, colours and the
  // library menu. Ends as it must:
  ShowCaretStatus();
  ExecCalc();
}

}  // namespace editor
