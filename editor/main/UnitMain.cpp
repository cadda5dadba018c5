// The main window's globals, creation and destruction; the rest of the class
// is in the UnitMain*.cpp files of its concerns.
#include "editor/main/UnitMain.h"

// The icons live in the widgets' static library; their resource must be
// registered by name.
static void InitIcons() { Q_INIT_RESOURCE(TabuloIcons); }

namespace editor {

TFrmMain* FrmMain = nullptr;
uint8_t Busy = 0;

TFrmMain::TFrmMain(const std::vector<std::string>& arguments, QWidget* parent) : TFormEx<QMainWindow>(parent) {
  FrmMain = this;
  InitIcons();
  setObjectName(QStringLiteral("TFrmMain"));
  CreateComponents();
  FormCreate(arguments);
}

TFrmMain::~TFrmMain() {
  FormDestroy();
  if (FrmMain == this) FrmMain = nullptr;
}

}  // namespace editor
