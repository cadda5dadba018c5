#pragma once
// LibreOffice Calc through its programs on the PATH: `soffice` tells the version
// and the program folder, `unopkg` registers and removes the add-in's extension
// for the current user. Every call runs with a time limit and leaves nothing running,
// nor the profile's lock of a unopkg that was killed or crashed.
#include <QString>
#include <QStringList>

#include "setup/RunProgram.h"
#include "setup/Spreadsheet.h"

namespace setup {

class TLibreOfficeCalc : public TSpreadsheet {
 public:
  // The identifier of the add-in's extension.
  static constexpr const char* kExtensionId = "org.tabulo.calc";

  // The first use of a fresh profile makes the extension manager set itself up.
  static constexpr int kUnopkgTimeoutMs = 180 * 1000;

  // userInstallation: the folder of a LibreOffice profile to work on instead of
  // the user's own (empty: the user's own). unopkgTimeoutMs: the time limit of
  // each unopkg run.
  explicit TLibreOfficeCalc(QString userInstallation = {}, int unopkgTimeoutMs = kUnopkgTimeoutMs)
      : userInstallation_(std::move(userInstallation)), unopkgTimeoutMs_(unopkgTimeoutMs) {}

  // A soffice that fails while another LibreOffice program of the user works
  // on the profile (unopkg of another setup, say) makes soffice abort: busy.
  TProbeResult Probe(TSpreadsheetInfo& info, QString& error) override;
  // The extension manager needs no open document, but a profile that a running
  // LibreOffice holds: false, with what to close, when one does.
  bool OpenBlankDocument(QString& error) override;
  bool SetAddinInstalled(bool installed, const QString& workbookPath, QString& error) override;
  // Every call has ended by the time it returns: nothing to end.
  void Quit() override {}
  // Listed with every part registered.
  bool IsAddinWorking(bool& working, QString& error) override;

  // Whether the add-in's extension is registered in the profile.
  bool IsAddinRegistered(bool& registered, QString& error);
  // The profile's folder: the given one, else $XDG_CONFIG_HOME/libreoffice/4
  // (~/.config/libreoffice/4). Empty when no home folder is known.
  QString ProfileFolder() const;

 private:
  bool FindUnopkg(QString& unopkg, QString& error) const;
  // Whether the extension is listed, and the "is registered" state of it and
  // of each of its parts.
  bool ListAddin(bool& registered, QStringList& states, QString& error);
  QStringList ProfileArguments() const;
  // Removes the lock of a unopkg that no longer runs; false, with the reason,
  // when a running LibreOffice holds the profile.
  bool ProfileFree(QString& error) const;
  // Before each run the profile must be free, and after it the lock of a run
  // that was killed or crashed goes. After a run that ran out of time, one more
  // is started until the next probe (the next install or uninstall), the one
  // that puts the earlier add-in back; after the second the user would wait yet
  // another time limit for a program that hangs, so later runs fail at once
  // with the same reason.
  bool RunUnopkg(const QStringList& command, TProgramRun& run, QString& error);

  QString userInstallation_;
  int unopkgTimeoutMs_;
  int timedOut_ = 0;  // runs that ran out of time since the probe
  QString hung_;      // why unopkg is not started again; empty while it may be
};

}  // namespace setup
