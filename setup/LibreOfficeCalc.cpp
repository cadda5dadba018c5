// TLibreOfficeCalc: soffice's version and program folder, and unopkg adding, removing and listing the extension
// on a profile that no running LibreOffice holds.
#include "setup/LibreOfficeCalc.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "setup/Processes.h"
#include "setup/ProfileLock.h"
#include "setup/RunProgram.h"
#include "setup/SetupTexts.h"

namespace setup {
namespace {

// The soffice version run gets this fixed limit of one minute. Each unopkg run uses the limit
// given to the constructor instead.
constexpr int kVersionTimeoutMs = 60 * 1000;

// Builds the message from the run's own failure text. When that text is empty and PassesOnSignal
// holds for the exit code, an abnormal-end message naming the program is used instead. Anything
// the program printed is appended, on a new line only when text precedes it.
QString RunFailure(const TProgramRun& run, const char* program) {
  QString text = run.Failure;
  if (text.isEmpty() && PassesOnSignal(run.ExitCode))
    text = SetupText("%1 が異常終了しました。").arg(QString::fromUtf8(program));
  if (!run.Output.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + run.Output;
  return text;
}

}  // namespace

// An explicit profile folder wins, path-cleaned. Otherwise the default comes from the environment,
// which is empty when neither the config folder nor home is absolute.
QString TLibreOfficeCalc::ProfileFolder() const {
  if (!userInstallation_.isEmpty()) return QDir::cleanPath(userInstallation_);
  return DefaultProfile(qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"));
}

// Only an explicit profile adds an option: one -env:UserInstallation argument holding the folder
// as a fully encoded file URL.
QStringList TLibreOfficeCalc::ProfileArguments() const {
  if (userInstallation_.isEmpty()) return {};
  return {QStringLiteral("-env:UserInstallation=") +
          QUrl::fromLocalFile(QDir::cleanPath(userInstallation_)).toString(QUrl::FullyEncoded)};
}

bool TLibreOfficeCalc::FindUnopkg(QString& unopkg, QString& error) const {
  unopkg = QStandardPaths::findExecutable(QStringLiteral("unopkg"));
  if (unopkg.isEmpty()) error = SetupText("unopkg が見つかりません。");
  return !unopkg.isEmpty();
}

// False only when no run was attempted, because unopkg is missing or the profile is held. A run
// that itself failed still returns true, with its outcome in run.
bool TLibreOfficeCalc::RunUnopkg(const QStringList& command, TProgramRun& run, QString& error) {
  QString unopkg;
  if (!FindUnopkg(unopkg, error)) return false;
  // After a second timeout, nothing is started and the run reports the saved reason, with the
  // other fields of a default TProgramRun.
  if (!hung_.isEmpty()) {
    run = {};
    run.Failure = hung_;
    return true;
  }
  if (!ProfileFree(error)) return false;
  run = RunProgram(unopkg, command + ProfileArguments(), unopkgTimeoutMs_);
  // Whatever the run left, or a judgement of a lock still held, shows at the next run.
  QString ignored;
  ProfileFree(ignored);
  // The first timeout still lets one more run start, such as the one restoring an earlier add-in.
  // The second stores its failure, so every later call fails at once until Probe clears the count.
  if (run.TimedOut && ++timedOut_ > 1) hung_ = run.Failure;
  return true;
}

// With no known profile folder there is no lock to check, so the profile counts as free.
bool TLibreOfficeCalc::ProfileFree(QString& error) const {
  const QString profile = ProfileFolder();
  return profile.isEmpty() || ClearStaleLock(profile, error);
}

// Clears the timeout state, so each probe lets unopkg run again. Both programs must be on the PATH
// before the version run, and other office processes are looked for only when that run fails, to
// tell Busy from Missing.
TProbeResult TLibreOfficeCalc::Probe(TSpreadsheetInfo& info, QString& error) {
  timedOut_ = 0;
  hung_.clear();
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  QString unopkg;
  if (soffice.isEmpty()) {
    error = SetupText("soffice が見つかりません。");
    return TProbeResult::Missing;
  }
  if (!FindUnopkg(unopkg, error)) return TProbeResult::Missing;
  const QString profile = ProfileFolder();
  const TProgramRun run = RunProgram(soffice, {QStringLiteral("--version")}, kVersionTimeoutMs);
  // Output that does not start with "LibreOffice" fails the probe even when the exit code is 0.
  if (run.ExitCode != 0 || !run.Output.startsWith(QStringLiteral("LibreOffice"))) {
    const QStringList running =
        profile.isEmpty() ? QStringList() : OfficeProcessesOn(RunningProcessesOfUser(), profile);
    if (!running.isEmpty()) {
      error = SetupText(
                  "LibreOffice は使用中です。別のプログラムがユーザー設定フォルダ %1 を使用しているため、"
                  "{S}のバージョンを確認できませんでした。\n"
                  "そのプログラムが終わってから、もう一度実行してください。\n実行中のプログラム: %2")
                  .arg(profile, running.join(QStringLiteral(", ")));
      return TProbeResult::Busy;
    }
    error = RunFailure(run, "soffice");
    return TProbeResult::Missing;
  }
  if (profile.isEmpty()) {
    error = SetupText("ホームフォルダが分からないため、{S}のユーザー設定フォルダを決められません。");
    return TProbeResult::Missing;
  }
  info.Version = run.Output.section(u'\n', 0, 0).trimmed();
  // soffice is resolved through symlinks first, e.g. /usr/bin/soffice linking to
  // /usr/lib/libreoffice/program/soffice gives /usr/lib/libreoffice/program.
  info.ProgramFolder = QFileInfo(QFileInfo(soffice).canonicalFilePath()).absolutePath();
  // The office can be there without its spreadsheet (Debian's libreoffice-calc).
  if (!QFileInfo::exists(info.ProgramFolder + QStringLiteral("/libsclo.so"))) {
    error = SetupText("{S}がインストールされていません。");
    return TProbeResult::Missing;
  }
  // The add-in folder is the profile's user subfolder, e.g. ~/.config/libreoffice/4/user.
  info.Path = profile + QStringLiteral("/user");
  return TProbeResult::Found;
}

// Nothing is opened. This only requires the profile to be free, clearing a stale lock on the way.
bool TLibreOfficeCalc::OpenBlankDocument(QString& error) { return ProfileFree(error); }

// Adding passes --force so the workbook is registered even over an existing one. Removing names
// the extension by its identifier.
bool TLibreOfficeCalc::SetAddinInstalled(bool installed, const QString& workbookPath, QString& error) {
  const QString id = QString::fromUtf8(kExtensionId);
  const QStringList command = installed ? QStringList{QStringLiteral("add"), QStringLiteral("--force"),
                                                      QStringLiteral("--suppress-license"), workbookPath}
                                        : QStringList{QStringLiteral("remove"), id};
  TProgramRun run;
  if (!RunUnopkg(command, run, error)) return false;
  if (run.ExitCode == 0) return true;
  error = SetupText(installed ? "タブロ{S}アドインを登録できません。" : "タブロ{S}アドインの登録を解除できません。") +
          QStringLiteral("\n") + RunFailure(run, "unopkg");
  // A failed add, or a failed removal once any run timed out, stays a failure. Otherwise listing
  // decides, and a failed listing keeps the removal's error.
  if (installed || timedOut_ > 0) return false;
  // Removing an extension that is not there fails too: that is the state wanted.
  bool registered = true;
  QString listError;
  return IsAddinRegistered(registered, listError) && !registered;
}

bool TLibreOfficeCalc::IsAddinRegistered(bool& registered, QString& error) {
  QStringList states;
  return ListAddin(registered, states, error);
}

bool TLibreOfficeCalc::IsAddinWorking(bool& working, QString& error) {
  bool registered = false;
  QStringList states;
  if (!ListAddin(registered, states, error)) return false;
  // The extension itself and each of its parts.
  working = registered && !states.isEmpty() && states.count(QStringLiteral("yes")) == states.size();
  return true;
}

// Each "Identifier:" line opens an entry, and only the entry matching kExtensionId is inside.
// Every "is registered:" line within it adds the text after the colon, e.g. "is registered: yes"
// adds "yes".
bool TLibreOfficeCalc::ListAddin(bool& registered, QStringList& states, QString& error) {
  TProgramRun run;
  if (!RunUnopkg({QStringLiteral("list")}, run, error)) return false;
  if (run.ExitCode != 0) {
    error = RunFailure(run, "unopkg");
    return false;
  }
  const QString identifier = QStringLiteral("Identifier: ") + QString::fromUtf8(kExtensionId);
  const QString state = QStringLiteral("is registered:");
  registered = false;
  states.clear();
  bool inside = false;
  for (const QString& line : run.Output.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QStringLiteral("Identifier:"))) inside = trimmed == identifier;
    // Stays true once the matching entry was seen, even after a later entry closes it.
    registered = registered || inside;
    if (inside && trimmed.startsWith(state)) states << trimmed.mid(state.size()).trimmed();
  }
  return true;
}

}  // namespace setup
