#pragma once
// LibreOffice Calc through its programs on the PATH: `soffice` tells the version
// and the program folder, `unopkg` registers and removes the add-in's extension
// for the current user. Every call runs with a time limit and leaves nothing running.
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

  bool Probe(TSpreadsheetInfo& info, QString& error) override;
  // The extension manager needs no open document: nothing to do.
  bool OpenBlankDocument(QString& error) override;
  bool SetAddinInstalled(bool installed, const QString& workbookPath, QString& error) override;
  // Every call has ended by the time it returns: nothing to end.
  void Quit() override {}

  // Whether the add-in's extension is registered in the profile.
  bool IsAddinRegistered(bool& registered, QString& error);
  // The profile's folder: the given one, else $XDG_CONFIG_HOME/libreoffice/4
  // (~/.config/libreoffice/4). Empty when no home folder is known.
  QString ProfileFolder() const;

 private:
  bool FindUnopkg(QString& unopkg, QString& error) const;
  QStringList ProfileArguments() const;
  // An unopkg that ran out of time is not started again until the next probe
  // (the next install or uninstall): the user would wait another time limit
  // for a program that hangs. Such a run fails at once with the same reason.
  bool RunUnopkg(const QStringList& command, TProgramRun& run, QString& error);

  QString userInstallation_;
  int unopkgTimeoutMs_;
  QString hung_;  // why unopkg is not started again; empty while it may be
};

}  // namespace setup
