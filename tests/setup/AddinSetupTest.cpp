// Install and uninstall without a window: the order of the steps through the
// shared log of the scripted spreadsheet and the files, and what is on disk.
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

#include "setup/AddinSetup.h"
#include "setup/SetupTexts.h"
#include "tests/setup/SetupFakes.h"
#include "tests/support/QtTestMain.h"

using namespace setup;

class TestAddinSetup : public QObject {
  Q_OBJECT

  QString dir_, systemDir_, calcPath_, library_, workbook_;
  QStringList log_;

  QStringList SwitchSession(const QString& call) {
    return {QStringLiteral("OpenBlankDocument"), call, QStringLiteral("Quit")};
  }
  QStringList ProbeSession() { return {QStringLiteral("Probe"), QStringLiteral("Quit")}; }
  QStringList FullInstall() {
    return ProbeSession() + SwitchSession(QStringLiteral("SwitchOff")) +
           QStringList{"Delete " + library_, "Delete " + workbook_, "Write " + library_, "Write " + workbook_} +
           SwitchSession("SwitchOn " + workbook_);
  }

 private slots:
  void init() {
    static int n = 0;
    dir_ = QString::fromStdString(MakeTestDir("setup" + std::to_string(++n)));
    systemDir_ = dir_ + "/sys";
    calcPath_ = dir_ + "/calc/user";
    library_ = systemDir_ + "/libTabuloAddin.so";
    workbook_ = calcPath_ + "/Library/TabuloAddin.oxt";
    qputenv("TABULO_SYSTEM_DIR", systemDir_.toUtf8());
    log_.clear();
  }

