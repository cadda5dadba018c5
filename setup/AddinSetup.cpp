// TAddinSetup: probe, install with new files staged and the earlier kept aside until registered, undo, uninstall.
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

// Beside a file's place: the new file until it is put there, and the earlier
// one until the new add-in is switched on.
QString StagedPath(const QString& path) { return path + QStringLiteral(".new"); }
QString BackupPath(const QString& path) { return path + QStringLiteral(".old"); }

}  // namespace

bool CheckSetupUser(uid_t effectiveUid, QString& error) {
  if (effectiveUid != 0) return true;
  error = RootRefusedMessage();
  return false;
}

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

TSetupResult TAddinSetup::Install() {
  Phase(TSetupPhase::CheckVersion);
  QString error;
  if (!CheckSetupUser(effectiveUid_, error)) return Failure(error);
  TSpreadsheetInfo info;
  if (!Probe(info)) return {false, true, SpreadsheetMissingMessage()};
  QString libraryPath, workbookPath;
  if (!ComputePaths(info, libraryPath, workbookPath, error)) return Failure(error);
  struct TTarget {
    QString Path;
    QByteArray Bytes;
  } targets[] = {{libraryPath, {}}, {workbookPath, {}}};
  if (!resources_.Read(QString::fromUtf8(kLibraryResource), targets[0].Bytes, error) ||
      !resources_.Read(QString::fromUtf8(kWorkbookResource), targets[1].Bytes, error))
    return Failure(error);

  // Both new files are written beside their places before the earlier add-in is
  // touched: a folder that cannot take them ends the install with nothing changed.
  Phase(TSetupPhase::CheckInstalled);
  TChanges changes;
  for (const TTarget& target : targets) {
    changes.Written << StagedPath(target.Path);
    if (!files_.WriteFile(StagedPath(target.Path), target.Bytes, error)) return Undo(changes, error);
  }
  // The earlier add-in is switched off while its files are still in place; with
  // none there, switching off has nothing to do and its failure does not matter.
  const bool earlier = files_.Exists(workbookPath);
  if (SwitchAddin(false, workbookPath, error) == TSwitch::OpenFailed) return Undo(changes, error);
  if (earlier) changes.EarlierWorkbook = workbookPath;

  // The earlier files are kept aside until the new add-in is switched on.
  Phase(TSetupPhase::Register);
  for (const TTarget& target : targets) {
    if (files_.Exists(target.Path)) {
      const QString backup = BackupPath(target.Path);
      if (!files_.RenameFile(target.Path, backup, error)) return Undo(changes, error);
      changes.Backups << qMakePair(backup, target.Path);
    } else {
      changes.Written << target.Path;
    }
    if (!files_.RenameFile(StagedPath(target.Path), target.Path, error)) return Undo(changes, error);
    changes.Written.removeOne(StagedPath(target.Path));
  }
  // Switching on is the registration itself: when it fails nothing is installed.
  changes.NewWorkbook = workbookPath;
  if (SwitchAddin(true, workbookPath, error) != TSwitch::Done) return Undo(changes, error);
  for (const auto& backup : changes.Backups) files_.DeleteFileIfExists(backup.first);
  return {true, false, {}};
}

TSetupResult TAddinSetup::Undo(const TChanges& changes, const QString& error) {
  bool restored = true;
  QString ignored;
  for (const QString& path : changes.Written) restored = files_.DeleteFileIfExists(path) && restored;
  for (const auto& backup : changes.Backups)
    restored = files_.RenameFile(backup.first, backup.second, ignored) && restored;
  // The earlier add-in is switched on again over its own files; with none, what
  // a failed registration may have left is taken back.
  if (!changes.EarlierWorkbook.isEmpty())
    restored = SwitchAddin(true, changes.EarlierWorkbook, ignored) == TSwitch::Done && restored;
  else if (!changes.NewWorkbook.isEmpty())
    restored = SwitchAddin(false, changes.NewWorkbook, ignored) == TSwitch::Done && restored;
  TSetupResult result = Failure(error);
  if (!restored) result.Message += QStringLiteral("\n") + NotRestoredMessage();
  return result;
}

TSetupResult TAddinSetup::Uninstall() {
  QString error;
  if (!CheckSetupUser(effectiveUid_, error)) return Failure(error);
  TSpreadsheetInfo info;
  if (!Probe(info)) return {false, true, SpreadsheetMissingMessage()};
  QString libraryPath, workbookPath;
  if (!ComputePaths(info, libraryPath, workbookPath, error)) return Failure(error);
  // While the add-in is still registered its files stay, so it keeps working.
  if (SwitchAddin(false, workbookPath, error) != TSwitch::Done) return Failure(error);
  for (const QString& path : {libraryPath, workbookPath})
    if (!files_.DeleteFileIfExists(path)) return Failure(SetupText("ファイル %1 を削除できません。").arg(path));
  return {true, false, {}};
}

}  // namespace setup
