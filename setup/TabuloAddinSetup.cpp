// The add-in setup program: installs the add-in into LibreOffice Calc and removes it.
#include <QApplication>

#include "forms/AppSetup.h"
#include "setup/AddinFiles.h"
#include "setup/AddinResources.h"
#include "setup/LibreOfficeCalc.h"
#include "setup/UnitMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::SetUpApplication(app);
  QApplication::setApplicationDisplayName(setup::SetupTitle());
  setup::TLibreOfficeCalc spreadsheet;
  setup::TDiskFiles files;
  setup::TFrmMain frmMain(spreadsheet, setup::EmbeddedResources(), files);
  frmMain.CenterOnWorkArea();
  frmMain.show();
  return app.exec();
}
