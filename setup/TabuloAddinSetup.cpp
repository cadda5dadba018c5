// The add-in setup program: installs the add-in into LibreOffice Calc and removes it.
#include <QApplication>

#include <unistd.h>

#include "forms/AppSetup.h"
#include "forms/Prompts.h"
#include "setup/AddinFiles.h"
#include "setup/AddinResources.h"
#include "setup/LibreOfficeCalc.h"
#include "setup/UnitMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::SetUpApplication(app);
  // Refused before anything is written: the add-in belongs to the user of Calc.
  QString error;
  if (!setup::CheckSetupUser(::geteuid(), error)) {
    forms::MessageBox(nullptr, error, setup::SetupTitle(), QMessageBox::Critical);
    return 1;
  }
  setup::TLibreOfficeCalc spreadsheet;
  setup::TDiskFiles files;
  setup::TFrmMain frmMain(spreadsheet, setup::EmbeddedResources(), files, ::geteuid());
  frmMain.CenterOnWorkArea();
  frmMain.show();
  return app.exec();
}
