#pragma once
// The spreadsheet application as the setup program sees it. Each use is a
// session of its own that ends with Quit, as an automation instance would:
// probe, or open a blank document and switch the add-in on or off, or ask
// whether the add-in works.
#include <QString>

namespace setup {

struct TSpreadsheetInfo {
  // The version text the application reports.
  QString Version;
  // The folder of the application's program.
  QString ProgramFolder;
  // The folder this user's add-ins of the application are kept in.
  QString Path;
};

enum class TProbeResult {
  Found,
  // Not there, or it does not answer.
  Missing,
  // It did not answer while another program of the application works on the
  // user's settings: there, but busy.
  Busy
};

class TSpreadsheet {
 public:
  virtual ~TSpreadsheet() = default;
  // Anything but Found comes with the reason (for Busy, naming what works).
  virtual TProbeResult Probe(TSpreadsheetInfo& info, QString& error) = 0;
  virtual bool OpenBlankDocument(QString& error) = 0;
  // On: registers the add-in's workbook file for the current user. Off: removes
  // the add-in; true also when none was registered.
  virtual bool SetAddinInstalled(bool installed, const QString& workbookPath, QString& error) = 0;
  // Whether the add-in is registered with every part of it in use. False, with
  // the reason, when that cannot be told.
  virtual bool IsAddinWorking(bool& working, QString& error) = 0;
  // Ends the session; nothing of it is left running.
  virtual void Quit() = 0;
};

}  // namespace setup
