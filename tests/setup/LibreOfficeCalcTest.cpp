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
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <unistd.h>

#include "setup/AddinSetup.h"
#include "setup/LibreOfficeCalc.h"
#include "setup/RunProgram.h"
#include "setup/SetupTexts.h"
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

// The extension with its configuration file broken, written by Python's zipfile.
bool DamagedExtension(const QByteArray& extension, const QString& dir, QByteArray& damaged) {
  PutFile(dir + "/good.oxt", extension);
  const QString script =
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1]) as src, zipfile.ZipFile(sys.argv[2], 'w') as dst:\n"
      "    for item in src.infolist():\n"
      "        data = src.read(item)\n"
      "        dst.writestr(item, b'<oor:component-data broken' if item.filename == 'CalcAddIns.xcu' else data)\n";
  const TProgramRun run =
      RunProgram("/usr/bin/python3", {"-c", script, dir + "/good.oxt", dir + "/damaged.oxt"}, 30000);
  damaged = FileBytes(dir + "/damaged.oxt");
  return run.ExitCode == 0 && !damaged.isEmpty();
}

// What unopkg lists for the profile, the parts' states among it.
QString ListExtensions(const QString& profile) {
  return RunProgram(QStandardPaths::findExecutable("unopkg"),
                    {"list", "-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded)},
                    TLibreOfficeCalc::kUnopkgTimeoutMs)
      .Output;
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
  // unopkg stand-ins that fail or hang: the earlier add-in stays registered
  // with its files (it is never unregistered before the new one is in), and
  // after a run that hung no further unopkg is started, so the wizard waits
  // one time limit at most.
  void unopkgThatFailsOrHangs_data() {
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("others");  // remove and list
    QTest::addColumn<bool>("uninstall");
    QTest::addColumn<QStringList>("runs");
    const QString fails = "exit 1", hangs = "exec sleep 30";
    const QString works = "";
    QTest::newRow("add fails") << fails << works << false << QStringList{"add", "add"};
    QTest::newRow("every run fails") << fails << fails << false << QStringList{"add", "add"};
    QTest::newRow("add hangs") << hangs << works << false << QStringList{"add"};
    QTest::newRow("every run hangs") << hangs << hangs << false << QStringList{"add"};
    QTest::newRow("remove hangs") << works << hangs << true << QStringList{"remove"};
  }
  void unopkgThatFailsOrHangs() {
    QFETCH(QString, add);
    QFETCH(QString, others);
    QFETCH(bool, uninstall);
    QFETCH(QStringList, runs);
    static int n = 0;
    const QString root = QString::fromStdString(MakeTestDir("standin" + std::to_string(++n)));
    const QString bin = root + "/bin", registered = root + "/registered";
    QVERIFY(QDir().mkpath(bin));
    PutFile(bin + "/soffice", "#!/bin/sh\necho 'LibreOffice 7.4.7.2 40(Build:2)'\n");
    PutFile(bin + "/libsclo.so", "");
    // Registers by copying the extension; lists what is registered.
    const QString remove = others.isEmpty() ? "rm -f '" + registered + "'" : others;
    const QString list =
        others.isEmpty() ? "[ -f '" + registered + "' ] && echo 'Identifier: org.tabulo.calc'; exit 0" : others;
    PutFile(bin + "/unopkg", ("#!/bin/sh\necho \"$1\" >> '" + root + "/runs'\ncase \"$1\" in\n  add) " +
                              (add.isEmpty() ? "cp \"$4\" '" + registered + "'" : add) + " ;;\n  remove) " + remove +
                              " ;;\n  list) " + list + " ;;\nesac\n")
                                 .toUtf8());
    for (const char* program : {"soffice", "unopkg"})
      QVERIFY(QFile::setPermissions(bin + "/" + program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin + ":").toUtf8() + path);
    qputenv("TABULO_SYSTEM_DIR", (root + "/sys").toUtf8());
    const QString library = root + "/sys/libTabuloAddin.so";
    const QString workbook = root + "/profile/user/Library/TabuloAddin.oxt";
    QVERIFY(QDir().mkpath(root + "/sys") && QDir().mkpath(root + "/profile/user/Library"));
    PutFile(library, "old library");
    PutFile(workbook, "old extension");
    PutFile(registered, "old extension");

    TLibreOfficeCalc calc(root + "/profile", 1000);
    TDiskFiles files;
    TMemoryResources resources;
    TAddinSetup addinSetup(calc, resources, files, kUserUid);
    const TSetupResult result = uninstall ? addinSetup.Uninstall() : addinSetup.Install();
    qputenv("PATH", path);
    QVERIFY(!result.Ok);
    QCOMPARE(QString::fromUtf8(FileBytes(root + "/runs")).split('\n', Qt::SkipEmptyParts), runs);
    QCOMPARE(FileBytes(registered), QByteArray("old extension"));
    QCOMPARE(FileBytes(library), QByteArray("old library"));
    QCOMPARE(FileBytes(workbook), QByteArray("old extension"));
    QCOMPARE(QDir(root + "/sys").entryList(QDir::Files), QStringList{"libTabuloAddin.so"});
  }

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

    // A new extension that unopkg cannot take: it puts the earlier one back
    // without registering its parts; the install registers it again, so the
    // earlier add-in works as before.
    QByteArray damaged;
    QVERIFY(DamagedExtension(extension, root, damaged));
    TMemoryResources damagedResources;
    damagedResources.Items["KQXLA"] = damaged;
    const TSetupResult failed = TAddinSetup(calc, damagedResources, files, ::geteuid()).Install();
    QVERIFY(!failed.Ok);
    QVERIFY2(!failed.Message.contains(NotRestoredMessage()), qPrintable(failed.Message));
    QCOMPARE(FileBytes(libraryPath), library);
    QCOMPARE(FileBytes(workbookPath), extension);
    const QString listed = ListExtensions(profile);
    QVERIFY2(listed.contains("Identifier: org.tabulo.calc") && listed.count("is registered: yes") >= 6 &&
                 !listed.contains("is registered: no") && !listed.contains("is registered: unknown"),
             qPrintable(listed));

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
