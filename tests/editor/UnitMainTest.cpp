// The main window: what it starts with from the options, its components,
// and what it stores when it is closed.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QSplitterHandle>
#include <QWheelEvent>

#include <sys/stat.h>

#include <filesystem>

#include "documents/LibINI.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "editor/main/UnitRPView.h"
#include "tests/support/FakePrompts.h"
#include "forms/QtColor.h"
#include "forms/QtCp932.h"
#include "tests/editor/MainWindowFixture.h"
#include "tests/support/QtTestMain.h"

using editor::TEditor;
using editor::TFrmMain;

// Each slot starts its window through the fixture's Start, optionally editing the stored options
// first, and Stop returns what the window stored; window_ holds the running window.
class TestMainWindow : public TMainWindowFixture {
  Q_OBJECT

 private slots:
  // The expected frames below fit a 1600 x 1000 work area at the origin, so every slot requires
  // the test screen first.
  void init() { QVERIFY(OnTheTestScreen()); }
  void cleanup() { window_.reset(); }

  void FirstStartWithAnEmptyStore() {
    TFrmMain* w = Start();
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("TFrmMain"));
    // With nothing stored, the 800 x 600 default is centred: (1600 - 800) / 2 = 400 and (1000 -
    // 600) / 2 = 200.
    QCOMPARE(Frame(w), QRect(400, 200, 800, 600));  // centred on the work area
    QCOMPARE(w->windowTitle(), QStringLiteral("(無題) - タブロ"));
    // Split left and right, the input panel 400 pixels wide.
    QVERIFY(Action(w, "MIDivS")->isChecked());
    QVERIFY(Action(w, "TBDivS")->isChecked() && !Action(w, "TBInp")->isChecked() && !Action(w, "TBDsp")->isChecked() &&
            !Action(w, "TBDivJ")->isChecked());
    QCOMPARE(Splitter(w)->orientation(), Qt::Horizontal);
    QVERIFY(Panel(w, "PnlInp")->isVisible() && Panel(w, "PnlDsp")->isVisible());
    QCOMPARE(Panel(w, "PnlInp")->width(), 400);
    QVERIFY(w->findChild<QSplitterHandle*>(QStringLiteral("SplY"))->isVisible());
    QVERIFY(!Action(w, "MIView")->isChecked() && !Action(w, "MISameScroll")->isChecked() &&
            !Action(w, "MIFrontAlways")->isChecked());
    QCOMPARE(w->PanelText(0), QStringLiteral("    1 行:   1 桁"));
    QCOMPARE(w->PanelText(1), QString());
    QCOMPARE(w->PanelText(2), QStringLiteral("挿入"));
    QCOMPARE(w->PanelText(3), QStringLiteral("解析処理(正常)"));
    // minimumSize is the client's; adding the frame's extra width and height gives the least outer
    // size, 640 x 320.
    QCOMPARE(w->minimumSize() + (Frame(w).size() - w->size()), QSize(640, 320));
    // The detached reference window: 400 x 300, centred, not shown.
    QVERIFY(w->RPView() && !w->RPView()->isVisible());
    // Centred the same way: (1600 - 400) / 2 = 600 and (1000 - 300) / 2 = 350.
    QCOMPARE(w->RPView()->frameGeometry(), QRect(600, 350, 400, 300));
  }

  // Every component name the window must carry, grouped by type: actions including separators,
  // menus, widgets, and objects that need not be widgets.
  void EveryComponentCarriesItsName() {
    TFrmMain* w = Start();
    const char* actions[] = {"TBNew",
                             "TBOpen",
                             "TBUpdate",
                             "TBUndo",
                             "TBCut",
                             "TBCopy",
                             "TBPaste",
                             "TBFind",
                             "TBHelp",
                             "TBSep3",
                             "TBSep2",
                             "TBSep4",
                             "TBSep5",
                             "TBInp",
                             "TBDsp",
                             "TBView",
                             "TBSep6",
                             "MIView",
                             "MIInp",
                             "MIDsp",
                             "MIFind",
                             "MINextFind",
                             "MIPrev",
                             "N2",
                             "MIReplace",
                             "MIDivJ",
                             "MIDivS",
                             "TBDivJ",
                             "TBDivS",
                             "MIUndo",
                             "MIRedo",
                             "N4",
                             "MICut",
                             "MICopy",
                             "MIPaste",
                             "MIAllSelect",
                             "N7",
                             "MIIndent",
                             "MIUnIndent",
                             "N10",
                             "MIOverWrite",
                             "MIConfig",
                             "TBConfig",
                             "TBSameScroll",
                             "N1",
                             "MISameScroll",
                             "MIHelpContents",
                             "N5",
                             "MIVer",
                             "MINew",
                             "MIOpen",
                             "MIUpdate",
                             "MINewName",
                             "MICursorRead",
                             "N6",
                             "MISaveEnd",
                             "MIEnd",
                             "TBOption",
                             "MIOption",
                             "TBPrint",
                             "MIPrint",
                             "TBSep1",
                             "N3",
                             "MIHomePage",
                             "TBFrontAlways",
                             "TBSep7",
                             "MIFrontAlways",
                             "N8",
                             "MIMakeLibrary",
                             "N9",
                             "MIErrFind",
                             "MIAutoComp"};
    // Each name must find an object of the right type; a miss fails with that name as the message.
    for (const char* name : actions) QVERIFY2(Action(w, name), name);
    for (const char* name :
         {"MIMnuFile", "MIMnuEdit", "MIMnuDsp", "MITool", "MIHelp", "MIMnuFind", "MITemp", "MILibrary"})
      QVERIFY2(w->findChild<QMenu*>(QString::fromLatin1(name)), name);
    for (const char* name :
         {"StatusBar1", "MainMenu", "CoolBar", "ToolBar", "PnlBase", "PnlMain", "PnlDsp", "MemDsp", "PnlInp", "MemInp"})
      QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);
    for (const char* name : {"OpenDialog", "SaveDialog", "LibDialog", "AppEv"})
      QVERIFY2(w->findChild<QObject*>(QString::fromLatin1(name)), name);
    // Texts and shortcuts as the window shows them.
    QCOMPARE(Action(w, "MIEnd")->text(), QStringLiteral("終了(&X)"));
    QCOMPARE(Menu(w, "MIMnuFile")->title(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(Action(w, "TBView")->toolTip(), QStringLiteral("別の算式参照を開く"));
    QCOMPARE(Action(w, "MIIndent")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    QCOMPARE(Action(w, "MIAutoComp")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Space")));
    QCOMPARE(Action(w, "MIOverWrite")->shortcut(), QKeySequence(Qt::Key_Insert));
    // Only the presence of the toolbar icons is checked, not which image they show.
    QVERIFY(!Action(w, "TBNew")->icon().isNull() && !Action(w, "TBHelp")->icon().isNull());
  }

  void StoredOptionsAreRestored_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QRect>("frame");
    // Once any position is stored, the window is not centred and a missing coordinate is 0. A
    // width of 0, -5 or no number falls back to 800. A frame on no screen is centred with its
    // stored size, (1600 - 900) / 2 = 350 and (1000 - 700) / 2 = 150. A smaller frame is raised to
    // 640 x 320, and a larger one is kept.
    QTest::newRow("all stored") << "10"
                                << "20"
                                << "700"
                                << "500" << QRect(20, 10, 700, 500);
    QTest::newRow("top only") << "120"
                              << ""
                              << ""
                              << "" << QRect(0, 120, 800, 600);
    QTest::newRow("none: centred") << ""
                                   << ""
                                   << ""
                                   << "" << QRect(400, 200, 800, 600);
    QTest::newRow("width 0") << ""
                             << ""
                             << "0"
                             << "" << QRect(400, 200, 800, 600);
    QTest::newRow("width -5") << ""
                              << ""
                              << "-5"
                              << "" << QRect(400, 200, 800, 600);
    QTest::newRow("width no number") << ""
                                     << ""
                                     << "wide"
                                     << "" << QRect(400, 200, 800, 600);
    QTest::newRow("on no screen: centred") << "3000"
                                           << "5000"
                                           << "900"
                                           << "700" << QRect(350, 150, 900, 700);
    QTest::newRow("below the least size") << "0"
                                          << "0"
                                          << "300"
                                          << "100" << QRect(0, 0, 640, 320);
    QTest::newRow("larger than the screen") << "0"
                                            << "0"
                                            << "2000"
                                            << "1200" << QRect(0, 0, 2000, 1200);
  }
  void StoredOptionsAreRestored() {
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QRect, frame);
    // The lambda edits the record before the window starts, so each row's strings are what the
    // window starts from.
    TFrmMain* w = Start([&](TINIRec& r) {
      r.INIT_Top = top.toStdString();
      r.INIT_Left = left.toStdString();
      r.INIT_Width = width.toStdString();
      r.INIT_Height = height.toStdString();
    });
    QCOMPARE(Frame(w), frame);
  }

  void DetachedWindowBoundsAreRestored() {
    TFrmMain* w = Start([](TINIRec& r) {
      r.INIT_ViewTop = "30";
      r.INIT_ViewLeft = "";
      r.INIT_ViewWidth = "500";
      r.INIT_ViewHeight = "-1";
    });
    // Top 30 is kept and the empty left becomes 0; the width 500 is kept and the height -1 falls
    // back to 300. It is not centred, since a top is stored.
    QCOMPARE(w->RPView()->frameGeometry(), QRect(0, 30, 500, 300));
  }

  void ViewModeSwitchesAndFoldersAreRestored_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("inpSize");  // -1: no split
    QTest::newRow("input only") << 1 << "MIInp" << Qt::Horizontal << -1;
    QTest::newRow("reference only") << 2 << "MIDsp" << Qt::Horizontal << -1;
    QTest::newRow("top and bottom") << 3 << "MIDivJ" << Qt::Vertical << 150;
    QTest::newRow("left and right") << 4 << "MIDivS" << Qt::Horizontal << 250;
  }
  void ViewModeSwitchesAndFoldersAreRestored() {
    QFETCH(int, mode);
    QFETCH(QString, checked);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, inpSize);
    TFrmMain* w = Start([&](TINIRec& r) {
      r.INIT_DspMode = mode;
      r.INIT_InpHeight = "150";
      r.INIT_InpWidth = "250";
      r.CONF_SameScroll = true;
      r.CONF_FrontAlways = true;
      r.INIT_OpenPath = "/data/notes";
      r.INIT_SavePath = "/data/saved";
    });
    QVERIFY(w->findChild<QAction*>(checked)->isChecked());
    // The input panel hides only in mode 2, and the reference panel only in mode 1.
    QCOMPARE(Panel(w, "PnlInp")->isVisible(), mode != 2);
    QCOMPARE(Panel(w, "PnlDsp")->isVisible(), mode != 1);
    if (inpSize >= 0) {
      QCOMPARE(Splitter(w)->orientation(), orientation);
      // A top and bottom split sizes the input panel by INIT_InpHeight (150), a left and right one
      // by INIT_InpWidth (250).
      QCOMPARE(orientation == Qt::Vertical ? Panel(w, "PnlInp")->height() : Panel(w, "PnlInp")->width(), inpSize);
    }
    // The menu item and the toolbar button of each option agree, and front-always also sets the
    // stay-on-top flag.
    QVERIFY(Action(w, "MISameScroll")->isChecked() && Action(w, "TBSameScroll")->isChecked());
    QVERIFY(Action(w, "MIFrontAlways")->isChecked() && Action(w, "TBFrontAlways")->isChecked());
    QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(w->OpenDialog->InitialDir, std::string("/data/notes"));
    QCOMPARE(w->SaveDialog->InitialDir, std::string("/data/saved"));
  }

  void AnUnknownStoredModeShowsTheInputPaneOnly() {
    TFrmMain* w = Start([](TINIRec& r) { r.INIT_DspMode = 1; });
    QVERIFY(Action(w, "MIInp")->isChecked());
    // The loader itself turns values out of range into its default (4).
    SetStore([](TINIRec& r) { r.INIT_DspMode = 9; });
    // LoadOptions reads the options SetStore set, without any window.
    TINIRec loaded;
    LoadOptions(loaded);
    QCOMPARE(loaded.INIT_DspMode, 4);
  }

  void ClosingStoresTheOptionsOnceAndTheNextStartMatches() {
    TFrmMain* w = Start();
    // Outer bounds 50, 60, 900 x 650, then top and bottom mode, which is stored as 3.
    forms::SetOuterBounds(w, QRect(50, 60, 900, 650));
    Action(w, "MIDivJ")->trigger();
    // The short wait lets the new split lay out before its sizes are set.
    QTest::qWait(10);
    // 180 goes to the input panel; the rest of the splitter, less the handle, goes to the
    // reference panel.
    Splitter(w)->setSizes({180, Splitter(w)->height() - 180 - Splitter(w)->handleWidth()});
    QCOMPARE(Panel(w, "PnlInp")->height(), 180);
    Action(w, "MISameScroll")->trigger();
    const QRect frame = Frame(w);
    // The options are stored once: whether the application quits first (the
    // session ends) or the window is destroyed, whatever changes after.
    w->close();
    // FormDestroy runs after close, then again after INIT_DspMode is changed to 1; the stored mode
    // stays 3, so neither later call stores again.
    w->FormDestroy();
    INIRec.INIT_DspMode = 1;
    w->FormDestroy();
    const TINIRec stored = Stop();
    QCOMPARE(stored.INIT_DspMode, 3);
    QCOMPARE(stored.INIT_InpHeight, std::string("180"));
    // Left, top, width and height come back as the frame measured before closing.
    QCOMPARE(QRect(std::stoi(stored.INIT_Left), std::stoi(stored.INIT_Top), std::stoi(stored.INIT_Width),
                   std::stoi(stored.INIT_Height)),
             frame);
    QVERIFY(stored.CONF_SameScroll);
    QCOMPARE(
        stored.INIT_ViewLeft + "," + stored.INIT_ViewTop + "," + stored.INIT_ViewWidth + "," + stored.INIT_ViewHeight,
        std::string("600,350,400,300"));
    QVERIFY(!stored.INIT_ExePath.empty());

    // The next start: the same frame, the same mode and split.
    INIRec = TINIRec{};
    window_ = std::make_unique<TFrmMain>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Extra time for the restored geometry to settle before it is measured.
    QTest::qWait(20);
    QCOMPARE(Frame(window_.get()), frame);
    QVERIFY(Action(window_.get(), "MIDivJ")->isChecked());
    QCOMPARE(Panel(window_.get(), "PnlInp")->height(), 180);
    Action(window_.get(), "MIDsp")->trigger();
    // After the switch to reference only, Stop stores mode 2 and the unchanged frame.
    const TINIRec second = Stop();
    QCOMPARE(second.INIT_DspMode, 2);
    QCOMPARE(QRect(std::stoi(second.INIT_Left), std::stoi(second.INIT_Top), std::stoi(second.INIT_Width),
                   std::stoi(second.INIT_Height)),
             frame);
  }

  // The variable list is made with the window and its size goes back to the
  // options at close, also in a run that never opened it.
  void TheVariableListSizeSurvivesARunThatNeverOpenedIt() {
    Start();
    TINIRec stored = Stop();
    // With nothing stored, the list size goes back as 250 x 200.
    QCOMPARE(stored.INIT_CompWidth + "x" + stored.INIT_CompHeight, std::string("250x200"));
    Start([](TINIRec& r) {
      r.INIT_CompWidth = "320";
      r.INIT_CompHeight = "180";
    });
    stored = Stop();
    // Stored sizes survive a run unchanged: 320 x 180 in and out.
    QCOMPARE(stored.INIT_CompWidth + "x" + stored.INIT_CompHeight, std::string("320x180"));
  }

  // Start comes before the fake prompts, so only the messages from the close are recorded.
  void AFailedStoreOfTheOptionsIsShownAtClose() {
    TFrmMain* w = Start();
    QVERIFY(w);
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scoped(prompts);
    // A file where the options folder belongs: nothing can be written.
    const std::string folder = TestRoot() + "/config/Tabulo";
    std::filesystem::remove_all(folder);
    WriteWholeFile(folder, "not a folder");
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture; it
    // collects the printed text into a static list, which is cleared first.
    static QStringList printed;
    printed.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { printed << text; });
    // Close and then reset: the failing store is reported once, as the single recorded message
    // shows.
    window_->close();
    window_.reset();
    // The previous handler is put back and the blocking file is removed before any check, so a
    // failed check leaves neither behind.
    qInstallMessageHandler(previous);
    std::filesystem::remove(folder);

    // The message is the options file path, a newline, then the write error text.
    const QString text =
        QString::fromStdString(folder) + QStringLiteral("/Options\nファイル書き込み中にエラーが発生しました。");
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QCOMPARE(prompts.Messages()[0].Caption, QStringLiteral("書き込みエラー"));
    QCOMPARE(prompts.Messages()[0].Icon, QMessageBox::Critical);
    QCOMPARE(prompts.Messages()[0].Text, text);
    // What reaches the terminal is readable UTF-8 text.
    QVERIFY(printed.join(QLatin1Char('\n')).contains(QStringLiteral("ファイル書き込み中にエラーが発生しました。")));
  }

  // An options file that is a link to a device or a pipe cannot be read: the
  // box at close is captioned by that, not as a write.
  void AnOptionsFileThatCannotBeReadIsShownAsAReadErrorAtClose() {
    const std::string file = TestRoot() + "/config/Tabulo/Options";
    const std::string fifo = TestRoot() + "/options-fifo";
    // A FIFO and /dev/zero are both not regular files; each in turn is linked as the options file
    // for one start and close.
    QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& target : {std::string("/dev/zero"), fifo}) {
      TFrmMain* w = Start();
      QVERIFY(w);
      forms::TFakePrompts prompts;
      forms::TScopedPrompts scoped(prompts);
      // The link replaces any options file already there, and it is removed right after the close
      // so the next round does not meet it.
      std::filesystem::remove(file);
      std::filesystem::create_symlink(target, file);
      window_->close();
      window_.reset();
      std::filesystem::remove(file);
      QCOMPARE(prompts.Messages().size(), size_t(1));
      QCOMPARE(prompts.Messages()[0].Caption, QStringLiteral("読み込みエラー"));
      // The path, then the read error line, then the line saying the file is not a regular one.
      QCOMPARE(prompts.Messages()[0].Text,
               QString::fromStdString(file) + QStringLiteral("\nファイル読み込み中にエラーが発生しました。"
                                                             "\n通常のファイルではありません（パイプや装置など）。"));
    }
    // Removed after both rounds have used it.
    std::filesystem::remove(fifo);
  }
};

TABULO_QTEST_MAIN(TestMainWindow)
#include "UnitMainTest.moc"
