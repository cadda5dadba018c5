// The add-in's library and workbook paths, and TDiskFiles: QSaveFile writes, atomic renames, deletes.
#include "setup/AddinFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "setup/SetupTexts.h"

namespace setup {

QString AppendSlash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

QString LibraryPath(const QString& systemDir) { return AppendSlash(systemDir) + QString::fromUtf8(kLibraryFileName); }

QString WorkbookPath(const QString& spreadsheetPath) {
  return AppendSlash(spreadsheetPath) + QString::fromUtf8(kWorkbookFolder) + QString::fromUtf8(kWorkbookFileName);
}

bool TDiskFiles::WriteFile(const QString& path, const QByteArray& bytes, QString& error) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    error = SetupText("フォルダ %1 を作成できません。").arg(folder);
    return false;
  }
  // QSaveFile writes a new file beside the target and renames it over the target
  // on commit; a library mapped by a running spreadsheet keeps its old pages.
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    error = SetupText("ファイル %1 を作成できません。\n%2").arg(path, file.errorString());
    file.cancelWriting();
    return false;
  }
  return true;
}

bool TDiskFiles::DeleteFileIfExists(const QString& path) {
  if (Exists(path)) QFile::remove(path);
  return !Exists(path);
}

bool TDiskFiles::RenameFile(const QString& from, const QString& to, QString& error) {
  // rename() replaces the target atomically, which QFile::rename() does not.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
  error = SetupText("ファイル %1 を %2 に置き換えられません。\n%3")
              .arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
  return false;
}

bool TDiskFiles::Exists(const QString& path) const {
  // A dangling link is still an entry to delete.
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

}  // namespace setup
