// Printing the reference text.
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "editor/printing/UnitPrint.h"

namespace editor {

void TFrmMain::MIPrintClick() { ExecPrint(this, MemInp->Text(), FDispName, {MIPrint, TBPrint}); }

}  // namespace editor
