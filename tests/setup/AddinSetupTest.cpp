// Install and uninstall without a window: the order of the steps through the
// shared log of the scripted spreadsheet and the files, and what is on disk.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <sys/stat.h>
#include <unistd.h>

#include "setup/AddinSetup.h"
#include "setup/SetupTexts.h"
#include "setup/SystemErrors.h"
#include "tests/setup/SetupFakes.h"
#include "tests/support/QtTestMain.h"

using namespace setup;

class TestAddinSetup : public QObject {
  Q_OBJECT

  QString dir_, systemDir_, calcPath_, library_, workbook_, record_;
  QStringList log_;

  QStringList SwitchSession(const QString& call) {
    return {QStringLiteral("OpenBlankDocument"), call, QStringLiteral("Quit")};
  }
  QStringList ProbeSession() { return {QStringLiteral("Probe"), QStringLiteral("Quit")}; }
  // The new files beside their places, the earlier add-in's files moved aside
  // for the new ones, the new add-in registered over the earlier one, the
  // earlier files deleted, and the folders made recorded.
  QStringList FullInstall(bool earlier = false) {
    QStringList swap;
    for (const QString& path : {library_, workbook_}) {
      if (earlier) swap << "Rename " + path + " -> " + path + ".old";
      swap << "Rename " + path + ".new -> " + path;
    }
    return ProbeSession() + QStringList{"Write " + library_ + ".new", "Write " + workbook_ + ".new"} + swap +
           SwitchSession("SwitchOn " + workbook_) +
           QStringList{"Delete " + library_ + ".old", "Delete " + workbook_ + ".old"} +
           (earlier ? QStringList() : QStringList{"Write " + record_});
  }
  void SetRoot(const QString& root) {
    systemDir_ = root + "/sys";
    calcPath_ = root + "/calc/user";
    library_ = systemDir_ + "/libTabuloAddin.so";
    workbook_ = calcPath_ + "/Library/TabuloAddin.oxt";
    record_ = calcPath_ + "/Library/TabuloAddin.folders";
    qputenv("TABULO_SYSTEM_DIR", systemDir_.toUtf8());
  }
  // A working add-in of an earlier installation: both files and the registration.
  void PutEarlierAddin(TFakeSpreadsheet& calc) {
    QVERIFY(QDir().mkpath(systemDir_) && QDir().mkpath(calcPath_ + "/Library"));
    PutFile(library_, "old library");
    PutFile(workbook_, "old extension");
    calc.Registered = "old extension";
  }
  // The files (and with folders true, the folders too) below a folder, by path relative to it.
  static QStringList FilesBelow(const QString& root, bool folders = false) {
    QStringList found;
    QDirIterator it(
        root,
        QDir::Files | QDir::Hidden | QDir::System | (folders ? QDir::Dirs : QDir::Filters()) | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
  }

 private slots:
  void init() {
    static int n = 0;
    dir_ = QString::fromStdString(MakeTestDir("setup" + std::to_string(++n)));
    SetRoot(dir_);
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
    TMemoryResources resources;
    TLoggedFiles files(log_);
    TAddinSetup addinSetup(calc, resources, files, kUserUid);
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
    TFakeSpreadsheet calc(log_);
    PutEarlierAddin(calc);
    calc.Installed = true;
    calc.Info.Path = calcPath_;
    // The earlier add-in is never switched off: the new one is registered over
    // it when both new files are there.
    QStringList seen;
    calc.During = [&](const QString& call) {
      if (call.startsWith("Switch"))
        seen << call.section(' ', 0, 0) + ": " + FileBytes(library_) + " / " + FileBytes(workbook_);
    };
    TMemoryResources resources;
    TLoggedFiles files(log_);
    const TSetupResult result = TAddinSetup(calc, resources, files, kUserUid).Install();
    QVERIFY2(result.Ok, qPrintable(result.Message));
    QCOMPARE(log_, FullInstall(true));
    QCOMPARE(seen, (QStringList{"SwitchOn: \x7f"
                                "ELF new library / PK new extension"}));
    QCOMPARE(calc.Registered, QByteArray("PK new extension"));
    QCOMPARE(FilesBelow(dir_), (QStringList{"calc/user/Library/TabuloAddin.oxt", "sys/libTabuloAddin.so"}));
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
    const TSetupResult result = TAddinSetup(calc, resources, files, kUserUid).Install();
    QVERIFY(!result.Ok);
    QVERIFY(result.SpreadsheetMissing);
    QCOMPARE(result.Message, QString("LibreOffice Calcが見つかりません。"));
    QCOMPARE(log_, ProbeSession());
    QVERIFY(QDir(dir_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  }

  // A spreadsheet that is there but busy: its own reason, never the advice to
  // install it; nothing is touched, by install or uninstall.
  void busySpreadsheet() {
    TFakeSpreadsheet calc(log_);
    calc.Installed = true;
    calc.Busy = true;
    calc.Info.Path = calcPath_;
    PutEarlierAddin(calc);
    const QStringList before = FilesBelow(dir_);
    TMemoryResources resources;
    TLoggedFiles files(log_);
    TAddinSetup addinSetup(calc, resources, files, kUserUid);
    for (const TSetupResult& result : {addinSetup.Install(), addinSetup.Uninstall()}) {
      QVERIFY(!result.Ok);
      QVERIFY(!result.SpreadsheetMissing);
      QCOMPARE(result.Message, QString("busy"));
    }
    QCOMPARE(log_, ProbeSession() + ProbeSession());
    QCOMPARE(FilesBelow(dir_), before);
    QCOMPARE(calc.Registered, QByteArray("old extension"));
  }

  // Each failure ends the install with its own message and leaves the files and
  // the registration as they were before it.
  void installFailures_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank document") << "open" << false << "no blank document";
    QTest::newRow("blank document, earlier add-in") << "open" << true << "no blank document";
    QTest::newRow("workbook folder blocked") << "blocked" << false << "Library を作成できません";
    QTest::newRow("extension missing") << "resource" << true << "no resource KQXLA";
    QTest::newRow("switching on") << "on" << false << "cannot register";
    QTest::newRow("system folder relative") << "systemdir" << true << "TABULO_SYSTEM_DIR";
    // Every registration fails: the earlier add-in, never unregistered, stays
    // with its files and works, so nothing is said about putting it back.
    QTest::newRow("switching on, earlier add-in") << "on" << true << "cannot register";
  }
  void installFailures() {
    QFETCH(QString, failure);
    QFETCH(bool, earlier);
    QFETCH(QString, message);
    TFakeSpreadsheet calc(log_);
    if (earlier) PutEarlierAddin(calc);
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
    // The folders too: those this run made are gone again.
    const QStringList before = FilesBelow(dir_, true);
    TLoggedFiles files(log_);
    const TSetupResult result = TAddinSetup(calc, resources, files, kUserUid).Install();
    QVERIFY(!result.Ok);
    QVERIFY(!result.SpreadsheetMissing);
    QVERIFY2(result.Message.contains(message), qPrintable(result.Message));
    QCOMPARE(result.Message.contains(NotRestoredMessage()), message.contains(NotRestoredMessage()));
    QCOMPARE(FilesBelow(dir_, true), before);
    QCOMPARE(FileBytes(library_), QByteArray(earlier ? "old library" : ""));
    QCOMPARE(FileBytes(workbook_), QByteArray(earlier ? "old extension" : ""));
    QCOMPARE(calc.Registered, QByteArray(earlier ? "old extension" : ""));
    QVERIFY(!log_.contains("SwitchOn " + workbook_) || failure == "on");
    QVERIFY(!log_.contains("SwitchOff") || (failure == "on" && !earlier));
  }

  // Whichever step fails, once: an earlier add-in is left working as it was, and
  // nothing this run wrote stays. Only failures that do not matter let it succeed.
  void failureAtEveryStep_data() {
    QTest::addColumn<bool>("earlier");
    QTest::newRow("first install") << false;
    QTest::newRow("over an earlier add-in") << true;
  }
  void failureAtEveryStep() {
    QFETCH(bool, earlier);
    const int steps = FullInstall(earlier).size();
    for (int step = 0; step < steps; ++step) {
      SetRoot(dir_ + "/" + QString::number(step));
      log_.clear();
      TFakeSpreadsheet calc(log_);
      if (earlier) PutEarlierAddin(calc);
      calc.Installed = true;
      calc.Info.Path = calcPath_;
      calc.FailAtCall = step;
      calc.FailedAddBreaks = true;  // as unopkg does with a damaged extension
      TLoggedFiles files(log_);
      files.FailAtCall = step;
      TMemoryResources resources;
      const QStringList before = FilesBelow(dir_ + "/" + QString::number(step), true);
      const TSetupResult result = TAddinSetup(calc, resources, files, kUserUid).Install();
      const QString failed = FullInstall(earlier)[step];
      const QByteArray where = (failed + ": " + result.Message).toUtf8();
      const bool harmless =
          failed == "Quit" || (failed.startsWith("Delete ") && failed.endsWith(".old")) || failed == "Write " + record_;
      QVERIFY2(result.Ok == harmless, where.constData());
      if (result.Ok) {
        QCOMPARE(FileBytes(library_), resources.Items.value("KQDLL"));
        QCOMPARE(calc.Registered, resources.Items.value("KQXLA"));
        continue;
      }
      QVERIFY2(!result.Message.isEmpty() && !result.Message.contains(NotRestoredMessage()), where.constData());
      QVERIFY2(FilesBelow(dir_ + "/" + QString::number(step), true) == before, where.constData());
      QVERIFY2(FileBytes(library_) == (earlier ? "old library" : ""), where.constData());
      QVERIFY2(FileBytes(workbook_) == (earlier ? "old extension" : ""), where.constData());
      QVERIFY2(calc.Registered == (earlier ? "old extension" : ""), where.constData());
    }
  }

  // After the new add-in failed to register, the message says that the earlier
  // state could not be restored only when it was not: files not back, or the
  // earlier add-in registered again in vain and not working; and when that
  // cannot be told, it says so.
  void restoreIsReportedAsItWent_data() {
    QTest::addColumn<bool>("againFails");      // registering the earlier add-in again fails too
    QTest::addColumn<bool>("addBreaks");       // the failed registration broke the earlier add-in
    QTest::addColumn<bool>("checkFails");      // the spreadsheet cannot tell whether it works
    QTest::addColumn<bool>("fileStaysAside");  // the earlier library cannot be put back
    QTest::addColumn<QString>("said");         // the line after the failure; empty for none
    // Installing again mends what a failed restore left: both texts say so.
    const QString notRestored =
        "インストール前の状態に戻せませんでした。もう一度インストールを実行すると、アドインを使える状態に戻せます。";
    const QString unknown =
        "インストール前の状態に戻せたかどうかを確認できませんでした。"
        "もう一度インストールを実行すると、アドインを使える状態に戻せます。";
    QTest::newRow("registered again") << false << true << false << false << "";
    QTest::newRow("not again, but untouched") << true << false << false << false << "";
    QTest::newRow("not again, and broken") << true << true << false << false << notRestored;
    QTest::newRow("not again, cannot tell") << true << true << true << false << unknown;
    QTest::newRow("registered again, library aside") << false << true << false << true << notRestored;
  }
  void restoreIsReportedAsItWent() {
    QFETCH(bool, againFails);
    QFETCH(bool, addBreaks);
    QFETCH(bool, checkFails);
    QFETCH(bool, fileStaysAside);
    QFETCH(QString, said);
    TFakeSpreadsheet calc(log_);
    PutEarlierAddin(calc);
    calc.Installed = true;
    calc.Info.Path = calcPath_;
    const int switchOn = FullInstall(true).indexOf("SwitchOn " + workbook_);
    calc.FailAtCall = switchOn;
    calc.SwitchOnFails = againFails;
    calc.FailedAddBreaks = addBreaks;
    calc.CheckFails = checkFails;
    TLoggedFiles files(log_);
    if (fileStaysAside) files.FailAtCall = switchOn + 2;  // after the session's Quit
    TMemoryResources resources;
    const TSetupResult result = TAddinSetup(calc, resources, files, kUserUid).Install();
    QVERIFY(!result.Ok);
    QCOMPARE(result.Message, said.isEmpty() ? QString("cannot register") : "cannot register\n" + said);
    QCOMPARE(log_.contains("IsAddinWorking"), againFails);
    if (!fileStaysAside) QCOMPARE(FileBytes(library_), QByteArray("old library"));
    QCOMPARE(FileBytes(workbook_), QByteArray("old extension"));
  }

  // A file that cannot be written is named as the user knows it, never by the
  // new file written beside it, unless a folder stands at that new file's name.
  void writeFailureNamesTheFile_data() {
    QTest::addColumn<QString>("failing");  // the file whose new file fails
    QTest::addColumn<int>("errnum");       // 0: a folder at its new file's name
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("reason");
    QTest::newRow("library, disk full") << "library" << ENOSPC << "library"
                                        << "ディスクの空き容量が足りません。";
    QTest::newRow("extension, quota") << "workbook" << EDQUOT << "workbook"
                                      << "ディスクの空き容量が足りません。";
    QTest::newRow("library, read-only") << "library" << EROFS << "library"
                                        << "読み取り専用のファイルシステムです。";
    QTest::newRow("a folder at the new library's name") << "library" << 0 << "library.new"
                                                        << "同じ名前のフォルダがあります。";
  }
  void writeFailureNamesTheFile() {
    QFETCH(QString, failing);
    QFETCH(int, errnum);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    TFakeSpreadsheet calc(log_);
    PutEarlierAddin(calc);
    calc.Installed = true;
    calc.Info.Path = calcPath_;
    const QString path = failing == "library" ? library_ : workbook_;
    TLoggedFiles files(log_);
    if (errnum != 0) {
      files.FailAtCall = FullInstall(true).indexOf("Write " + path + ".new");
      files.WriteErrno = errnum;
    } else {
      QVERIFY(QDir().mkpath(path + ".new/inside"));
    }
    TMemoryResources resources;
    const TSetupResult result = TAddinSetup(calc, resources, files, kUserUid).Install();
    QVERIFY(!result.Ok);
    const QString shown = named.endsWith(".new") ? path + ".new" : path;
    QCOMPARE(result.Message, "ファイル " + shown + " を作成できません。\n" + reason);
    QCOMPARE(FileBytes(library_), QByteArray("old library"));
  }

  // Root is refused before the spreadsheet is asked anything or a file written.
  void rootIsRefused() {
    QString error;
    QVERIFY(CheckSetupUser(kUserUid, error));
    QVERIFY(!CheckSetupUser(0, error));
    QCOMPARE(error, QString("このセットアップは root では実行できません。LibreOffice "
                            "Calcを使用するユーザーで実行してください。"));
    TFakeSpreadsheet calc(log_);
    PutEarlierAddin(calc);
    calc.Installed = true;
    calc.Info.Path = calcPath_;
    TMemoryResources resources;
    TLoggedFiles files(log_);
    TAddinSetup addinSetup(calc, resources, files, 0);
    for (const TSetupResult& result : {addinSetup.Install(), addinSetup.Uninstall()}) {
      QVERIFY(!result.Ok && !result.SpreadsheetMissing);
      QCOMPARE(result.Message, error);
    }
    QVERIFY(log_.isEmpty());
    QCOMPARE(FileBytes(library_), QByteArray("old library"));
    QCOMPARE(FileBytes(workbook_), QByteArray("old extension"));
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
    QVERIFY(TAddinSetup(calc, resources, files, kUserUid).Install().Ok);
    QCOMPARE(log_.filter("Rename "), (QStringList{"Rename " + library_ + ".new -> " + library_,
                                                  "Rename " + workbook_ + ".new -> " + workbook_}));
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
    const TSetupResult result = TAddinSetup(calc, resources, files, kUserUid).Uninstall();
    QVERIFY2(result.Ok, qPrintable(result.Message));
    QCOMPARE(log_, ProbeSession() + SwitchSession("SwitchOff") +
                       (QStringList{"Delete " + library_, "Delete " + workbook_, "Delete " + library_ + ".old",
                                    "Delete " + library_ + ".new", "Delete " + workbook_ + ".old",
                                    "Delete " + workbook_ + ".new", "Delete " + record_}));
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
    QTest::newRow("library not deletable")
        << "undeletable"
        << "libTabuloAddin.so を削除できません。\n同じ名前のフォルダがあります。" << 6;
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
    const TSetupResult result = TAddinSetup(calc, resources, files, kUserUid).Uninstall();
    QVERIFY(!result.Ok);
    QCOMPARE(result.SpreadsheetMissing, failure == "missing");
    QVERIFY2(result.Message.contains(message), qPrintable(result.Message));
    const QStringList full = ProbeSession() + SwitchSession("SwitchOff") + QStringList{"Delete " + library_};
    QCOMPARE(log_, full.mid(0, logLength));
    QVERIFY(QFileInfo::exists(library_));
    QCOMPARE(QFileInfo::exists(workbook_), true);  // nothing after the failure is done
  }

  // An uninstall takes what an interrupted install left beside the files, and
  // the folders the installs made once they are empty; a folder that was there
  // before stays, and so does one the record names that holds no add-in file.
  void uninstallRemovesLeftoversAndMadeFolders() {
    QVERIFY(QDir().mkpath(systemDir_));  // there before: it stays
    TFakeSpreadsheet calc(log_);
    calc.Installed = true;
    calc.Info.Path = calcPath_;
    TMemoryResources resources;
    TLoggedFiles files(log_);
    TAddinSetup addinSetup(calc, resources, files, kUserUid);
    for (int round = 0; round < 2; ++round) QVERIFY(addinSetup.Install().Ok);  // the second keeps the record
    QCOMPARE(FileBytes(record_), (dir_ + "/calc\n" + dir_ + "/calc/user\n" + dir_ + "/calc/user/Library\n").toUtf8());
    for (const QString& leftover : {library_ + ".old", workbook_ + ".old", workbook_ + ".new"})
      PutFile(leftover, "left by a killed install");
    QVERIFY(QDir().mkpath(dir_ + "/other"));
    PutFile(record_, FileBytes(record_) + (dir_ + "/other\n/\n").toUtf8());
    QVERIFY(addinSetup.Uninstall().Ok);
    QCOMPARE(FilesBelow(dir_, true), (QStringList{"other", "sys"}));
  }

  // Reasons in the user's words whatever the locale: the common causes by
  // name, the C library's English never.
  void reasonsInJapanese_data() {
    QTest::addColumn<int>("errnum");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << ENOSPC << "ディスクの空き容量が足りません。";
    QTest::newRow("quota") << EDQUOT << "ディスクの空き容量が足りません。";
    QTest::newRow("no permission") << EACCES << "アクセス権がありません。";
    QTest::newRow("not permitted") << EPERM << "アクセス権がありません。";
    QTest::newRow("read-only") << EROFS << "読み取り専用のファイルシステムです。";
    QTest::newRow("missing") << ENOENT << "ファイルまたはフォルダが見つかりません。";
    QTest::newRow("a folder in the way") << EISDIR << "同じ名前のフォルダがあります。";
    QTest::newRow("a file in the folder's way") << ENOTDIR << "フォルダの位置に同じ名前のファイルがあります。";
    QTest::newRow("a name taken") << EEXIST << "同じ名前のファイルまたはフォルダが既にあります。";
  }
  void reasonsInJapanese() {
    QFETCH(int, errnum);
    QFETCH(QString, reason);
    QCOMPARE(ErrorReason(errnum), reason);
  }

  void diskFailuresSayWhy_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("write over a folder") << "write folder"
                                         << "同じ名前のフォルダがあります。";
    QTest::newRow("write into a missing folder") << "write missing"
                                                 << "ファイルまたはフォルダが見つかりません。";
    QTest::newRow("folder below a file") << "folder"
                                         << "フォルダの位置に同じ名前のファイルがあります。";
    QTest::newRow("rename a missing file") << "rename"
                                           << "ファイルまたはフォルダが見つかりません。";
    QTest::newRow("delete a folder") << "delete"
                                     << "同じ名前のフォルダがあります。";
    QTest::newRow("write without permission") << "write locked"
                                              << "アクセス権がありません。";
  }
  void diskFailuresSayWhy() {
    QFETCH(QString, what);
    QFETCH(QString, reason);
    if (what == "write locked" && ::geteuid() == 0) QSKIP("root writes anywhere");
    const QByteArray locale = ::setlocale(LC_ALL, nullptr);
    ::setlocale(LC_ALL, "C.UTF-8");  // strerror's English texts
    const QString folder = dir_ + "/folder", file = dir_ + "/file";
    QVERIFY(QDir().mkpath(folder));
    PutFile(file, "a file");
    TDiskFiles files;
    QString error;
    QStringList made;
    bool ok = true;
    if (what == "write folder") ok = files.WriteFile(folder, "x", error);
    if (what == "write missing") ok = files.WriteFile(dir_ + "/missing/x", "x", error);
    if (what == "write locked") {
      QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
      ok = files.WriteFile(folder + "/x", "x", error);
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (what == "folder") ok = files.MakeFolder(file + "/sub", made, error);
    if (what == "rename") ok = files.RenameFile(dir_ + "/nothing", dir_ + "/x", error);
    if (what == "delete") ok = files.DeleteFileIfExists(folder, error);
    ::setlocale(LC_ALL, locale.constData());
    QVERIFY(!ok);
    QVERIFY2(error.endsWith("\n" + reason), qPrintable(error));
    QCOMPARE(FilesBelow(dir_, true), (QStringList{"file", "folder"}));  // nothing left behind
  }

  // A library that a running spreadsheet has mapped keeps its pages: the new file
  // is another file renamed over the old one, never the old one rewritten.
  void writeReplacesTheFile() {
    const QString path = dir_ + "/lib/libTabuloAddin.so";
    TDiskFiles files;
    QString error;
    QVERIFY(QDir().mkpath(dir_ + "/lib"));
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
