#pragma once
// Installing and removing the add-in, without a window: the spreadsheet is
// probed, the add-in switched off, its files deleted and written out of the
// program's resources, then switched on again.
#include <QString>

#include <functional>

#include "setup/AddinFiles.h"
#include "setup/AddinResources.h"
#include "setup/Spreadsheet.h"

namespace setup {

enum class TSetupPhase { CheckVersion, CheckInstalled, Register };

struct TSetupResult {
  bool Ok = false;
  // The spreadsheet application was not found or did not answer the probe.
  bool SpreadsheetMissing = false;
  // Why it failed; empty on success.
  QString Message;
};

class TAddinSetup {
 public:
  TAddinSetup(TSpreadsheet& spreadsheet, const TAddinResources& resources, TAddinFiles& files)
      : spreadsheet_(spreadsheet), resources_(resources), files_(files) {}

  // Told as the install enters each phase, so the page can say what happens.
  std::function<void(TSetupPhase)> OnPhase;

  // The library into the system folder, the workbook into the spreadsheet's
  // add-in folder, the add-in switched on. Files written before a failure stay.
  TSetupResult Install();
  // Succeeds only when the add-in is switched off and both files are gone.
  TSetupResult Uninstall();

 private:
  enum class TSwitch { Done, OpenFailed, SwitchFailed };

  bool Probe(TSpreadsheetInfo& info);
  bool ComputePaths(const TSpreadsheetInfo& info, QString& libraryPath, QString& workbookPath, QString& error);
  TSwitch SwitchAddin(bool installed, const QString& workbookPath, QString& error);
  bool Extract(const char* resource, const QString& path, QString& error);
  void Phase(TSetupPhase phase) {
    if (OnPhase) OnPhase(phase);
  }

  TSpreadsheet& spreadsheet_;
  const TAddinResources& resources_;
  TAddinFiles& files_;
};

}  // namespace setup
