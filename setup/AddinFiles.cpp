// The add-in's library and workbook paths, and TDiskFiles: folders made level by level, files written beside and
// renamed, deletes; every failure with its reason.
#include "setup/AddinFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileWrite.h"
#include "setup/SetupTexts.h"
#include "setup/SystemErrors.h"

namespace setup {

QString AppendSlash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

QString LibraryPath(const QString& systemDir) { return AppendSlash(systemDir) + QString::fromUtf8(kLibraryFileName); }

QString WorkbookPath(const QString& spreadsheetPath) {
  return AppendSlash(spreadsheetPath) + QString::fromUtf8(kWorkbookFolder) + QString::fromUtf8(kWorkbookFileName);
}

QString WriteFailureMessage(const QString& path, const QString& shownPath, int errnum) {
  const bool inTheWay = errnum == EISDIR || errnum == ENOTEMPTY || errnum == EEXIST;
  const QString named = shownPath.isEmpty() || inTheWay ? path : shownPath;
  return SetupText("ファイル %1 を作成できません。\n%2").arg(named, ErrorReason(errnum));
}

bool TDiskFiles::MakeFolder(const QString& folder, QStringList& made, QString& error) {
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // The missing levels, innermost first, then made from the outside in.
  QStringList missing;
  for (QString level = clean; !QFileInfo(level).isDir() && !QFileInfo(level).isSymLink();
       level = QFileInfo(level).path()) {
    if (level == QFileInfo(level).path()) break;  // the root
    missing.prepend(level);
  }
  for (const QString& level : missing) {
    if (::mkdir(QFile::encodeName(level).constData(), 0777) == 0) {
      made << level;
    } else if (errno != EEXIST) {
      error = SetupText("フォルダ %1 を作成できません。\n%2").arg(level, ErrorReason(errno));
      return false;
    }
  }
  if (!QFileInfo(clean).isDir()) {
    error = SetupText("フォルダ %1 を作成できません。\n%2").arg(clean, ErrorReason(ENOTDIR));
    return false;
  }
  return true;
}

void TDiskFiles::RemoveFolderIfEmpty(const QString& folder) { ::rmdir(QFile::encodeName(folder).constData()); }

bool TDiskFiles::WriteFile(const QString& path, const QByteArray& bytes, QString& error, const QString& shownPath) {
  // The new file is renamed over the target: a library mapped by a running
  // spreadsheet keeps its old pages.
  int failure = 0;
  if (plat::ReplaceFileAt(QFile::encodeName(path).toStdString(),
                          std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), 0666, failure))
    return true;
  // Every name the new file may pass under was taken.
  if (failure == EEXIST)
    error =
        SetupText("ファイル %1 を作成できません。\n%2").arg(shownPath.isEmpty() ? path : shownPath, NoFreeNameReason());
  else
    error = WriteFailureMessage(path, shownPath, failure);
  return false;
}

bool TDiskFiles::ReadFile(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll();
  return file.error() == QFileDevice::NoError;
}

bool TDiskFiles::DeleteFileIfExists(const QString& path, QString& error) {
  // Missing, also behind a file where a folder of its path should be: gone.
  if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT || errno == ENOTDIR) return true;
  error = SetupText("ファイル %1 を削除できません。\n%2").arg(path, ErrorReason(errno));
  return false;
}

bool TDiskFiles::RenameFile(const QString& from, const QString& to, QString& error) {
  // rename() replaces the target atomically, which QFile::rename() does not.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
  error = SetupText("ファイル %1 を %2 に置き換えられません。\n%3").arg(from, to, ErrorReason(errno));
  return false;
}

bool TDiskFiles::Exists(const QString& path) const {
  // A dangling link is still an entry to delete.
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

}  // namespace setup
