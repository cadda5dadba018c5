#pragma once
// The setup program's surroundings for tests: a scripted spreadsheet, files on
// disk that log what is done to them, and resources held in memory. The
// spreadsheet and the files write into one log, so the order of the steps shows,
// and either fails the call logged at a given place when asked to.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

#include "setup/AddinFiles.h"
#include "setup/AddinResources.h"
#include "setup/Spreadsheet.h"

namespace setup {

// The user the tests install as: not root, whoever runs them.
inline constexpr uid_t kUserUid = 1000;

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void PutFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

class TFakeSpreadsheet : public TSpreadsheet {
 public:
  explicit TFakeSpreadsheet(QStringList& log) : log_(log) {}

  // The script.
  bool Installed = false;  // the application is there
  bool Busy = false;       // ... but another of its programs works on the settings
  TSpreadsheetInfo Info{QStringLiteral("LibreOffice 7.4.7.2 40(Build:2)"),
                        QStringLiteral("/usr/lib/libreoffice/program"), QString()};
  bool OpenFails = false;
  bool SwitchOnFails = false;
  bool SwitchOffFails = false;  // as when the add-in is not registered, or the profile is locked
  // The call logged at this place in the log fails.
  int FailAtCall = -1;
  // The extension the profile holds: the workbook's bytes as registered. A
  // failed registration leaves it as it was, unless FailedAddBreaks: unopkg add
  // --force of a damaged extension puts the earlier one back without its parts,
  // so it is listed but does not work.
  QByteArray Registered;
  bool FailedAddBreaks = false;
  // Asked whether the add-in works, the spreadsheet cannot tell.
  bool CheckFails = false;
  // Runs inside every call, before it answers (a test looks at the window then).
  std::function<void(const QString& call)> During;

  TProbeResult Probe(TSpreadsheetInfo& info, QString& error) override {
    if (Note(QStringLiteral("Probe")) || !Installed) {
      error = QStringLiteral("not there");
      return TProbeResult::Missing;
    }
    if (Busy) {
      error = QStringLiteral("busy");
      return TProbeResult::Busy;
    }
    info = Info;
    return TProbeResult::Found;
  }
  bool OpenBlankDocument(QString& error) override {
    const bool fails = Note(QStringLiteral("OpenBlankDocument")) || OpenFails;
    if (fails) error = QStringLiteral("no blank document");
    return !fails;
  }
  bool SetAddinInstalled(bool installed, const QString& workbookPath, QString& error) override {
    const bool failed = Note(installed ? QStringLiteral("SwitchOn ") + workbookPath : QStringLiteral("SwitchOff"));
    const bool fails =
        failed || (installed ? SwitchOnFails : SwitchOffFails) || (installed && !QFileInfo(workbookPath).isFile());
    if (fails) {
      error = installed ? QStringLiteral("cannot register") : QStringLiteral("cannot remove");
      if (installed && FailedAddBreaks && !Registered.isEmpty()) Registered = "broken " + Registered;
      return false;
    }
    Registered = installed ? FileBytes(workbookPath) : QByteArray();
    return true;
  }
  bool IsAddinWorking(bool& working, QString& error) override {
    const bool fails = Note(QStringLiteral("IsAddinWorking")) || CheckFails;
    if (fails) error = QStringLiteral("cannot tell");
    working = !Registered.isEmpty() && !Registered.startsWith("broken ");
    return !fails;
  }
  void Quit() override { Note(QStringLiteral("Quit")); }

 private:
  // True when this call is the one to fail.
  bool Note(const QString& call) {
    log_ << call;
    if (During) During(call);
    return log_.size() - 1 == FailAtCall;
  }
  QStringList& log_;
};

// Files on disk, each deletion, write and rename logged with its path (folders
// are made and removed without a log line).
class TLoggedFiles : public TDiskFiles {
 public:
  explicit TLoggedFiles(QStringList& log) : log_(log) {}
  // The call logged at this place in the log fails; a write with the reason
  // of this errno when it is set.
  int FailAtCall = -1;
  int WriteErrno = 0;

  bool WriteFile(const QString& path, const QByteArray& bytes, QString& error, const QString& shownPath = {}) override {
    if (Fails(QStringLiteral("Write ") + path, error)) {
      if (WriteErrno != 0) error = WriteFailureMessage(path, shownPath, WriteErrno);
      return false;
    }
    return TDiskFiles::WriteFile(path, bytes, error, shownPath);
  }
  bool DeleteFileIfExists(const QString& path, QString& error) override {
    return !Fails(QStringLiteral("Delete ") + path, error) && TDiskFiles::DeleteFileIfExists(path, error);
  }
  bool RenameFile(const QString& from, const QString& to, QString& error) override {
    return !Fails(QStringLiteral("Rename ") + from + QStringLiteral(" -> ") + to, error) &&
           TDiskFiles::RenameFile(from, to, error);
  }

 private:
  bool Fails(const QString& call, QString& error) {
    log_ << call;
    if (log_.size() - 1 != FailAtCall) return false;
    error = QStringLiteral("refused: ") + call;
    return true;
  }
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

}  // namespace setup
