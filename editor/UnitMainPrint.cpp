// Printing the reference text.
#include "editor/UnitMain.h"

namespace editor {

void TFrmMain::MIPrintClick() {
  // Filled in with printing.
}

}  // namespace editor
