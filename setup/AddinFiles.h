#pragma once
// Where the add-in's files go, and writing and deleting them. Paths here are
// native paths with "/" as separator.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace setup {

// The path with exactly one "/" at its end.
QString AppendSlash(const QString& path);
// The system folder + the library's file name.
QString LibraryPath(const QString& systemDir);
// The spreadsheet's add-in folder + "Library/" + the workbook's file name.
QString WorkbookPath(const QString& spreadsheetPath);

// Why a file was not written, for the user: the file shownPath is named, as the
// one the user knows, unless a folder stands at path itself.
QString WriteFailureMessage(const QString& path, const QString& shownPath, int errnum);

class TAddinFiles {
 public:
  virtual ~TAddinFiles() = default;
  // Makes the folder and every missing folder above it; `made` gets each folder
  // this call made, the outermost first. False, with the reason, when the
  // folder is not there afterwards.
  virtual bool MakeFolder(const QString& folder, QStringList& made, QString& error) = 0;
  // Removes the folder when it is empty; anything in it keeps it.
  virtual void RemoveFolderIfEmpty(const QString& folder) = 0;
  // Writes a file that a running program may have mapped: a new file in the same
  // folder renamed over the old one, never a change in place. The folder must
  // be there. False, with the reason, when the file was not replaced; the
  // reason names shownPath when path is only a step towards that file (the
  // new file beside its place), else path.
  virtual bool WriteFile(const QString& path, const QByteArray& bytes, QString& error,
                         const QString& shownPath = {}) = 0;
  // False when the file cannot be read (missing among it).
  virtual bool ReadFile(const QString& path, QByteArray& bytes) = 0;
  // Deletes the file when it is there; true when it is gone afterwards, else
  // false with the reason.
  virtual bool DeleteFileIfExists(const QString& path, QString& error) = 0;
  // Moves a file to another name in the same folder, replacing what is there in
  // one step. False, with the reason, when nothing was moved.
  virtual bool RenameFile(const QString& from, const QString& to, QString& error) = 0;
  virtual bool Exists(const QString& path) const = 0;
};

// The files on disk.
class TDiskFiles : public TAddinFiles {
 public:
  bool MakeFolder(const QString& folder, QStringList& made, QString& error) override;
  void RemoveFolderIfEmpty(const QString& folder) override;
  bool WriteFile(const QString& path, const QByteArray& bytes, QString& error, const QString& shownPath = {}) override;
  bool ReadFile(const QString& path, QByteArray& bytes) override;
  bool DeleteFileIfExists(const QString& path, QString& error) override;
  bool RenameFile(const QString& from, const QString& to, QString& error) override;
  bool Exists(const QString& path) const override;
};

}  // namespace setup
