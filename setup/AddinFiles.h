#pragma once
// Where the add-in's files go, and writing and deleting them. Paths here are
// native paths with "/" as separator.
#include <QByteArray>
#include <QString>

namespace setup {

// The path with exactly one "/" at its end.
QString AppendSlash(const QString& path);
// The system folder + the library's file name.
QString LibraryPath(const QString& systemDir);
// The spreadsheet's add-in folder + "Library/" + the workbook's file name.
QString WorkbookPath(const QString& spreadsheetPath);

class TAddinFiles {
 public:
  virtual ~TAddinFiles() = default;
  // Writes a file that a running program may have mapped: a new file in the same
  // folder renamed over the old one, never a change in place. Makes the folder
  // when it is missing. False, with the reason, when the file was not replaced.
  virtual bool WriteFile(const QString& path, const QByteArray& bytes, QString& error) = 0;
  // Deletes the file when it is there; true when it is gone afterwards.
  virtual bool DeleteFileIfExists(const QString& path) = 0;
  // Moves a file to another name in the same folder, replacing what is there in
  // one step. False, with the reason, when nothing was moved.
  virtual bool RenameFile(const QString& from, const QString& to, QString& error) = 0;
  virtual bool Exists(const QString& path) const = 0;
};

// The files on disk.
class TDiskFiles : public TAddinFiles {
 public:
  bool WriteFile(const QString& path, const QByteArray& bytes, QString& error) override;
  bool DeleteFileIfExists(const QString& path) override;
  bool RenameFile(const QString& from, const QString& to, QString& error) override;
  bool Exists(const QString& path) const override;
};

}  // namespace setup
