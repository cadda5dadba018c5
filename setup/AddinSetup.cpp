// TAddinSetup: probe, install with new files staged and the earlier kept aside until registered, undo, uninstall.
#include "setup/AddinSetup.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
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
QString FolderRecordPath(const QString& workbookPath) {
  return QFileInfo(workbookPath).path() + u'/' + QString::fromUtf8(kFolderRecordFileName);
}

// Whether the folder is the one of the file or a folder above it.
bool HoldsAddinFile(const QString& folder, const QString& file) {
  const QString clean = QDir::cleanPath(folder);
  return QDir::isAbsolutePath(clean) && clean != QStringLiteral("/") &&
         QDir::cleanPath(file).startsWith(AppendSlash(clean));
}

}  // namespace

bool CheckSetupUser(uid_t effectiveUid, QString& error) {
  if (effectiveUid != 0) return true;
  error = RootRefusedMessage();
  return false;
}

bool TAddinSetup::Prepare(TPaths& paths, TSetupResult& failure) {
  Phase(TSetupPhase::CheckVersion);
  const auto fail = [&failure](const TSetupResult& result) {
    failure = result;
    return false;
  };
  QString error, systemDir;
  if (!CheckSetupUser(effectiveUid_, error)) return fail(Failure(error));
  TSpreadsheetInfo info;
  switch (Probe(info, error)) {
    case TProbeResult::Found:
      break;
    case TProbeResult::Missing:
      return fail({false, true, SpreadsheetMissingMessage()});
    case TProbeResult::Busy:  // there: installing it would not help
      return fail(Failure(error));
  }
  if (!SystemDir(systemDir, error)) return fail(Failure(error));
  paths = {LibraryPath(systemDir), WorkbookPath(info.Path)};
  return true;
}

TProbeResult TAddinSetup::Probe(TSpreadsheetInfo& info, QString& error) {
  const TProbeResult result = spreadsheet_.Probe(info, error);
  spreadsheet_.Quit();
  // Without an absolute add-in folder the workbook would land at the root or
  // wherever the program was started.
  if (result == TProbeResult::Found && !QDir::isAbsolutePath(info.Path)) return TProbeResult::Missing;
  return result;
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
  TPaths paths;
  TSetupResult failure;
  if (!Prepare(paths, failure)) return failure;
  QString error;
  struct TTarget {
    QString Path;
    QByteArray Bytes;
  } targets[] = {{paths.Library, {}}, {paths.Workbook, {}}};
  if (!resources_.Read(QString::fromUtf8(kLibraryResource), targets[0].Bytes, error) ||
      !resources_.Read(QString::fromUtf8(kWorkbookResource), targets[1].Bytes, error))
    return Failure(error);

  // Both new files are written beside their places before the earlier add-in is
  // touched: a folder that cannot take them ends the install with nothing changed.
  Phase(TSetupPhase::CheckInstalled);
  TChanges changes;
  for (const TTarget& target : targets) {
    if (!files_.MakeFolder(QFileInfo(target.Path).path(), changes.Folders, error)) return Undo(changes, error);
    // A failed write leaves nothing, and what stands at the new file's name stays.
    if (!files_.WriteFile(StagedPath(target.Path), target.Bytes, error, target.Path)) return Undo(changes, error);
    changes.Written << StagedPath(target.Path);
  }
  changes.Earlier = files_.Exists(paths.Workbook);

  // The earlier files are kept aside until the new add-in is registered.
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
  // The new add-in is registered over the earlier one, which the spreadsheet
  // keeps until the new one is in: no moment without a working add-in, and
  // nothing lost when the registration fails.
  const TSwitch switched = SwitchAddin(true, paths.Workbook, error);
  if (switched != TSwitch::Done) {
    if (switched == TSwitch::SwitchFailed) changes.FailedWorkbook = paths.Workbook;
    return Undo(changes, error);
  }
  // Also what an interrupted install left there.
  QString ignored;
  for (const TTarget& target : targets) files_.DeleteFileIfExists(BackupPath(target.Path), ignored);
  RecordFolders(paths, changes.Folders);
  return {true, false, {}};
}