  void pathRules_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("workbook");
    QTest::newRow("no slash") << "/a/b"
                              << "/a/b/libTabuloAddin.so"
                              << "/a/b/Library/TabuloAddin.oxt";
    QTest::newRow("slash") << "/a/b/"
                           << "/a/b/libTabuloAddin.so"
                           << "/a/b/Library/TabuloAddin.oxt";
  }
  void pathRules() {
    QFETCH(QString, folder);
    QFETCH(QString, library);
    QFETCH(QString, workbook);
    QCOMPARE(LibraryPath(folder), library);
    QCOMPARE(WorkbookPath(folder), workbook);
  }

  void installWithoutEarlierAddin() {
    TFakeSpreadsheet calc(log_);
    calc.Installed = true;
    calc.Info.Path = calcPath_;
    calc.SwitchOffFails = true;  // nothing registered yet: switching off fails, and that is fine
    TMemoryResources resources;
    TLoggedFiles files(log_);
    TAddinSetup addinSetup(calc, resources, files);
    QList<TSetupPhase> phases;
    addinSetup.OnPhase = [&](TSetupPhase phase) { phases << phase; };

    const TSetupResult result = addinSetup.Install();
    QVERIFY2(result.Ok, qPrintable(result.Message));
    QCOMPARE(log_, FullInstall());
    QCOMPARE(phases,
             (QList<TSetupPhase>{TSetupPhase::CheckVersion, TSetupPhase::CheckInstalled, TSetupPhase::Register}));
    QCOMPARE(FileBytes(library_), resources.Items.value("KQDLL"));
    QCOMPARE(FileBytes(workbook_), resources.Items.value("KQXLA"));
  }

  void installOverEarlierAddin() {
    QVERIFY(QDir().mkpath(systemDir_) && QDir().mkpath(calcPath_ + "/Library"));
    PutFile(library_, "old library");
    PutFile(workbook_, "old extension");
    TFakeSpreadsheet calc(log_);
    calc.Installed = true;
    calc.Info.Path = calcPath_;
    // The earlier add-in is switched off while its files are still the old ones,
    // and switched on when both new ones are there.
    QStringList seen;
    calc.During = [&](const QString& call) {
      if (call.startsWith("Switch"))
        seen << call.section(' ', 0, 0) + ": " + FileBytes(library_) + " / " + FileBytes(workbook_);
    };
    TMemoryResources resources;
    TLoggedFiles files(log_);
    const TSetupResult result = TAddinSetup(calc, resources, files).Install();
    QVERIFY2(result.Ok, qPrintable(result.Message));
    QCOMPARE(log_, FullInstall());
    QCOMPARE(seen, (QStringList{"SwitchOff: old library / old extension",
                                "SwitchOn: \x7f"
                                "ELF new library / PK new extension"}));
  }

  void installWithSpreadsheetMissing_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("path");
    QTest::newRow("not installed") << false << "/x";
    QTest::newRow("no add-in folder") << true << "";
    QTest::newRow("relative add-in folder") << true << "calc/user";
  }
  void installWithSpreadsheetMissing() {
    QFETCH(bool, installed);
    QFETCH(QString, path);
    TFakeSpreadsheet calc(log_);
    calc.Installed = installed;
    calc.Info.Path = path;
    TMemoryResources resources;
    TLoggedFiles files(log_);
    const TSetupResult result = TAddinSetup(calc, resources, files).Install();
    QVERIFY(!result.Ok);
    QVERIFY(result.SpreadsheetMissing);
    QCOMPARE(result.Message, QString("LibreOffice Calcが見つかりません。"));
    QCOMPARE(log_, ProbeSession());
    QVERIFY(QDir(dir_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  }

  // Each failure ends the install with its own message; what was written stays.
  void installFailures_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("logLength");  // of the full install's log
    QTest::addColumn<bool>("libraryWritten");
    QTest::addColumn<bool>("workbookWritten");
    QTest::newRow("blank document") << "open"
                                    << "no blank document" << 0 << false << false;
    QTest::newRow("workbook folder blocked") << "blocked"
                                             << "Library を作成できません" << 9 << true << false;
    QTest::newRow("extension missing") << "resource"
                                       << "no resource KQXLA" << 8 << true << false;
    QTest::newRow("switching on") << "on"
                                  << "cannot register" << 12 << true << true;
    QTest::newRow("system folder relative") << "systemdir"
                                            << "TABULO_SYSTEM_DIR" << 2 << false << false;
  }
  void installFailures() {
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QFETCH(int, logLength);
    QFETCH(bool, libraryWritten);
    QFETCH(bool, workbookWritten);
    TFakeSpreadsheet calc(log_);
    calc.Installed = true;
    calc.Info.Path = calcPath_;
    calc.OpenFails = failure == "open";
    calc.SwitchOnFails = failure == "on";
    TMemoryResources resources;
    if (failure == "resource") resources.Items.remove("KQXLA");
    if (failure == "blocked") {
      QVERIFY(QDir().mkpath(calcPath_));
      PutFile(calcPath_ + "/Library", "a file where the folder should be");
    }
    if (failure == "systemdir") qputenv("TABULO_SYSTEM_DIR", "relative/lib");
    TLoggedFiles files(log_);
    const TSetupResult result = TAddinSetup(calc, resources, files).Install();
    QVERIFY(!result.Ok);
    QVERIFY(!result.SpreadsheetMissing);
    QVERIFY2(result.Message.contains(message), qPrintable(result.Message));
    const QStringList expected =
        failure == "open" ? ProbeSession() + QStringList{"OpenBlankDocument", "Quit"} : FullInstall().mid(0, logLength);
    QCOMPARE(log_, expected);
    QCOMPARE(QFileInfo::exists(library_), libraryWritten);
    QCOMPARE(QFileInfo(workbook_).isFile(), workbookWritten);
  }

  void installWithTrailingSlashes_data() {
    QTest::addColumn<QString>("systemSuffix");
    QTest::addColumn<QString>("pathSuffix");
    QTest::newRow("none") << ""
                          << "";
    QTest::newRow("both") << "/"
                          << "/";
    QTest::newRow("system folder only") << "/"
                                        << "";
    QTest::newRow("add-in folder only") << ""
                                        << "/";
  }
  void installWithTrailingSlashes() {
    QFETCH(QString, systemSuffix);
    QFETCH(QString, pathSuffix);
    qputenv("TABULO_SYSTEM_DIR", (systemDir_ + systemSuffix).toUtf8());
    TFakeSpreadsheet calc(log_);
    calc.Installed = true;
    calc.Info.Path = calcPath_ + pathSuffix;
    TMemoryResources resources;
    TLoggedFiles files(log_);
    QVERIFY(TAddinSetup(calc, resources, files).Install().Ok);
    QCOMPARE(log_.filter("Write "), (QStringList{"Write " + library_, "Write " + workbook_}));
    QVERIFY(QFileInfo(library_).isFile() && QFileInfo(workbook_).isFile());
  }

  void uninstall_data() {
    QTest::addColumn<bool>("filesThere");
    QTest::newRow("both files there") << true;
    QTest::newRow("both files already gone") << false;
  }
  void uninstall() {
    QFETCH(bool, filesThere);
    if (filesThere) {
      QVERIFY(QDir().mkpath(systemDir_) && QDir().mkpath(calcPath_ + "/Library"));
      PutFile(library_, "library");
      PutFile(workbook_, "extension");
    }
    TFakeSpreadsheet calc(log_);
    calc.Installed = true;
    calc.Info.Path = calcPath_;
    TMemoryResources resources;
    TLoggedFiles files(log_);
    const TSetupResult result = TAddinSetup(calc, resources, files).Uninstall();
    QVERIFY2(result.Ok, qPrintable(result.Message));
    QCOMPARE(log_,
             ProbeSession() + SwitchSession("SwitchOff") + (QStringList{"Delete " + library_, "Delete " + workbook_}));
    QVERIFY(!QFileInfo::exists(library_) && !QFileInfo::exists(workbook_));
  }

  // Success only when the add-in is switched off and both files are gone.
  void uninstallFailures_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("logLength");
    QTest::newRow("spreadsheet missing") << "missing"
                                         << "LibreOffice Calcが見つかりません。" << 2;
    QTest::newRow("switching off") << "off"
                                   << "cannot remove" << 5;
    QTest::newRow("library not deletable") << "undeletable"
                                           << "libTabuloAddin.so" << 6;
  }
  void uninstallFailures() {
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QFETCH(int, logLength);
    QVERIFY(QDir().mkpath(calcPath_ + "/Library"));
    PutFile(workbook_, "extension");
    if (failure == "undeletable") {
      QVERIFY(QDir().mkpath(library_ + "/inside"));  // a folder in the library's place
    } else {
      QVERIFY(QDir().mkpath(systemDir_));
      PutFile(library_, "library");
    }
    TFakeSpreadsheet calc(log_);
    calc.Installed = failure != "missing";
    calc.Info.Path = calcPath_;
    calc.SwitchOffFails = failure == "off";
    TMemoryResources resources;
    TLoggedFiles files(log_);
    const TSetupResult result = TAddinSetup(calc, resources, files).Uninstall();
    QVERIFY(!result.Ok);
    QCOMPARE(result.SpreadsheetMissing, failure == "missing");
    QVERIFY2(result.Message.contains(message), qPrintable(result.Message));
    const QStringList full = ProbeSession() + SwitchSession("SwitchOff") + QStringList{"Delete " + library_};
    QCOMPARE(log_, full.mid(0, logLength));
    QVERIFY(QFileInfo::exists(library_));
    QCOMPARE(QFileInfo::exists(workbook_), true);  // nothing after the failure is done
  }

  // A library that a running spreadsheet has mapped keeps its pages: the new file
  // is another file renamed over the old one, never the old one rewritten.
  void writeReplacesTheFile() {
    const QString path = dir_ + "/lib/libTabuloAddin.so";
    TDiskFiles files;
    QString error;
    QVERIFY2(files.WriteFile(path, "first", error), qPrintable(error));
    QFile held(path);
    QVERIFY(held.open(QIODevice::ReadOnly));
    struct stat before {};
    QCOMPARE(::fstat(held.handle(), &before), 0);
    QVERIFY2(files.WriteFile(path, "second", error), qPrintable(error));
    QCOMPARE(held.readAll(), QByteArray("first"));
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(FileBytes(path), QByteArray("second"));
    QCOMPARE(QDir(dir_ + "/lib").entryList(QDir::Files), QStringList{"libTabuloAddin.so"});  // nothing left beside it
  }
};

TABULO_QTEST_MAIN(TestAddinSetup)
#include "AddinSetupTest.moc"
