// Find, find again, replace and the search for the calculation's error.
#include "editor/UnitMain.h"

namespace editor {

void TFrmMain::MIFindClick() {
  // Filled in with find and replace.
}

void TFrmMain::MINextFindClick() {
  // Filled in with find and replace.
}

void TFrmMain::MIPrevClick() {
  // Filled in with find and replace.
}

void TFrmMain::MIReplaceClick() {
  // Filled in with find and replace.
}

bool TFrmMain::ExecFind() {
  // Filled in with find and replace.
  return false;
}

void TFrmMain::MIErrFindClick() {
  // Filled in with find and replace: selects the token where the last
  // calculation failed.
}

}  // namespace editor