TSetupResult TAddinSetup::Undo(const TChanges& changes, const QString& error) {
  bool filesBack = true;
  QString ignored;
  for (const QString& path : changes.Written) filesBack = files_.DeleteFileIfExists(path, ignored) && filesBack;
  for (const auto& backup : changes.Backups)
    filesBack = files_.RenameFile(backup.first, backup.second, ignored) && filesBack;
  // A failed replacement can leave the earlier extension half registered
  // (unopkg puts it back but not its parts): it is registered again over its
  // own files. With none, what a failed registration may have left is taken back.
  TRestore registration = TRestore::Done;
  if (!changes.FailedWorkbook.isEmpty() &&
      SwitchAddin(changes.Earlier, changes.FailedWorkbook, ignored) != TSwitch::Done)
    // Registering it again can fail for the same reason as the new one, which
    // then may have left the earlier add-in as it was: the spreadsheet tells.
    registration = changes.Earlier ? EarlierAddinState() : TRestore::Failed;
  RemoveFoldersIfEmpty(changes.Folders);
  TSetupResult result = Failure(error);
  if (!filesBack || registration == TRestore::Failed)
    result.Message += QStringLiteral("\n") + NotRestoredMessage();
  else if (registration == TRestore::Unknown)
    result.Message += QStringLiteral("\n") + RestoreUnknownMessage();
  return result;
}

TAddinSetup::TRestore TAddinSetup::EarlierAddinState() {
  bool working = false;
  QString ignored;
  const bool told = spreadsheet_.IsAddinWorking(working, ignored);
  spreadsheet_.Quit();
  return !told ? TRestore::Unknown : working ? TRestore::Done : TRestore::Failed;
}

TSetupResult TAddinSetup::Uninstall() {
  TPaths paths;
  TSetupResult failure;
  if (!Prepare(paths, failure)) return failure;
  QString error;
  // While the add-in is still registered its files stay, so it keeps working.
  if (SwitchAddin(false, paths.Workbook, error) != TSwitch::Done) return Failure(error);
  const QStringList folders = RecordedFolders(paths);
  // Both files, what an interrupted install left beside them, and the record.
  QStringList doomed{paths.Library, paths.Workbook};
  for (const QString& path : {paths.Library, paths.Workbook}) doomed << BackupPath(path) << StagedPath(path);
  doomed << FolderRecordPath(paths.Workbook);
  for (const QString& path : doomed)
    if (!files_.DeleteFileIfExists(path, error)) return Failure(error);
  RemoveFoldersIfEmpty(folders);
  return {true, false, {}};
}

void TAddinSetup::RemoveFoldersIfEmpty(QStringList folders) {
  // A folder inside another has the longer path.
  std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& folder : folders) files_.RemoveFolderIfEmpty(folder);
}

QStringList TAddinSetup::RecordedFolders(const TPaths& paths) {
  QByteArray bytes;
  if (!files_.ReadFile(FolderRecordPath(paths.Workbook), bytes)) return {};
  QStringList folders;
  // Only the add-in's own folders and those above them, whatever the record says.
  for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts))
    if (HoldsAddinFile(line, paths.Library) || HoldsAddinFile(line, paths.Workbook)) folders << line;
  return folders;
}

void TAddinSetup::RecordFolders(const TPaths& paths, const QStringList& made) {
  QStringList folders = RecordedFolders(paths);
  for (const QString& folder : made)
    if (!folders.contains(folder)) folders << folder;
  if (folders.isEmpty()) return;
  // Without the record an uninstall only leaves empty folders behind: the
  // install has succeeded all the same.
  QString ignored;
  files_.WriteFile(FolderRecordPath(paths.Workbook), (folders.join(u'\n') + u'\n').toUtf8(), ignored);
}

}  // namespace setup
