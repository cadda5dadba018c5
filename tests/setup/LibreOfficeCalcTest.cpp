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

// soffice and unopkg stand-ins in a folder of their own on the PATH, over a
// private profile, with an earlier add-in installed and registered: unopkg
// registers by copying the extension, and logs each command it is run with.
struct TStandIns {
  QString Root, Bin, Profile, Registered, Library, Workbook, Lock;
  QByteArray Path;

  // add, others: the shell commands of "add" and of "remove" and "list"; empty
  // for ones that work; "@ROOT@" and "@LOCK@" in them stand for Root and Lock.
  // A unopkg that finds the profile locked refuses, as the real one does.
  bool Make(QString add, const QString& others) {
    static int n = 0;
    Root = QString::fromStdString(MakeTestDir("standin" + std::to_string(++n)));
    Bin = Root + "/bin";
    Profile = Root + "/profile";
    Registered = Root + "/registered";
    Library = Root + "/sys/libTabuloAddin.so";
    Workbook = Profile + "/user/Library/TabuloAddin.oxt";
    Lock = Profile + "/.lock";
    add.replace("@ROOT@", Root).replace("@LOCK@", Lock);
    if (!QDir().mkpath(Bin) || !QDir().mkpath(Root + "/sys") || !QDir().mkpath(Profile + "/user/Library")) return false;
    PutFile(Bin + "/soffice", "#!/bin/sh\necho 'LibreOffice 7.4.7.2 40(Build:2)'\n");
    PutFile(Bin + "/libsclo.so", "");
    const QString remove = others.isEmpty() ? "rm -f '" + Registered + "'" : others;
    const QString list =
        others.isEmpty()
            ? "[ -f '" + Registered + "' ] && printf 'Identifier: org.tabulo.calc\\n  is registered: yes\\n'; exit 0"
            : others;
    PutFile(Bin + "/unopkg", ("#!/bin/sh\necho \"$1\" >> '" + Root + "/runs'\n" + "if [ -e '" + Lock +
                              "' ]; then echo 'the lock file indicates that it is already running'; exit 1; fi\n" +
                              "case \"$1\" in\n  add) " + (add.isEmpty() ? "cp \"$4\" '" + Registered + "'" : add) +
                              " ;;\n  remove) " + remove + " ;;\n  list) " + list + " ;;\nesac\n")
                                 .toUtf8());
    for (const char* program : {"soffice", "unopkg"})
      if (!QFile::setPermissions(Bin + "/" + program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    Path = qgetenv("PATH");
    qputenv("PATH", (Bin + ":").toUtf8() + Path);
    qputenv("TABULO_SYSTEM_DIR", (Root + "/sys").toUtf8());
    PutFile(Library, "old library");
    PutFile(Workbook, "old extension");
    PutFile(Registered, "old extension");
    return true;
  }
  ~TStandIns() {
    if (!Path.isEmpty()) qputenv("PATH", Path);
  }
  // The lock LibreOffice writes, of this user on this computer unless told otherwise.
  static QString LockText(const QString& host = "$(uname -n)") {
    return "[Lockdata]\nUser=$(id -un)\nHost=" + host + "\nStamp=ABC\nTime=now\nIPCServer=false\n";
  }
  // A shell command that writes the profile's lock.
  static QString TakeLock(const QString& host = "$(uname -n)") {
    return "printf '%s' \"" + LockText(host) + "\" > '@LOCK@'";
  }
  QStringList Runs() const { return QString::fromUtf8(FileBytes(Root + "/runs")).split('\n', Qt::SkipEmptyParts); }
  // A LibreOffice program on this profile: sleep under the program's name.
  bool StartOffice(QProcess& office, const QString& name) const {
    if (!QFile::copy("/bin/sleep", Root + "/" + name)) return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("UserInstallation", QUrl::fromLocalFile(Profile).toString());
    office.setProcessEnvironment(env);
    office.start(Root + "/" + name, {"60"});
    return office.waitForStarted();
  }
};

// The script of a unopkg add that misbehaves the first time only.
QString FirstAddOnly(const QString& misbehave) {
  return "if [ ! -e '@ROOT@/added' ]; then : > '@ROOT@/added'; " + misbehave + "; fi; cp \"$4\" '@ROOT@/registered'";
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
  // with its files (it is never unregistered before the new one is in). After
  // a failed run it is registered again and, when that fails too, asked for;
  // after a run that hung one more is started, the one that registers the
  // earlier add-in again, and no further one, so the wizard waits two time
  // limits at most.
  void unopkgThatFailsOrHangs_data() {
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("others");  // remove and list
    QTest::addColumn<bool>("uninstall");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QString>("said");  // what the message ends with
    const QString fails = "exit 1", hangs = "exec sleep 30";
    const QString works = "";
    QTest::newRow("add fails") << fails << works << false << QStringList{"add", "add", "list"} << "";
    QTest::newRow("every run fails") << fails << fails << false << QStringList{"add", "add", "list"}
                                     << RestoreUnknownMessage();
    QTest::newRow("add hangs") << hangs << works << false << QStringList{"add", "add"} << RestoreUnknownMessage();
    QTest::newRow("every run hangs") << hangs << hangs << false << QStringList{"add", "add"} << RestoreUnknownMessage();
    QTest::newRow("remove hangs") << works << hangs << true << QStringList{"remove"}
                                  << "1 秒以内に終わりませんでした。";
  }
  void unopkgThatFailsOrHangs() {
    QFETCH(QString, add);
    QFETCH(QString, others);
    QFETCH(bool, uninstall);
    QFETCH(QStringList, runs);
    QFETCH(QString, said);
    TStandIns standIns;
    QVERIFY(standIns.Make(add, others));
    TLibreOfficeCalc calc(standIns.Profile, 1000);
    TDiskFiles files;
    TMemoryResources resources;
    TAddinSetup addinSetup(calc, resources, files, kUserUid);
    const TSetupResult result = uninstall ? addinSetup.Uninstall() : addinSetup.Install();
    QVERIFY(!result.Ok);
    // Registered again or not, the earlier add-in works: the message says so by saying nothing.
    if (said.isEmpty())
      QVERIFY2(!result.Message.contains(NotRestoredMessage()) && !result.Message.contains(RestoreUnknownMessage()),
               qPrintable(result.Message));
    else
      QVERIFY2(result.Message.endsWith(said), qPrintable(result.Message));
    QCOMPARE(standIns.Runs(), runs);
    QCOMPARE(FileBytes(standIns.Registered), QByteArray("old extension"));
    QCOMPARE(FileBytes(standIns.Library), QByteArray("old library"));
    QCOMPARE(FileBytes(standIns.Workbook), QByteArray("old extension"));
    QCOMPARE(QDir(standIns.Root + "/sys").entryList(QDir::Files), QStringList{"libTabuloAddin.so"});
  }

  // The profile's lock: one that a unopkg left which was killed, stopped or
  // crashed goes, and the earlier add-in is registered again; one that a
  // running LibreOffice holds, or one made on another computer, stays, and
  // the user is told what to close, before unopkg is started at all.
  void profileLock_data() {
    QTest::addColumn<QString>("add");     // the first unopkg add: takes the lock, then ...
    QTest::addColumn<QString>("before");  // the lock before the install: none, stale, foreign, office
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QString>("said");
    QTest::newRow("add hangs holding the lock")
        << "exec sleep 30"
        << "none" << false << QStringList{"add", "add"} << "1 秒以内に終わりませんでした。";
    QTest::newRow("add stopped holding the lock")
        << "kill -STOP $$"
        << "none" << false << QStringList{"add", "add"} << "1 秒以内に終わりませんでした。";
    QTest::newRow("add crashes holding the lock")
        << "kill -SEGV $$"
        << "none" << false << QStringList{"add", "add"} << "unopkg が異常終了しました。";
    QTest::newRow("its program crashes under the script")
        << "sh -c 'kill -SEGV $$' || exit $?"
        << "none" << false << QStringList{"add", "add"} << "unopkg が異常終了しました。";
    // Killed or crashed, it leaves no helper running (unopkg's uno.bin).
    QTest::newRow("add crashes leaving a helper")
        << "sh -c 'sleep 30; : @ROOT@' & kill -SEGV $$"
        << "none" << false << QStringList{"add", "add"} << "unopkg が異常終了しました。";
    QTest::newRow("its program crashes under the script, leaving a helper")
        << "sh -c 'sleep 30; : @ROOT@' & sh -c 'kill -KILL $$' || exit $?"
        << "none" << false << QStringList{"add", "add"} << "unopkg が異常終了しました。";
    QTest::newRow("a lock left before") << ""
                                        << "stale" << true << QStringList{"add"} << "";
    QTest::newRow("a running LibreOffice holds it")
        << ""
        << "office" << false << QStringList{} << "実行中のプログラム: soffice.bin (";
    QTest::newRow("a lock of another computer") << ""
                                                << "foreign" << false << QStringList{} << "@elsewhere)";
  }
  void profileLock() {
    QFETCH(QString, add);
    QFETCH(QString, before);
    QFETCH(bool, ok);
    QFETCH(QStringList, runs);
    QFETCH(QString, said);
    TStandIns standIns;
    QVERIFY(standIns.Make(add.isEmpty() ? QString() : FirstAddOnly(TStandIns::TakeLock() + "; " + add), {}));
    if (before != "none") {
      const QString take = TStandIns::TakeLock(before == "foreign" ? "elsewhere" : "$(uname -n)");
      QCOMPARE(RunProgram("/bin/sh", {"-c", QString(take).replace("@LOCK@", standIns.Lock)}, 5000).ExitCode, 0);
    }
    const QByteArray lock = FileBytes(standIns.Lock);
    QProcess office;
    if (before == "office") QVERIFY(standIns.StartOffice(office, "soffice.bin"));
    TLibreOfficeCalc calc(standIns.Profile, 1000);
    TDiskFiles files;
    TMemoryResources resources;
    TAddinSetup addinSetup(calc, resources, files, kUserUid);
    const TSetupResult result = addinSetup.Install();
    const bool held = before == "office" || before == "foreign";
    const TSetupResult removal = held ? addinSetup.Uninstall() : TSetupResult{};
    office.kill();
    office.waitForFinished();
    // A killed process leaves /proc once the system has ended it, which on a
    // busy machine is not at once.
    QTRY_VERIFY2_WITH_TIMEOUT(ProcessesMentioning(standIns.Root).isEmpty(),
                              qPrintable(ProcessesMentioning(standIns.Root).join('\n')), 5000);
    QVERIFY2(result.Ok == ok, qPrintable(result.Message));
    QVERIFY2(result.Message.contains(said), qPrintable(result.Message));
    QVERIFY2(!result.Message.contains(NotRestoredMessage()) && !result.Message.contains(RestoreUnknownMessage()),
             qPrintable(result.Message));
    QCOMPARE(standIns.Runs(), runs);
    // Kept only while something may hold it.
    QCOMPARE(QFileInfo::exists(standIns.Lock), held);
    if (held) QCOMPARE(FileBytes(standIns.Lock), lock);
    if (!ok) {
      QCOMPARE(FileBytes(standIns.Registered), QByteArray("old extension"));
      QCOMPARE(FileBytes(standIns.Library), QByteArray("old library"));
      QCOMPARE(FileBytes(standIns.Workbook), QByteArray("old extension"));
    }
    // An uninstall is refused the same way, with nothing removed.
    if (held) {
      QVERIFY2(!removal.Ok && removal.Message.contains(said), qPrintable(removal.Message));
      QVERIFY(QFileInfo::exists(standIns.Library) && QFileInfo::exists(standIns.Workbook));
    }
  }

  // soffice aborts while another LibreOffice program works on the profile
  // (another setup's unopkg): busy, naming it, not missing. Failing alone, it
  // is missing. Nothing is run or changed either way.
  void sofficeThatFails_data() {
    QTest::addColumn<QString>("running");  // a LibreOffice program on the profile; empty for none
    QTest::newRow("while unopkg runs") << "unopkg.bin";
    QTest::newRow("while soffice runs") << "soffice.bin";
    QTest::newRow("alone") << "";
  }
  void sofficeThatFails() {
    QFETCH(QString, running);
    TStandIns standIns;
    QVERIFY(standIns.Make({}, {}));
    PutFile(standIns.Bin + "/soffice", "#!/bin/sh\necho 'Fatal exception: Signal 6'\nexit 134\n");
    QProcess office;
    if (!running.isEmpty()) QVERIFY(standIns.StartOffice(office, running));
    TLibreOfficeCalc calc(standIns.Profile, 1000);
    TDiskFiles files;
    TMemoryResources resources;
    TAddinSetup addinSetup(calc, resources, files, kUserUid);
    const TSetupResult results[] = {addinSetup.Install(), addinSetup.Uninstall()};
    const QString named = running + " (" + QString::number(office.processId()) + ")";
    office.kill();
    office.waitForFinished();
    for (const TSetupResult& result : results) {
      QVERIFY(!result.Ok);
      QCOMPARE(result.SpreadsheetMissing, running.isEmpty());
      if (running.isEmpty()) {
        QCOMPARE(result.Message, SpreadsheetMissingMessage());
      } else {
        QVERIFY2(result.Message.startsWith("LibreOffice は使用中です。") &&
                     result.Message.endsWith("実行中のプログラム: " + named),
                 qPrintable(result.Message));
      }
    }
    QCOMPARE(standIns.Runs(), QStringList());
    QCOMPARE(FileBytes(standIns.Registered), QByteArray("old extension"));
    QCOMPARE(FileBytes(standIns.Library), QByteArray("old library"));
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
    QVERIFY2(calc.Probe(info, error) == TProbeResult::Found, qPrintable(error));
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
    // unopkg's helper ends just after unopkg itself; on a busy machine it may
    // take a moment, but it must end.
    QTRY_VERIFY2_WITH_TIMEOUT(ProcessesMentioning(profile).isEmpty(),
                              qPrintable(ProcessesMentioning(profile).join('\n')), 15000);
  }
};

TABULO_QTEST_MAIN(TestLibreOfficeCalc)
#include "LibreOfficeCalcTest.moc"
