// Printing the reference text.
#include "editor/TEditor.h"
#include "editor/UnitMain.h"
#include "editor/UnitPrint.h"

namespace editor {

void TFrmMain::MIPrintClick() { ExecPrint(this, MemInp->Text(), FDispName, {MIPrint, TBPrint}); }

}  // namespace editor
