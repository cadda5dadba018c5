#pragma once
// Installing and removing the add-in, without a window: the spreadsheet is
// probed, the new files written beside their places, the earlier add-in
// switched off, the new files put in place and the add-in switched on again.
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

#include "setup/AddinFiles.h"
#include "setup/AddinResources.h"
#include "setup/Spreadsheet.h"

namespace setup {

enum class TSetupPhase { CheckVersion, CheckInstalled, Register };

// The add-in goes into the profile of the user who runs the program; LibreOffice's
// unopkg refuses root on a user profile. False, with the reason, for root.
bool CheckSetupUser(uid_t effectiveUid, QString& error);

struct TSetupResult {
  bool Ok = false;
  // The spreadsheet application was not found or did not answer the probe.
  bool SpreadsheetMissing = false;
  // Why it failed; empty on success.
  QString Message;
};

class TAddinSetup {
 public:
  // effectiveUid: the user the program runs as (geteuid()).
  TAddinSetup(TSpreadsheet& spreadsheet, const TAddinResources& resources, TAddinFiles& files, uid_t effectiveUid)
      : spreadsheet_(spreadsheet), resources_(resources), files_(files), effectiveUid_(effectiveUid) {}

  // Told as the install enters each phase, so the page can say what happens.
  std::function<void(TSetupPhase)> OnPhase;

  // The library into the system folder, the workbook into the spreadsheet's
  // add-in folder, the add-in switched on. A failure removes what this run
  // wrote and leaves an earlier add-in as it was.
  TSetupResult Install();
  // Succeeds only when the add-in is switched off and both files are gone.
  TSetupResult Uninstall();

 private:
  enum class TSwitch { Done, OpenFailed, SwitchFailed };
  // What an install has changed so far.
  struct TChanges {
    QStringList Written;                     // files of this run with no earlier file at their place
    QList<QPair<QString, QString>> Backups;  // an earlier file moved aside, and its place
    QString EarlierWorkbook;                 // the earlier add-in's workbook, once it was switched off
    QString NewWorkbook;                     // once switching the new add-in on was tried
  };

  bool Probe(TSpreadsheetInfo& info);
  bool ComputePaths(const TSpreadsheetInfo& info, QString& libraryPath, QString& workbookPath, QString& error);
  TSwitch SwitchAddin(bool installed, const QString& workbookPath, QString& error);
  TSetupResult Undo(const TChanges& changes, const QString& error);
  void Phase(TSetupPhase phase) {
    if (OnPhase) OnPhase(phase);
  }

  TSpreadsheet& spreadsheet_;
  const TAddinResources& resources_;
  TAddinFiles& files_;
  uid_t effectiveUid_;
};

}  // namespace setup
