#pragma once
// LibreOffice Calc through its programs on the PATH: `soffice` tells the version
// and the program folder, `unopkg` registers and removes the add-in's extension
// for the current user. Every call runs with a time limit and leaves nothing running.
#include <QString>
#include <QStringList>

#include "setup/Spreadsheet.h"

namespace setup {

class TLibreOfficeCalc : public TSpreadsheet {
 public:
  // The identifier of the add-in's extension.
  static constexpr const char* kExtensionId = "org.tabulo.calc";

  // userInstallation: the folder of a LibreOffice profile to work on instead of
  // the user's own (empty: the user's own).
  explicit TLibreOfficeCalc(QString userInstallation = {}) : userInstallation_(std::move(userInstallation)) {}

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

  QString userInstallation_;
};

}  // namespace setup
