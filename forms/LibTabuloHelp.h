#pragma once
// The help file "TabuloHelp.chm" beside the program, opened in the help viewer.
// The viewer is a build setting (TABULO_HELP_VIEWER, default xdg-open); when
// TABULO_HELP_MAPID_OPTION names the viewer's option for a topic number (such
// as "-mapid"), a map id is passed with it, otherwise the file is opened at its
// contents. The viewer is started detached with an argument list, never
// through a shell.
#include <QString>
#include <QStringList>

#include <functional>

namespace forms {

// The folder of the running program file (/proc/self/exe), ending in "/".
QString ProgramFolder();
// ProgramFolder() + "TabuloHelp.chm".
QString HelpFilePath();

struct THelpViewer {
  QString Program;
  QString MapIdOption;  // empty: the viewer takes no map id
};
THelpViewer DefaultHelpViewer();
// The viewer ShowHelp uses (tests set their own); returns the previous one.
THelpViewer SetHelpViewer(const THelpViewer& viewer);

// Starts a program detached; false when it could not be started.
using THelpStarter = std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;
// Replaces the starter (QProcess::startDetached); an empty one restores it.
// Returns the previous one.
THelpStarter SetHelpStarter(THelpStarter starter);

// The viewer's arguments for the help file at `path`, at `mapId` (a decimal
// map id, or empty for the contents).
QStringList HelpArguments(const THelpViewer& viewer, const QString& mapId, const QString& path);

// Opens the help file beside the program at `mapId`. A missing file is told in
// a message box ("<path>" / "ヘルプファイルが見つかりませんでした。", caption
// "エラー") and no viewer starts. Whether the viewer could start is not
// checked, as with any program opened for the user.
void ShowHelp(const QString& mapId);
// The same for the help file at `path`.
void ShowHelpFile(const QString& path, const QString& mapId);

}  // namespace forms
