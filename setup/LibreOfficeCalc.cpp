// TLibreOfficeCalc: soffice's version and program folder, and unopkg adding, removing and listing the extension.
#include "setup/LibreOfficeCalc.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "setup/RunProgram.h"
#include "setup/SetupTexts.h"

namespace setup {
namespace {

constexpr int kVersionTimeoutMs = 60 * 1000;

QString RunFailure(const TProgramRun& run) {
  QString text = run.Failure;
  if (!run.Output.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + run.Output;
  return text;
}

}  // namespace

QString TLibreOfficeCalc::ProfileFolder() const {
  if (!userInstallation_.isEmpty()) return QDir::cleanPath(userInstallation_);
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!QDir::isAbsolutePath(config)) {
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) return {};
    config = home + QStringLiteral("/.config");
  }
  return QDir::cleanPath(config + QStringLiteral("/libreoffice/4"));
}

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

bool TLibreOfficeCalc::RunUnopkg(const QStringList& command, TProgramRun& run, QString& error) {
  QString unopkg;
  if (!FindUnopkg(unopkg, error)) return false;
  if (!hung_.isEmpty()) {
    run = {};
    run.Failure = hung_;
    return true;
  }
  run = RunProgram(unopkg, command + ProfileArguments(), unopkgTimeoutMs_);
  if (run.TimedOut) hung_ = run.Failure;
  return true;
}

bool TLibreOfficeCalc::Probe(TSpreadsheetInfo& info, QString& error) {
  hung_.clear();
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  QString unopkg;
  if (soffice.isEmpty()) {
    error = SetupText("soffice が見つかりません。");
    return false;
  }
  if (!FindUnopkg(unopkg, error)) return false;
  const TProgramRun run = RunProgram(soffice, {QStringLiteral("--version")}, kVersionTimeoutMs);
  if (run.ExitCode != 0 || !run.Output.startsWith(QStringLiteral("LibreOffice"))) {
    error = RunFailure(run);
    return false;
  }
  const QString profile = ProfileFolder();
  if (profile.isEmpty()) {
    error = SetupText("ホームフォルダが分からないため、{S}のユーザー設定フォルダを決められません。");
    return false;
  }
  info.Version = run.Output.section(u'\n', 0, 0).trimmed();
  info.ProgramFolder = QFileInfo(QFileInfo(soffice).canonicalFilePath()).absolutePath();
  // The office can be there without its spreadsheet (Debian's libreoffice-calc).
  if (!QFileInfo::exists(info.ProgramFolder + QStringLiteral("/libsclo.so"))) {
    error = SetupText("{S}がインストールされていません。");
    return false;
  }
  info.Path = profile + QStringLiteral("/user");
  return true;
}

bool TLibreOfficeCalc::OpenBlankDocument(QString&) { return true; }

bool TLibreOfficeCalc::SetAddinInstalled(bool installed, const QString& workbookPath, QString& error) {
  const QString id = QString::fromUtf8(kExtensionId);
  const QStringList command = installed ? QStringList{QStringLiteral("add"), QStringLiteral("--force"),
                                                      QStringLiteral("--suppress-license"), workbookPath}
                                        : QStringList{QStringLiteral("remove"), id};
  TProgramRun run;
  if (!RunUnopkg(command, run, error)) return false;
  if (run.ExitCode == 0) return true;
  error = SetupText(installed ? "タブロ{S}アドインを登録できません。" : "タブロ{S}アドインの登録を解除できません。") +
          QStringLiteral("\n") + RunFailure(run);
  if (installed || !hung_.isEmpty()) return false;
  // Removing an extension that is not there fails too: that is the state wanted.
  bool registered = true;
  QString listError;
  return IsAddinRegistered(registered, listError) && !registered;
}

bool TLibreOfficeCalc::IsAddinRegistered(bool& registered, QString& error) {
  TProgramRun run;
  if (!RunUnopkg({QStringLiteral("list")}, run, error)) return false;
  if (run.ExitCode != 0) {
    error = RunFailure(run);
    return false;
  }
  const QString line = QStringLiteral("Identifier: ") + QString::fromUtf8(kExtensionId);
  registered = false;
  for (const QString& l : run.Output.split(u'\n'))
    if (l.trimmed() == line) registered = true;
  return true;
}

}  // namespace setup
