#pragma once
// The setup program's surroundings for tests: a scripted spreadsheet, files on
// disk that log what is done to them, and resources held in memory. The
// spreadsheet and the files write into one log, so the order of the steps shows.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "setup/AddinFiles.h"
#include "setup/AddinResources.h"
#include "setup/Spreadsheet.h"

namespace setup {

class TFakeSpreadsheet : public TSpreadsheet {
 public:
  explicit TFakeSpreadsheet(QStringList& log) : log_(log) {}

  // The script.
  bool Installed = false;  // the application is there
  TSpreadsheetInfo Info{QStringLiteral("LibreOffice 7.4.7.2 40(Build:2)"),
                        QStringLiteral("/usr/lib/libreoffice/program"), QString()};
  bool OpenFails = false;
  bool SwitchOnFails = false;
  bool SwitchOffFails = false;  // as when the add-in is not registered, or the profile is locked
  // Runs inside every call, before it answers (a test looks at the window then).
  std::function<void(const QString& call)> During;

  bool Probe(TSpreadsheetInfo& info, QString& error) override {
    Note(QStringLiteral("Probe"));
    if (!Installed) {
      error = QStringLiteral("not there");
      return false;
    }
    info = Info;
    return true;
  }
  bool OpenBlankDocument(QString& error) override {
    Note(QStringLiteral("OpenBlankDocument"));
    if (OpenFails) error = QStringLiteral("no blank document");
    return !OpenFails;
  }
  bool SetAddinInstalled(bool installed, const QString& workbookPath, QString& error) override {
    Note(installed ? QStringLiteral("SwitchOn ") + workbookPath : QStringLiteral("SwitchOff"));
    const bool fails = installed ? SwitchOnFails : SwitchOffFails;
    if (fails) error = installed ? QStringLiteral("cannot register") : QStringLiteral("cannot remove");
    return !fails;
  }
  void Quit() override { Note(QStringLiteral("Quit")); }

 private:
  void Note(const QString& call) {
    log_ << call;
    if (During) During(call);
  }
  QStringList& log_;
};

// Files on disk, each deletion and write logged with its path.
class TLoggedFiles : public TDiskFiles {
 public:
  explicit TLoggedFiles(QStringList& log) : log_(log) {}
  bool WriteFile(const QString& path, const QByteArray& bytes, QString& error) override {
    log_ << QStringLiteral("Write ") + path;
    return TDiskFiles::WriteFile(path, bytes, error);
  }
  bool DeleteFileIfExists(const QString& path) override {
    log_ << QStringLiteral("Delete ") + path;
    return TDiskFiles::DeleteFileIfExists(path);
  }

 private:
  QStringList& log_;
};

class TMemoryResources : public TAddinResources {
 public:
  QMap<QString, QByteArray> Items{{QString::fromLatin1(kLibraryResource), QByteArray("\x7f"
                                                                                     "ELF new library")},
                                  {QString::fromLatin1(kWorkbookResource), QByteArray("PK new extension")}};
  bool Read(const QString& name, QByteArray& bytes, QString& error) const override {
    if (!Items.contains(name)) {
      error = QStringLiteral("no resource ") + name;
      return false;
    }
    bytes = Items.value(name);
    return true;
  }
};

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void PutFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

}  // namespace setup
