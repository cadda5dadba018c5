// The wizard window with the scripted spreadsheet: steps, buttons, the
// questions and messages, and what the window shows while the work runs.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

#include "tests/support/FakePrompts.h"
#include "forms/LibForm.h"
#include "setup/SetupTexts.h"
#include "setup/UnitMain.h"
#include "setup/WindowFrame.h"
#include "tests/setup/SetupFakes.h"
#include "tests/support/QtTestMain.h"

using namespace setup;

// Drives the setup window through its steps with a fake spreadsheet, in-memory resources, logged
// file operations and scripted prompts. init builds all of them afresh before each test function
// and each data row.
class TestFrmMain : public QObject {
  Q_OBJECT

  QString dir_, library_, workbook_;
  // Shared by calc_ and files_, so spreadsheet calls and file deletions land in one list in the
  // order they happened.
  QStringList log_;
  std::unique_ptr<TFakeSpreadsheet> calc_;
  std::unique_ptr<TMemoryResources> resources_;
  std::unique_ptr<TLoggedFiles> files_;
  // Answers are queued before the action that asks. Messages() records every request in order,
  // question or notice.
  std::unique_ptr<forms::TFakePrompts> prompts_;
  // Built from *prompts_, so init creates it after prompts_. cleanup releases it together with the
  // window.
  std::unique_ptr<forms::TScopedPrompts> scope_;
  std::unique_ptr<TFrmMain> form_;

