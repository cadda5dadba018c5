// The template menu, the formula-library menu, help and the support page.
#include "editor/UnitMain.h"
#include "forms/LibTabuloHelp.h"

namespace editor {

void TFrmMain::BuildTemplateMenu() {
  // Filled in with the template menu: one submenu per category of the
  // element table under MITemp, one item per row (MITempClick).
}

void TFrmMain::MITempClick() {
  // Filled in with the template menu.
}

void TFrmMain::ClearLibraryMenu() {
  // Filled in with the library menu.
}

void TFrmMain::BuildLibraryMenu(const std::string& folder, QMenu* parent) {
  // Filled in with the library menu.
}

void TFrmMain::MILibraryClick() {
  // Filled in with the library menu.
}

void TFrmMain::MIMakeLibraryClick() {
  // Filled in with the library menu.
}

void TFrmMain::MIHelpContentsClick() { forms::ShowHelp(QString()); }

void TFrmMain::MIHomePageClick() {
  // Filled in with the help and web commands.
}

}  // namespace editor
