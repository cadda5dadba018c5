// The help file's path beside the program, the viewer's arguments with or without a map id, and its detached start.
#include "forms/LibTabuloHelp.h"

#include <QFileInfo>
#include <QProcess>

#include <filesystem>
#include <system_error>

#include "forms/Prompts.h"

#ifndef TABULO_HELP_VIEWER
#define TABULO_HELP_VIEWER "xdg-open"
#endif
#ifndef TABULO_HELP_MAPID_OPTION
#define TABULO_HELP_MAPID_OPTION ""
#endif

namespace forms {

namespace {

// Set on first use, so a SetHelpViewer before the first ShowHelp still replaces the build's
// default. The whole process shares it.
THelpViewer& CurrentViewer() {
  static THelpViewer viewer = DefaultHelpViewer();
  return viewer;
}

// Empty until SetHelpStarter supplies one; ShowHelpFile then falls back to StartDetached.
THelpStarter& CurrentStarter() {
  static THelpStarter starter;
  return starter;
}

bool StartDetached(const QString& program, const QStringList& arguments, const QString& folder) {
  return QProcess::startDetached(program, arguments, folder);
}

}  // namespace

QString ProgramFolder() {
  std::error_code ec;
  // On failure the folder is empty, and HelpFilePath becomes the bare file name, taken relative to
  // the current folder. For /opt/t/bin/tabulo the result is "/opt/t/bin/".
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return QString();
  QString folder = QString::fromStdString(exe.parent_path().string());
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

QString HelpFilePath() { return ProgramFolder() + QStringLiteral("TabuloHelp.chm"); }

THelpViewer DefaultHelpViewer() {
  return {QStringLiteral(TABULO_HELP_VIEWER), QStringLiteral(TABULO_HELP_MAPID_OPTION)};
}

THelpViewer SetHelpViewer(const THelpViewer& viewer) {
  THelpViewer previous = CurrentViewer();
  CurrentViewer() = viewer;
  return previous;
}

THelpStarter SetHelpStarter(THelpStarter starter) {
  THelpStarter previous = std::move(CurrentStarter());
  CurrentStarter() = std::move(starter);
  return previous;
}

QStringList HelpArguments(const THelpViewer& viewer, const QString& mapId, const QString& path) {
  QStringList arguments;
  // The map id goes in only when both the option and the id are given: "-mapid" and "1200" give
  // ["-mapid", "1200", path], and anything else gives just [path].
  if (!viewer.MapIdOption.isEmpty() && !mapId.isEmpty()) arguments << viewer.MapIdOption << mapId;
  arguments << path;
  return arguments;
}

void ShowHelp(const QString& mapId) { ShowHelpFile(HelpFilePath(), mapId); }

void ShowHelpFile(const QString& path, const QString& mapId) {
  // isFile is also false for a folder, which is then reported as missing.
  if (!QFileInfo(path).isFile()) {
    MessageBox(nullptr, path + QStringLiteral("\nヘルプファイルが見つかりませんでした。"), QStringLiteral("エラー"),
               QMessageBox::Critical);
    return;
  }
  const THelpViewer& viewer = CurrentViewer();
  // The viewer starts in the help file's folder.
  const QString folder = QFileInfo(path).absolutePath();
  const QStringList arguments = HelpArguments(viewer, mapId, path);
  // The starter's bool result is ignored, as is StartDetached's.
  if (CurrentStarter())
    CurrentStarter()(viewer.Program, arguments, folder);
  else
    StartDetached(viewer.Program, arguments, folder);
}

}  // namespace forms