  // Looks a child up by its object name. qFatal ends the whole run on a missing widget because
  // QVERIFY's bare return cannot leave a function that returns a pointer.
  template <class T = QWidget>
  T* Get(const char* name) {
    T* widget = form_->findChild<T*>(QString::fromLatin1(name));
    if (!widget) qFatal("no widget %s", name);
    return widget;
  }
  QString Text(const char* label) { return Get<QLabel>(label)->text(); }
  // The button must be enabled and visible, as a user would need it to be. A failed check returns
  // from this helper only, and the test function carries on already marked as failed.
  void Click(const char* button) {
    QPushButton* b = Get<QPushButton>(button);
    QVERIFY2(b->isEnabled() && b->isVisible(), button);
    b->click();
  }
  // Concatenates the name of every visible step panel. Two visible panels give "PnlStep1PnlStep2",
  // so comparing with one name also proves the other panels are hidden.
  QString VisibleStep() {
    QString visible;
    for (const char* panel : {"PnlStep1", "PnlStep2", "PnlStep3", "PnlStep4"})
      if (Get(panel)->isVisible()) visible += QString::fromLatin1(panel);
    return visible;
  }
  bool Enabled(const char* button) { return Get<QPushButton>(button)->isEnabled(); }
  // The uid is handed to the window; tests pass 0 to act as root. Waiting for exposure gives the
  // window a native handle, which closeRefusedWhileWorking needs. Assigning form_ destroys any
  // earlier window.
  void NewForm(uid_t effectiveUid) {
    form_ = std::make_unique<TFrmMain>(*calc_, *resources_, *files_, effectiveUid);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  // GrpRdo0 is the choice that enables BtnStep2Ins, as agreementEnablesTheInstallButton shows.
  void GoToStep2Agreed() {
    Click("BtnStep1Next");
    Get<QRadioButton>("GrpRdo0")->click();
  }

 private slots:
  // QtTest calls this before each test function and each data row. The static counter gives each
  // one its own folder: frm1, frm2 and so on.
  void init() {
    static int n = 0;
    dir_ = QString::fromStdString(MakeTestDir("frm" + std::to_string(++n)));
    // Points the library at dir_/sys. The fake spreadsheet's path puts the extension under
    // dir_/calc/Library.
    qputenv("TABULO_SYSTEM_DIR", (dir_ + "/sys").toUtf8());
    library_ = dir_ + "/sys/libTabuloAddin.so";
    workbook_ = dir_ + "/calc/Library/TabuloAddin.oxt";
    log_.clear();
    calc_ = std::make_unique<TFakeSpreadsheet>(log_);
    calc_->Installed = true;
    calc_->Info.Path = dir_ + "/calc";
    resources_ = std::make_unique<TMemoryResources>();
    files_ = std::make_unique<TLoggedFiles>(log_);
    prompts_ = std::make_unique<forms::TFakePrompts>();
    scope_ = std::make_unique<forms::TScopedPrompts>(*prompts_);
    NewForm(kUserUid);
  }
  void cleanup() {
    form_.reset();
    scope_.reset();
  }

  // Equal minimum and maximum sizes mean the window cannot be resized.
  void startsOnTheWelcomeStep() {
    QCOMPARE(VisibleStep(), QString("PnlStep1"));
    QCOMPARE(form_->windowTitle(), QString("タブロLibreOffice Calcアドインのセットアップ"));
    for (const char* ver : {"LblStep1Ver", "LblStep2Ver", "LblStep3Ver", "LblStep4Ver"})
      QCOMPARE(Text(ver), QString("Ver 1.0.4.0"));
    QCOMPARE(Text("Label7"),
             QString("インストールするには、LibreOffice Calc が事前にインストールされている必要があります。"));
    QCOMPARE(form_->minimumSize(), QSize(600, 400));
    QCOMPARE(form_->maximumSize(), QSize(600, 400));
    QVERIFY(forms::IsCloseCommandEnabled(form_.get()));
    QVERIFY(Get<QLabel>("ImgMain")->pixmap().size() == QSize(37, 37));
    QVERIFY(Get<QPlainTextEdit>("MemInfo")->toPlainText().contains("使用許諾契約書"));
  }

  // Moving between the welcome and agreement steps must neither touch the spreadsheet nor raise
  // any prompt, which the empty log and empty messages confirm.
  void agreementEnablesTheInstallButton() {
    Click("BtnStep1Next");
    QCOMPARE(VisibleStep(), QString("PnlStep2"));
    QVERIFY(Get<QRadioButton>("GrpRdo1")->isChecked());
    QVERIFY(!Enabled("BtnStep2Ins"));
    Get<QRadioButton>("GrpRdo0")->click();
    QVERIFY(Enabled("BtnStep2Ins"));
    Get<QRadioButton>("GrpRdo1")->click();
    QVERIFY(!Enabled("BtnStep2Ins"));
    // The choice survives going back and forward again.
    Get<QRadioButton>("GrpRdo0")->click();
    Click("BtnStep2Back");
    QCOMPARE(VisibleStep(), QString("PnlStep1"));
    Click("BtnStep1Next");
    QVERIFY(Get<QRadioButton>("GrpRdo0")->isChecked());
    QVERIFY(Enabled("BtnStep2Ins"));
    QVERIFY(log_.isEmpty());
    QVERIFY(prompts_->Messages().empty());
  }

  // During runs on each fake spreadsheet call. It records the step, the close command, the exit
  // button, the wait cursor and the message shown at that moment, and skips Quit calls. The
  // expected list shows the message switching from the version check to registration after Probe.
  void installShowsItsPhasesAndFinishes() {
    QStringList seen;
    calc_->During = [&](const QString& call) {
      if (call == "Quit") return;
      seen << call.section(' ', 0, 0) + ": " + QString::number(form_->Step()) + " " +
                  (forms::IsCloseCommandEnabled(form_.get()) ? "close" : "no close") + " " +
                  (Enabled("BtnStep3Exit") ? "exit" : "no exit") + " " +
                  (QApplication::overrideCursor() ? "wait " : "") + Text("LibStep3Mess");
    };
    GoToStep2Agreed();
    Click("BtnStep2Ins");
    QCOMPARE(seen,
             (QStringList{
                 "Probe: 3 no close no exit wait インストールされているLibreOffice Calcのバージョンを確認しています。",
                 "OpenBlankDocument: 3 no close no exit wait タブロLibreOffice Calcアドインを登録しています。",
                 "SwitchOn: 3 no close no exit wait タブロLibreOffice Calcアドインを登録しています。",
             }));
    // Every phase ran on step 3. Once the work succeeds, the window moves to step 4, restores the
    // cursor and re-enables Close.
    QCOMPARE(VisibleStep(), QString("PnlStep4"));
    QCOMPARE(Text("LblStep4Title"), QString("タブロLibreOffice Calcアドイン のセットアップ完了"));
    QCOMPARE(Text("LblStep4SubTitle"),
             QString("ご使用のコンピュータにタブロLibreOffice Calcアドインがインストールされました。"));
    QVERIFY(prompts_->Messages().empty());
    QVERIFY(QFileInfo(library_).isFile() && QFileInfo(workbook_).isFile());
    QVERIFY(forms::IsCloseCommandEnabled(form_.get()));
    QVERIFY(!QApplication::overrideCursor());
    Click("BtnStep4Exit");  // closes at once
    QVERIFY(!form_->isVisible());
    QVERIFY(prompts_->Messages().empty());
  }

  // The frame offers neither maximise nor minimise at any step, and no Close
  // while the add-in is installed or removed: the window's flags, and the
  // hints the window manager gets for its frame, which Qt's own would open up
  // to every function once Close is gone.
  void frameFunctions() {
    // Reduces the window flags to three words. "default buttons" appears only when
    // CustomizeWindowHint is unset.
    QStringList seen;
    const auto note = [&](const QString& when) {
      const Qt::WindowFlags flags = form_->windowFlags();
      seen << when + ": " + (flags & Qt::WindowCloseButtonHint ? "close" : "no close") +
                  (flags & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint) ? " size buttons" : "") +
                  (flags & Qt::CustomizeWindowHint ? "" : " default buttons");
    };
    // A note is taken during Probe, while work runs, on the step where it started.
    calc_->During = [&](const QString& call) {
      if (call == "Probe") note(QString::number(form_->Step()));
    };
    // The Yes answers the uninstall question, so the first note comes from uninstalling on step 1
    // and the second from installing on step 3.
    prompts_->QueueMessage(QMessageBox::Yes);
    note("1");
    Click("BtnStep1UnInst");
    GoToStep2Agreed();
    note("2");
    Click("BtnStep2Ins");
    note("4");
    QCOMPARE(seen, (QStringList{"1: close", "1: no close", "2: close", "3: no close", "4: close"}));

    // The frame hints with Close allowed and without it.
    const TFrameHints open = FrameHints(true), closed = FrameHints(false);
    for (const TFrameHints& hints : {open, closed}) {
      QCOMPARE(hints.Flags, kHintFunctions | kHintDecorations);  // both are read as given
      QCOMPARE(hints.Functions & (kFunctionResize | kFunctionMinimize | kFunctionMaximize), 0u);
      QCOMPARE(hints.Decorations & (kDecorationResize | kDecorationMinimize | kDecorationMaximize), 0u);
      QVERIFY(hints.Functions & kFunctionMove);
      QVERIFY(hints.Decorations & kDecorationMenu);
    }
    QVERIFY(open.Functions & kFunctionClose);
    QVERIFY(!(closed.Functions & kFunctionClose));
  }

