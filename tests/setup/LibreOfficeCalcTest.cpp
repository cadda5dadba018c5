// The real LibreOffice in a private profile and a private system folder: the
// add-in is installed (extension registered, library written), installed again
// over itself, and removed (both files gone, extension no longer registered).
// unopkg refuses to work on a user profile as root, so under root the test runs
// itself again as the unprivileged user "nobody" in a folder of its own.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <unistd.h>

#include "setup/AddinSetup.h"
#include "setup/LibreOfficeCalc.h"
#include "tests/setup/SetupFakes.h"
#include "tests/support/QtTestMain.h"

using namespace setup;

namespace {

constexpr uid_t kNobody = 65534;
constexpr char kChildVariable[] = "TABULO_TEST_UNPRIVILEGED";

// Processes whose command line mentions `text` (an office left running).
QStringList ProcessesMentioning(const QString& text) {
  QStringList found;
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList({"[0-9]*"}, QDir::Dirs)) {
    QByteArray cmdline = FileBytes("/proc/" + pid + "/cmdline");
    cmdline.replace('\0', ' ');
    if (cmdline.contains(text.toUtf8())) found << pid + ": " + QString::fromUtf8(cmdline);
  }
  return found;
}

}  // namespace

class TestLibreOfficeCalc : public QObject {
  Q_OBJECT

  // Runs this test function again as "nobody"; true when it passed there.
  void RunUnprivileged() {
    char base[] = "/tmp/tabulo-calc-XXXXXX";
    QVERIFY(mkdtemp(base));
    const QString dir = QString::fromLocal8Bit(base);
    QVERIFY(::chown(base, kNobody, kNobody) == 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVariable, "1");
    env.insert("HOME", dir);
    env.insert("TMPDIR", dir);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier([] {
      ::setpgid(0, 0);
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
    });
    child.start(QCoreApplication::applicationFilePath(), {"installAndUninstallInAPrivateProfile"});
    if (!child.waitForStarted()) {
      std::error_code ec;
      std::filesystem::remove_all(base, ec);
      QSKIP(qPrintable("the test cannot run as an unprivileged user: " + child.errorString()));
    }
    const bool finished = child.waitForFinished(240 * 1000);
    if (!finished) {
      ::kill(-static_cast<pid_t>(child.processId()), SIGKILL);
      child.waitForFinished(5000);
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    const QStringList leftovers = ProcessesMentioning(dir);
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    QVERIFY2(finished, qPrintable("ran out of time\n" + output));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    // Not skipped there either.
    QVERIFY2(output.contains("PASS   : TestLibreOfficeCalc::installAndUninstallInAPrivateProfile()"),
             qPrintable(output));
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join('\n')));
  }

 private slots:
  void installAndUninstallInAPrivateProfile() {
    if (QStandardPaths::findExecutable("soffice").isEmpty() || QStandardPaths::findExecutable("unopkg").isEmpty())
      QSKIP("LibreOffice is not installed");
    QByteArray library, extension;
    QString error;
    QVERIFY2(EmbeddedResources().Read("KQDLL", library, error), qPrintable(error));
    if (!EmbeddedResources().Read("KQXLA", extension, error)) QSKIP("the Calc extension was not built");
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet(kChildVariable)) {
      RunUnprivileged();
      return;
    }

    const QString root = QString::fromStdString(TestRoot());
    const QString profile = root + "/profile";
    const QString systemDir = root + "/sys";
    qputenv("TABULO_SYSTEM_DIR", systemDir.toUtf8());
    TLibreOfficeCalc calc(profile);
    TDiskFiles files;
    TAddinSetup addinSetup(calc, EmbeddedResources(), files, ::geteuid());

    TSpreadsheetInfo info;
    QVERIFY2(calc.Probe(info, error), qPrintable(error));
    QVERIFY2(info.Version.startsWith("LibreOffice "), qPrintable(info.Version));
    QVERIFY(QFileInfo(info.ProgramFolder + "/soffice").exists());
    QCOMPARE(info.Path, profile + "/user");
    const QString libraryPath = systemDir + "/libTabuloAddin.so";
    const QString workbookPath = profile + "/user/Library/TabuloAddin.oxt";

    for (int round = 0; round < 2; ++round) {  // the second time over the add-in of the first
      const TSetupResult installed = addinSetup.Install();
      QVERIFY2(installed.Ok, qPrintable(installed.Message));
      QCOMPARE(FileBytes(libraryPath), library);
      QCOMPARE(FileBytes(workbookPath), extension);
      bool registered = false;
      QVERIFY2(calc.IsAddinRegistered(registered, error), qPrintable(error));
      QVERIFY(registered);
    }

    // A reinstall that cannot write into the system folder leaves the working
    // add-in as it was.
    QVERIFY(QFile::setPermissions(systemDir, QFile::ReadOwner | QFile::ExeOwner));
    const TSetupResult refused = addinSetup.Install();
    QVERIFY(QFile::setPermissions(systemDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!refused.Ok);
    QCOMPARE(FileBytes(libraryPath), library);
    QCOMPARE(FileBytes(workbookPath), extension);
    bool stillRegistered = false;
    QVERIFY2(calc.IsAddinRegistered(stillRegistered, error), qPrintable(error));
    QVERIFY(stillRegistered);

    const TSetupResult removed = addinSetup.Uninstall();
    QVERIFY2(removed.Ok, qPrintable(removed.Message));
    QVERIFY(!QFileInfo::exists(libraryPath));
    QVERIFY(!QFileInfo::exists(workbookPath));
    bool registered = true;
    QVERIFY2(calc.IsAddinRegistered(registered, error), qPrintable(error));
    QVERIFY(!registered);
    // Removing it again finds nothing to remove and still succeeds.
    QVERIFY2(addinSetup.Uninstall().Ok, "second uninstall");
    QVERIFY2(ProcessesMentioning(profile).isEmpty(), qPrintable(ProcessesMentioning(profile).join('\n')));
  }
};

TABULO_QTEST_MAIN(TestLibreOfficeCalc)
#include "LibreOfficeCalcTest.moc"
