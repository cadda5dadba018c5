#pragma once
// The setup program's texts. Where a text names the spreadsheet program, the
// name is the one of this platform's spreadsheet, so the user is never asked
// to install a program this system cannot use.
#include <QString>

namespace setup {

// The spreadsheet program the add-in goes into.
inline constexpr const char* kSpreadsheetName = "LibreOffice Calc";

// A text of the program with every "{S}" replaced by the spreadsheet's name.
QString SetupText(const char* utf8);

// The file names the add-in is written under.
inline constexpr const char* kLibraryFileName = "libTabuloAddin.so";
inline constexpr const char* kWorkbookFileName = "TabuloAddin.oxt";
// The folder below the spreadsheet's add-in folder that holds the workbook.
inline constexpr const char* kWorkbookFolder = "Library/";
// Beside the workbook: the folders the installs made, one path a line.
inline constexpr const char* kFolderRecordFileName = "TabuloAddin.folders";

// Messages of the install and uninstall.
QString SpreadsheetMissingMessage();
QString RootRefusedMessage();
QString NotRestoredMessage();
QString RestoreUnknownMessage();
QString NotCompletedTitle();
QString InstallSpreadsheetSubTitle();
QString NotInstalledSubTitle();
QString FinishHint();
QString PhaseCheckVersion();
QString PhaseCheckInstalled();
QString PhaseRegister();

}  // namespace setup