  // With no spreadsheet found, the install stops after Probe and Quit and creates neither dir_/sys
  // nor dir_/calc.
  void installWithTheSpreadsheetMissing() {
    calc_->Installed = false;
    GoToStep2Agreed();
    Click("BtnStep2Ins");
    QCOMPARE(VisibleStep(), QString("PnlStep4"));
    QCOMPARE(Text("LblStep4Title"), QString("インストールを完了できませんでした。"));
    QCOMPARE(Text("LblStep4SubTitle"), QString("LibreOffice Calcをインストールしてください。"));
    QCOMPARE(prompts_->Messages().size(), size_t(1));
    const forms::TMessageRequest& message = prompts_->Messages()[0];
    QCOMPARE(message.Text, QString("LibreOffice Calcが見つかりません。"));
    QCOMPARE(message.Caption, SetupTitle());
    QCOMPARE(message.Icon, QMessageBox::Critical);
    QCOMPARE(log_, (QStringList{"Probe", "Quit"}));
    QVERIFY(!QFileInfo::exists(dir_ + "/sys") && !QFileInfo::exists(dir_ + "/calc"));
  }

  // A failed install says so on the last step, with the reason, and leaves no
  // file of its own behind.
  void installFailures_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder blocked") << "blocked"
                                    << "フォルダ {dir}/calc/Library を作成できません。\n"
                                       "フォルダの位置に同じ名前のファイルがあります。";
    QTest::newRow("registration") << "on"
                                  << "cannot register";
    QTest::newRow("root") << "root"
                          << "このセットアップは root では実行できません。LibreOffice "
                             "Calcを使用するユーザーで実行してください。";
  }
  void installFailures() {
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    reason.replace("{dir}", dir_);
    if (failure == "blocked") {
      QVERIFY(QDir().mkpath(dir_ + "/calc"));
      // Run inside a row, after init, so the file is created in that row's own folder.
      PutFile(dir_ + "/calc/Library", "a file where the folder should be");
    }
    calc_->SwitchOnFails = failure == "on";
    if (failure == "root") NewForm(0);
    GoToStep2Agreed();
    Click("BtnStep2Ins");
    QCOMPARE(VisibleStep(), QString("PnlStep4"));
    QCOMPARE(Text("LblStep4Title"), QString("インストールを完了できませんでした。"));
    QCOMPARE(Text("LblStep4SubTitle"), QString("タブロLibreOffice Calcアドインはインストールされませんでした。"));
    // The last step shows the reason, a blank line, then how to finish. The single message box
    // shows the reason alone.
    QCOMPARE(Text("LibStep4Mess"), reason + "\n\nセットアップを終了するには「終了」ボタンをクリックしてください。");
    QCOMPARE(prompts_->Messages().size(), size_t(1));
    QCOMPARE(prompts_->Messages()[0].Text, reason);
    QCOMPARE(prompts_->Messages()[0].Icon, QMessageBox::Critical);
    // Neither the targets nor their .new files may exist, whatever the failure.
    QVERIFY(!QFileInfo::exists(library_) && !QFileInfo::exists(library_ + ".new"));
    QVERIFY(!QFileInfo::exists(workbook_) && !QFileInfo::exists(workbook_ + ".new"));
    QCOMPARE(calc_->Registered, QByteArray());
    // Under root the refusal comes before any spreadsheet call.
    if (failure == "root") QVERIFY(log_.isEmpty());
  }

  // However it is asked for while the add-in is installed or removed (the window
  // manager's close button, a close queued, a close event sent), the window stays.
  void closeRefusedWhileWorking_data() {
    QTest::addColumn<bool>("install");
    QTest::newRow("install") << true;
    QTest::newRow("uninstall") << false;
  }
  // During Probe, a close is requested three ways. Only sendEvent is delivered at once, so
  // accepted gets exactly one entry, and it must be a refusal.
  void closeRefusedWhileWorking() {
    QFETCH(bool, install);
    QList<bool> accepted;
    calc_->During = [&](const QString& call) {
      if (call != "Probe") return;
      QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(form_->windowHandle());
      QMetaObject::invokeMethod(form_.get(), "close", Qt::QueuedConnection);
      QCloseEvent event;
      QApplication::sendEvent(form_.get(), &event);
      accepted << event.isAccepted();
    };
    if (install) {
      GoToStep2Agreed();
      Click("BtnStep2Ins");
    } else {
      prompts_->QueueMessage(QMessageBox::Yes);
      Click("BtnStep1UnInst");
    }
    // Delivers any close still pending. The window must still be showing afterwards.
    QCoreApplication::processEvents();
    QCOMPARE(accepted, QList<bool>{false});
    QVERIFY(form_->isVisible());
    // Install ends on step 4, while uninstall goes back to step 1.
    QCOMPARE(form_->Step(), install ? 4 : 1);
    Click(install ? "BtnStep4Exit" : "BtnStep1Exit");  // closes at once afterwards
    QVERIFY(!form_->isVisible());
  }

  // Answering No to the confirmation ends the uninstall before the spreadsheet is probed. The
  // question defaults to No.
  void uninstallAnsweredNo() {
    prompts_->QueueMessage(QMessageBox::No);
    Click("BtnStep1UnInst");
    QCOMPARE(prompts_->Messages().size(), size_t(1));
    const forms::TMessageRequest& question = prompts_->Messages()[0];
    QCOMPARE(question.Text, QString("タブロLibreOffice Calcアドインの削除を行います。\nよろしいですか？"));
    QCOMPARE(question.Caption, QString("確認"));
    QCOMPARE(question.Icon, QMessageBox::Question);
    QCOMPARE(question.Buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.DefaultButton, QMessageBox::No);
    QVERIFY(log_.isEmpty());  // the spreadsheet was not even probed
  }

  // Each button and the close command is recorded as 0 or 1 during Probe. All four must read 0
  // while the uninstall runs.
  void uninstallWithTheFilesAlreadyGone() {
    QStringList seen;
    calc_->During = [&](const QString& call) {
      if (call != "Probe") return;
      for (const char* button : {"BtnStep1Next", "BtnStep1UnInst", "BtnStep1Exit"})
        seen << QString::number(Enabled(button));
      seen << QString::number(forms::IsCloseCommandEnabled(form_.get()));
    };
    prompts_->QueueMessage(QMessageBox::Yes);
    Click("BtnStep1UnInst");
    QCOMPARE(seen, (QStringList{"0", "0", "0", "0"}));
    // The uninstall probes and quits, opens a document to switch the add-in off and quits again.
    // Only then does it delete both files, the .old and .new leftovers and the folders file, even
    // though none of them exist.
    QCOMPARE(log_, (QStringList{"Probe", "Quit", "OpenBlankDocument", "SwitchOff", "Quit", "Delete " + library_,
                                "Delete " + workbook_, "Delete " + library_ + ".old", "Delete " + library_ + ".new",
                                "Delete " + workbook_ + ".old", "Delete " + workbook_ + ".new",
                                "Delete " + dir_ + "/calc/Library/TabuloAddin.folders"}));
    // Index 0 is the confirmation and index 1 the completion notice.
    QCOMPARE(prompts_->Messages().size(), size_t(2));
    const forms::TMessageRequest& done = prompts_->Messages()[1];
    QCOMPARE(done.Text, QString("タブロLibreOffice Calcアドインの削除が完了しました。"));
    QCOMPARE(done.Caption, QString("情報"));
    QCOMPARE(done.Icon, QMessageBox::Information);
    QCOMPARE(VisibleStep(), QString("PnlStep1"));
    QVERIFY(Enabled("BtnStep1Next") && Enabled("BtnStep1UnInst") && Enabled("BtnStep1Exit"));
    QVERIFY(forms::IsCloseCommandEnabled(form_.get()));
  }

  // In the root row no spreadsheet call is expected. In the other row only Probe and Quit are
  // expected.
  void uninstallFailures_data() {
    QTest::addColumn<bool>("root");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("spreadsheet missing") << false << "LibreOffice Calcが見つかりません。"
                                         << QStringList{"Probe", "Quit"};
    QTest::newRow("root") << true
                          << "このセットアップは root では実行できません。LibreOffice "
                             "Calcを使用するユーザーで実行してください。"
                          << QStringList();
  }
  void uninstallFailures() {
    QFETCH(bool, root);
    QFETCH(QString, message);
    QFETCH(QStringList, calls);
    // In the root row the spreadsheet stays installed, so the refusal comes from uid 0 alone.
    calc_->Installed = root;
    if (root) NewForm(0);
    prompts_->QueueMessage(QMessageBox::Yes);
    Click("BtnStep1UnInst");
    QCOMPARE(log_, calls);
    QCOMPARE(prompts_->Messages().size(), size_t(2));
    QCOMPARE(prompts_->Messages()[1].Text, message);
    QCOMPARE(prompts_->Messages()[1].Icon, QMessageBox::Critical);
    QCOMPARE(VisibleStep(), QString("PnlStep1"));
    QVERIFY(Enabled("BtnStep1Next") && forms::IsCloseCommandEnabled(form_.get()));
  }

  // BtnStep2Exit asks before closing. No keeps the window, and a queued Yes lets close() return
  // true.
  void closingAsksOnlyOnTheAgreementStep() {
    Click("BtnStep1Next");
    prompts_->QueueMessage(QMessageBox::No);
    Click("BtnStep2Exit");
    QVERIFY(form_->isVisible());
    QCOMPARE(prompts_->Messages().size(), size_t(1));
    const forms::TMessageRequest& question = prompts_->Messages()[0];
    QCOMPARE(question.Caption, QString("セットアップ終了"));
    QVERIFY(question.Text.startsWith("セットアップ作業は完了していません。"));
    QVERIFY(question.Text.endsWith("\nセットアップを終了しますか？"));
    QCOMPARE(question.DefaultButton, QMessageBox::No);
    prompts_->QueueMessage(QMessageBox::Yes);
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());

    // Calling init directly replaces the fakes and the window in the same test function.
    init();  // a new window: on step 1 it closes without asking
    Click("BtnStep1Exit");
    QVERIFY(!form_->isVisible());
    QVERIFY(prompts_->Messages().empty());
  }
};

TABULO_QTEST_MAIN(TestFrmMain)
#include "FrmMainTest.moc"
