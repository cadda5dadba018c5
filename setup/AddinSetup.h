#pragma once
// Installing and removing the add-in, without a window: the spreadsheet is
// probed, the new files written beside their places, then put in place with
// the earlier ones kept aside, and the new add-in registered over the earlier
// one, which stays registered until the new one is in.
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
  // wrote and the folders it made, and leaves an earlier add-in registered and
  // working as it was.
  TSetupResult Install();
  // Succeeds only when the add-in is switched off and both files are gone; an
  // interrupted install's leftovers go too, and the folders installs made once
  // they are empty.
  TSetupResult Uninstall();

 private:
  enum class TSwitch { Done, OpenFailed, SwitchFailed };
  enum class TRestore { Done, Failed, Unknown };
  struct TPaths {
    QString Library;
    QString Workbook;
  };
  // What an install has changed so far.
  struct TChanges {
    QStringList Folders;                     // folders this run made
    QStringList Written;                     // files of this run with no earlier file at their place
    QList<QPair<QString, QString>> Backups;  // an earlier file moved aside, and its place
    // Once registering the new add-in failed: the workbook, registered again
    // when an earlier add-in's files are back in place, else taken back.
    QString FailedWorkbook;
    bool Earlier = false;
  };

  // What install and uninstall both do first: the user checked, the spreadsheet
  // probed, the two paths worked out. False with the result to give.
  bool Prepare(TPaths& paths, TSetupResult& failure);
  // Found only with an absolute add-in folder; error: why not.
  TProbeResult Probe(TSpreadsheetInfo& info, QString& error);
  TSwitch SwitchAddin(bool installed, const QString& workbookPath, QString& error);
  // Puts back what the install changed; the message says when that failed, or
  // when whether it worked cannot be told.
  TSetupResult Undo(const TChanges& changes, const QString& error);
  TRestore EarlierAddinState();
  // The folders an install made are kept in a record beside the workbook, so
  // an uninstall removes those, and only those, once they are empty.
  QStringList RecordedFolders(const TPaths& paths);
  void RecordFolders(const TPaths& paths, const QStringList& made);
  // The innermost first; a folder that is not empty stays.
  void RemoveFoldersIfEmpty(QStringList folders);
  void Phase(TSetupPhase phase) {
    if (OnPhase) OnPhase(phase);
  }

  TSpreadsheet& spreadsheet_;
  const TAddinResources& resources_;
  TAddinFiles& files_;
  uid_t effectiveUid_;
};

}  // namespace setup
