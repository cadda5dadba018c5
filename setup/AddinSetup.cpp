#include "setup/AddinSetup.h"

#include <QDir>
#include <QFileInfo>

#include <string>

#include "foundation/LibSystem.h"
#include "platform/Cp932.h"
#include "setup/SetupTexts.h"

namespace setup {
namespace {

TSetupResult Failure(const QString& message) { return {false, false, message}; }

bool SystemDir(QString& dir, QString& error) {
  std::string sjisError, utf8;
  const std::string sjisDir = GetSystemDir(&sjisError);
  if (sjisDir.empty()) {
    error =
        plat::Cp932ToUtf8(sjisError, utf8) ? QString::fromUtf8(utf8) : SetupText("システムフォルダを決められません。");
    return false;
  }
  if (!plat::Cp932ToUtf8(sjisDir, utf8)) {  // GetSystemDir made it from UTF-8: not expected
    error = SetupText("システムフォルダを決められません。");
    return false;
  }
  dir = QString::fromUtf8(utf8);
  return true;
}

}  // namespace

bool TAddinSetup::Probe(TSpreadsheetInfo& info) {
  QString error;
  const bool found = spreadsheet_.Probe(info, error);
  spreadsheet_.Quit();
  // Without an absolute add-in folder the workbook would land at the root or
  // wherever the program was started.
  return found && QDir::isAbsolutePath(info.Path);
}

bool TAddinSetup::ComputePaths(const TSpreadsheetInfo& info, QString& libraryPath, QString& workbookPath,
                               QString& error) {
  QString systemDir;
  if (!SystemDir(systemDir, error)) return false;
  libraryPath = LibraryPath(systemDir);
  workbookPath = WorkbookPath(info.Path);
  return true;
}

TAddinSetup::TSwitch TAddinSetup::SwitchAddin(bool installed, const QString& workbookPath, QString& error) {
  TSwitch result = TSwitch::Done;
  if (!spreadsheet_.OpenBlankDocument(error))
    result = TSwitch::OpenFailed;
  else if (!spreadsheet_.SetAddinInstalled(installed, workbookPath, error))
    result = TSwitch::SwitchFailed;
  spreadsheet_.Quit();
  if (result != TSwitch::Done && error.isEmpty())
    error = SetupText(installed ? "タブロ{S}アドインを登録できません。" : "タブロ{S}アドインの登録を解除できません。");
  return result;
}

bool TAddinSetup::Extract(const char* resource, const QString& path, QString& error) {
  QByteArray bytes;
  return resources_.Read(QString::fromUtf8(resource), bytes, error) && files_.WriteFile(path, bytes, error);
}

TSetupResult TAddinSetup::Install() {
  Phase(TSetupPhase::CheckVersion);
  TSpreadsheetInfo info;
  if (!Probe(info)) return {false, true, SpreadsheetMissingMessage()};
  QString libraryPath, workbookPath, error;
  if (!ComputePaths(info, libraryPath, workbookPath, error)) return Failure(error);

  // An add-in of an earlier installation is switched off first; with none
  // there, switching off has nothing to do and its failure does not matter.
  Phase(TSetupPhase::CheckInstalled);
  if (SwitchAddin(false, workbookPath, error) == TSwitch::OpenFailed) return Failure(error);
  files_.DeleteFileIfExists(libraryPath);
  files_.DeleteFileIfExists(workbookPath);

  Phase(TSetupPhase::Register);
  if (!Extract(kLibraryResource, libraryPath, error)) return Failure(error);
  if (!Extract(kWorkbookResource, workbookPath, error)) return Failure(error);
  // Switching on is the registration itself: when it fails nothing is installed.
  if (SwitchAddin(true, workbookPath, error) != TSwitch::Done) return Failure(error);
  return {true, false, {}};
}

TSetupResult TAddinSetup::Uninstall() {
  TSpreadsheetInfo info;
  if (!Probe(info)) return {false, true, SpreadsheetMissingMessage()};
  QString libraryPath, workbookPath, error;
  if (!ComputePaths(info, libraryPath, workbookPath, error)) return Failure(error);
  // While the add-in is still registered its files stay, so it keeps working.
  if (SwitchAddin(false, workbookPath, error) != TSwitch::Done) return Failure(error);
  for (const QString& path : {libraryPath, workbookPath})
    if (!files_.DeleteFileIfExists(path)) return Failure(SetupText("ファイル %1 を削除できません。").arg(path));
  return {true, false, {}};
}

}  // namespace setup
