// The main window itself, offscreen on one 1600 x 1000 screen: what it starts
// with from the options, what it stores when closed, the view commands,
// synchronised scrolling, the wheel, the status panels, the menu and tool
// states, row painting and always-in-front.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>
#include <QWheelEvent>

#include <filesystem>
#include <functional>
#include <memory>

#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "documents/LibINI.h"
#include "editor/TEditor.h"
#include "editor/UnitMain.h"
#include "editor/UnitRPView.h"
#include "forms/QtColor.h"
#include "forms/QtCp932.h"

using editor::TEditor;
using editor::TFrmMain;

namespace {

// A note of `lines` lines "n = vn".
std::string Note(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += std::to_string(i) + " = v" + std::to_string(i) + "\r\n";
  return text;
}

QAction* Action(TFrmMain* w, const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<TFrmMain> window_;

  // The options store as a first start finds it: empty, or with the values
  // `fill` puts in.
  static void SetStore(const std::function<void(TINIRec&)>& fill) {
    std::error_code ec;
    std::filesystem::remove_all(TestRoot() + "/config/Tabulo", ec);
    if (!fill) return;
    TINIRec rec;
    LoadOptions(rec);
    fill(rec);
    std::string error;
    QVERIFY2(SaveOptions(rec, error), error.c_str());
  }

  TFrmMain* Start(const std::function<void(TINIRec&)>& fill = {}) {
    window_.reset();
    SetStore(fill);
    INIRec = TINIRec{};
    window_ = std::make_unique<TFrmMain>();
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowExposed(window_.get())) return nullptr;
    QTest::qWait(20);  // the idle pass and the queued split
    return window_.get();
  }

  // Closes and destroys the window, which stores the options; returns them.
  TINIRec Stop() {
    window_->close();
    window_.reset();
    TINIRec stored;
    LoadOptions(stored);
    return stored;
  }

  static QRect Frame(TFrmMain* w) { return w->frameGeometry(); }

 private slots:
  void init() { QVERIFY(QGuiApplication::primaryScreen()->availableGeometry() == QRect(0, 0, 1600, 1000)); }
  void cleanup() { window_.reset(); }

  void FirstStartWithAnEmptyStore() {
    TFrmMain* w = Start();
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("TFrmMain"));
    QCOMPARE(Frame(w), QRect(400, 200, 800, 600));  // centred on the work area
    QCOMPARE(w->windowTitle(), QStringLiteral("(無題) - タブロ"));
    // Split left and right, the input panel 400 pixels wide.
    QVERIFY(w->MIDivS->isChecked());
    QVERIFY(w->TBDivS->isChecked() && !w->TBInp->isChecked() && !w->TBDsp->isChecked() && !w->TBDivJ->isChecked());
    QCOMPARE(w->PnlMain->orientation(), Qt::Horizontal);
    QVERIFY(w->PnlInp->isVisible() && w->PnlDsp->isVisible());
    QCOMPARE(w->PnlInp->width(), 400);
    QVERIFY(w->findChild<QSplitterHandle*>(QStringLiteral("SplY"))->isVisible());
    QVERIFY(!w->MIView->isChecked() && !w->MISameScroll->isChecked() && !w->MIFrontAlways->isChecked());
    QCOMPARE(w->PanelText(0), QStringLiteral("    1 行:   1 桁"));
    QCOMPARE(w->PanelText(1), QString());
    QCOMPARE(w->PanelText(2), QStringLiteral("挿入"));
    QCOMPARE(w->PanelText(3), QStringLiteral("解析処理(正常)"));
    QCOMPARE(w->minimumSize() + (Frame(w).size() - w->size()), QSize(640, 320));
    // The detached reference window: 400 x 300, centred, not shown.
    QVERIFY(w->RPView() && !w->RPView()->isVisible());
    QCOMPARE(w->RPView()->frameGeometry(), QRect(600, 350, 400, 300));
  }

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
    QCOMPARE(w->MIEnd->text(), QStringLiteral("終了(&X)"));
    QCOMPARE(w->MIMnuFile->title(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(w->TBView->toolTip(), QStringLiteral("別の算式参照を開く"));
    QCOMPARE(w->MIIndent->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    QCOMPARE(w->MIAutoComp->shortcut(), QKeySequence(QStringLiteral("Ctrl+Space")));
    QCOMPARE(w->MIOverWrite->shortcut(), QKeySequence(Qt::Key_Insert));
    QVERIFY(!w->TBNew->icon().isNull() && !w->TBHelp->icon().isNull());
  }

  void StoredOptionsAreRestored_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QRect>("frame");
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
    QCOMPARE(w->PnlInp->isVisible(), mode != 2);
    QCOMPARE(w->PnlDsp->isVisible(), mode != 1);
    if (inpSize >= 0) {
      QCOMPARE(w->PnlMain->orientation(), orientation);
      QCOMPARE(orientation == Qt::Vertical ? w->PnlInp->height() : w->PnlInp->width(), inpSize);
    }
    QVERIFY(w->MISameScroll->isChecked() && w->TBSameScroll->isChecked());
    QVERIFY(w->MIFrontAlways->isChecked() && w->TBFrontAlways->isChecked());
    QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(w->OpenDialog->InitialDir, std::string("/data/notes"));
    QCOMPARE(w->SaveDialog->InitialDir, std::string("/data/saved"));
  }

  void AnUnknownStoredModeShowsTheInputPaneOnly() {
    TFrmMain* w = Start([](TINIRec& r) { r.INIT_DspMode = 1; });
    QVERIFY(w->MIInp->isChecked());
    // The loader itself turns values out of range into its default (4).
    SetStore([](TINIRec& r) { r.INIT_DspMode = 9; });
    TINIRec loaded;
    LoadOptions(loaded);
    QCOMPARE(loaded.INIT_DspMode, 4);
  }

  void ClosingStoresTheOptionsOnceAndTheNextStartMatches() {
    TFrmMain* w = Start();
    forms::SetOuterBounds(w, QRect(50, 60, 900, 650));
    w->MIDivJ->trigger();
    QTest::qWait(10);
    w->PnlMain->setSizes({180, w->PnlMain->height() - 180 - w->PnlMain->handleWidth()});
    QCOMPARE(w->PnlInp->height(), 180);
    w->MISameScroll->trigger();
    const QRect frame = Frame(w);
    // The options are stored once: whether the application quits first (the
    // session ends) or the window is destroyed, whatever changes after.
    w->close();
    w->FormDestroy();
    INIRec.INIT_DspMode = 1;
    w->FormDestroy();
    const TINIRec stored = Stop();
    QCOMPARE(stored.INIT_DspMode, 3);
    QCOMPARE(stored.INIT_InpHeight, std::string("180"));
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
    QTest::qWait(20);
    QCOMPARE(Frame(window_.get()), frame);
    QVERIFY(window_->MIDivJ->isChecked());
    QCOMPARE(window_->PnlInp->height(), 180);
    window_->MIDsp->trigger();
    const TINIRec second = Stop();
    QCOMPARE(second.INIT_DspMode, 2);
    QCOMPARE(QRect(std::stoi(second.INIT_Left), std::stoi(second.INIT_Top), std::stoi(second.INIT_Width),
                   std::stoi(second.INIT_Height)),
             frame);
  }

  void ViewCommands() {
    TFrmMain* w = Start();
    struct Step {
      const char* command;
      const char* pressed;
      bool inpVisible, dspVisible;
      TEditor* focus;
    };
    const Step steps[] = {
        {"MIInp", "TBInp", true, false, w->MemInp},  {"TBDsp", "TBDsp", false, true, w->MemDsp},
        {"MIDivJ", "TBDivJ", true, true, w->MemInp}, {"TBDivS", "TBDivS", true, true, w->MemInp},
        {"TBInp", "TBInp", true, false, w->MemInp},
    };
    for (const Step& s : steps) {
      Action(w, s.command)->trigger();
      QTest::qWait(5);
      QCOMPARE(w->PnlInp->isVisible(), s.inpVisible);
      QCOMPARE(w->PnlDsp->isVisible(), s.dspVisible);
      for (const char* button : {"TBInp", "TBDsp", "TBDivJ", "TBDivS"})
        QCOMPARE(Action(w, button)->isChecked(), qstrcmp(button, s.pressed) == 0);
      QVERIFY2(s.focus->hasFocus(), s.command);
    }
    // Each split command starts again from the half split, however the
    // splitter was dragged.
    for (int round = 0; round < 2; ++round) {
      w->MIDivJ->trigger();
      QTest::qWait(5);
      QCOMPARE(w->PnlMain->orientation(), Qt::Vertical);
      QCOMPARE(w->PnlInp->height(), w->PnlMain->height() / 2);
      QVERIFY(w->findChild<QSplitterHandle*>(QStringLiteral("SplX"))->isVisible());
      w->PnlMain->setSizes({60, w->PnlMain->height() - 60 - w->PnlMain->handleWidth()});
    }
    w->MIDivS->trigger();
    QTest::qWait(5);
    QCOMPARE(w->PnlInp->width(), w->PnlMain->width() / 2);
  }

  void TypingEvaluatesTheNote() {
    TFrmMain* w = Start();
    w->MemInp->setFocus();
    QTest::keyClicks(w->MemInp, "2 * 3 = a");
    QCOMPARE(w->MemDsp->Text(), std::string("2 * 3 = 6\r\n"));
    QCOMPARE(w->PanelText(3), QStringLiteral("解析処理(正常)"));
    QCOMPARE(w->PanelText(1), QStringLiteral("変更あり"));
    QCOMPARE(w->PanelText(0), QStringLiteral("    1 行:  10 桁"));
    QCOMPARE(w->MemDsp->SelStart(), 0);
  }

  void StatusPanelsAfterAnErrorInLine5() {
    TFrmMain* w = Start();
    w->MemInp->SetText("1 = a\r\n2 = b\r\n3 = c\r\n4 = d\r\nx + 1 = e\r\n");
    QCOMPARE(w->PanelText(3), QStringLiteral("変数未定義(5行目)"));
    // The reference pane still shows what could be built.
    QCOMPARE(w->MemDsp->Text(), std::string("1 = a\r\n2 = b\r\n3 = c\r\n4 = d\r\n0 + 1 = 0\r\n"));
    w->MemInp->SetText("1 = a\r\n");
    QCOMPARE(w->PanelText(3), QStringLiteral("解析処理(正常)"));
  }

  void OverwriteAndCaretPanels() {
    TFrmMain* w = Start();
    w->MemInp->SetOverWrite(true);
    w->ShowOverWriteStatus();
    QCOMPARE(w->PanelText(2), QStringLiteral("上書き"));
    w->MemInp->SetOverWrite(false);
    w->ShowOverWriteStatus();
    QCOMPARE(w->PanelText(2), QStringLiteral("挿入"));
    // A line of 100 cells wrapped at 80; the caret at cell 90 of it.
    w->MemInp->SetWordWrap(true);
    w->MemInp->SetText(std::string(100, 'a') + "\r\nb\r\n");
    w->MemInp->SetSelStart(90);
    QCOMPARE(w->PanelText(0), QStringLiteral("    2 行:  11 桁"));
    INIRec.CONF_InpModeLeftBar = true;
    w->ShowCaretStatus();
    QCOMPARE(w->PanelText(0), QStringLiteral("    1 行:  91 桁"));
    w->MemInp->SetSelStart(103);  // "b" on the next line
    QCOMPARE(w->PanelText(0), QStringLiteral("    2 行:   2 桁"));
  }

  void SynchronisedScrolling() {
    TFrmMain* w = Start();
    w->MIDivS->trigger();
    w->MemInp->SetText(Note(300));
    QVERIFY(!INIRec.CONF_SameScroll);
    w->MemInp->SetTopRow(40);
    QCOMPARE(w->MemDsp->TopRow(), 0);  // off: each pane on its own

    // Switched on while the panes differ: the reference pane joins the input pane.
    w->MISameScroll->trigger();
    QVERIFY(INIRec.CONF_SameScroll && w->MISameScroll->isChecked() && w->TBSameScroll->isChecked());
    QCOMPARE(w->MemDsp->TopRow(), 40);
    w->MemInp->SetTopRow(120);
    QCOMPARE(w->MemDsp->TopRow(), 120);
    w->MemDsp->SetTopRow(75);
    QCOMPARE(w->MemInp->TopRow(), 75);

    // Typing re-evaluates the note: neither pane moves.
    w->MemInp->SetSelStart(static_cast<int>(Note(80).size()));
    w->MemInp->SetTopRow(75);
    QTest::keyClicks(w->MemInp, "1");
    QCOMPARE(w->MemInp->TopRow(), 75);
    QCOMPARE(w->MemDsp->TopRow(), 75);
    QCOMPARE(w->MemDsp->SelStart(), 0);

    w->TBSameScroll->trigger();
    QVERIFY(!INIRec.CONF_SameScroll && !w->MISameScroll->isChecked());
    w->MemInp->SetTopRow(10);
    QCOMPARE(w->MemDsp->TopRow(), 75);
  }

  void WheelSteps_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("moved");  // rows; 999 stands for one page
    QTest::newRow("3 rows down") << 3 << -120 << 3;
    QTest::newRow("3 rows, three notches at once") << 3 << -360 << 3;
    QTest::newRow("3 rows up") << 3 << 120 << -3;
    QTest::newRow("one page down") << 0 << -120 << 999;
    QTest::newRow("one page up") << 0 << 120 << -999;
    QTest::newRow("15 rows down") << 15 << -120 << 15;
  }
  void WheelSteps() {
    QFETCH(int, rows);
    QFETCH(int, delta);
    QFETCH(int, moved);
    TFrmMain* w = Start();
    w->MemInp->SetText(Note(400));
    w->MISameScroll->trigger();
    w->MemInp->SetTopRow(100);
    INIRec.CONF_Wheel = rows;
    const int page = w->MemInp->VisibleRows();
    for (TEditor* pane : {w->MemInp, w->MemDsp}) {
      pane->SetTopRow(100);
      const QPoint at = pane->viewport()->rect().center();
      QWheelEvent wheel(at, pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(pane->viewport(), &wheel);
      const int expected = 100 + (moved == 999 ? page : moved == -999 ? -page : moved);
      QCOMPARE(pane->TopRow(), expected);
      // Synchronised scrolling follows the wheel.
      QCOMPARE(w->MemInp->TopRow(), expected);
      QCOMPARE(w->MemDsp->TopRow(), expected);
    }
    // A horizontal wheel is the pane's own.
    QWheelEvent sideways(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    const int top = w->MemInp->TopRow();
    QApplication::sendEvent(w->MemInp->viewport(), &sideways);
    QCOMPARE(w->MemInp->TopRow(), top);
  }

  void MenuAndToolStates() {
    TFrmMain* w = Start();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The reference pane focused, nothing selected.
    w->MemInp->SetText("1 = a\r\n");
    w->MemDsp->setFocus();
    QTRY_VERIFY(w->MemDsp->hasFocus());
    emit w->MIMnuEdit->aboutToShow();
    for (QAction* off : {w->MIUndo, w->MIRedo, w->MICut, w->MICopy, w->MIPaste, w->MIIndent, w->MIUnIndent,
                         w->MIReplace, w->MIErrFind, w->MIAutoComp, w->MIOverWrite})
      QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
    for (QAction* on : {w->MIAllSelect, w->MIFind, w->MINextFind, w->MIPrev}) QVERIFY(on->isEnabled());
    for (QAction* off : {w->TBUndo, w->TBCut, w->TBPaste}) QVERIFY(!off->isEnabled());
    QVERIFY(w->TBCopy->isEnabled() && w->TBFind->isEnabled());
    w->MemDsp->SelectAll();
    emit w->MIMnuFind->aboutToShow();
    QVERIFY(w->MICopy->isEnabled());

    // The input pane focused, with something to undo and a selection.
    w->MemInp->setFocus();
    QTRY_VERIFY(w->MemInp->hasFocus());
    QTest::keyClicks(w->MemInp, "x");
    w->MemInp->SelectAll();
    emit w->MIMnuDsp->aboutToShow();
    for (QAction* on : {w->MIUndo, w->MICut, w->MICopy, w->MIIndent, w->MIUnIndent, w->MIReplace, w->MIOverWrite})
      QVERIFY2(on->isEnabled(), qPrintable(on->objectName()));
    QVERIFY(!w->MIRedo->isEnabled());
    for (QAction* on : {w->TBUndo, w->TBCut, w->TBCopy, w->TBPaste, w->TBFind}) QVERIFY(on->isEnabled());
  }

  void SelectedRowsShowTheSelectionToOneCellPastTheText() {
    TFrmMain* w = Start();
    w->MIInp->trigger();
    w->MemInp->SetText("0123456789\r\nabc\r\n");
    w->MemInp->SetSelStart(0);
    w->MemInp->SetSelLength(12);  // the row and its line break
    editor::TEditorDrawLineArgs row0;
    auto original = w->MemInp->OnDrawLine;
    w->MemInp->OnDrawLine = [&](TEditor* pane, QPainter& p, const editor::TEditorDrawLineArgs& a) {
      if (a.Row == 0) row0 = a;
      original(pane, p, a);
    };
    const QImage image = w->MemInp->viewport()->grab().toImage();
    QVERIFY(row0.Selected);
    const int c = w->MemInp->ColWidth();
    const int y = row0.Y + row0.Rect.height() / 2;
    const QColor selection = forms::ColorToQColor(clNavy);
    auto navyIn = [&](int from, int to) {
      int count = 0;
      for (int x = from; x < to; ++x) count += QColor(image.pixel(x, row0.Y + 1)) == selection;
      return count;
    };
    QVERIFY(navyIn(row0.X, row0.X + 10 * c) > 8 * c);       // the text
    QVERIFY(navyIn(row0.X + 10 * c, row0.X + 11 * c) > 0);  // the line end's cell
    // The rest of the row is the pane's background.
    for (int x = row0.X + 11 * c; x < w->MemInp->viewport()->width(); ++x)
      QCOMPARE(QColor(image.pixel(x, y)), w->MemInp->Color());
  }

  void AlwaysInFront() {
    TFrmMain* w = Start();
    TEditor* pane = w->MemInp;
    w->MemInp->SetText("1 = a\r\n");
    w->MIFrontAlways->trigger();
    QVERIFY(INIRec.CONF_FrontAlways && w->MIFrontAlways->isChecked() && w->TBFrontAlways->isChecked());
    QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w->isVisible());
    QCOMPARE(w->MemInp, pane);
    QCOMPARE(w->MemInp->Text(), std::string("1 = a\r\n"));
    w->TBFrontAlways->trigger();
    QVERIFY(!INIRec.CONF_FrontAlways && !w->MIFrontAlways->isChecked());
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w->isVisible());
  }

  void DetachedReferenceWindow() {
    TFrmMain* w = Start();
    editor::TFrmRPView* view = w->RPView();
    TEditor* memView = view->MemView();
    w->MemInp->SetText(Note(200));
    QCOMPARE(memView->Text(), std::string());  // hidden: not refreshed
    w->MIView->trigger();
    QVERIFY(w->MIView->isChecked() && w->TBView->isChecked() && view->isVisible());
    QCOMPARE(memView->Text(), w->MemDsp->Text());
    w->MemInp->SetText("2 * 3 = a\r\n");
    QCOMPARE(memView->Text(), std::string("2 * 3 = 6\r\n"));

    // Scrolled with the main panes while shown.
    w->MemInp->SetText(Note(200));
    w->MISameScroll->trigger();
    w->MemInp->SetTopRow(60);
    QCOMPARE(memView->TopRow(), 60);
    memView->SetTopRow(90);
    QCOMPARE(w->MemInp->TopRow(), 90);
    QCOMPARE(w->MemDsp->TopRow(), 90);

    // Its close box only hides it and releases the switch.
    view->close();
    QVERIFY(!view->isVisible() && !w->MIView->isChecked() && !w->TBView->isChecked());
    w->MemInp->SetText("1 = a\r\n");
    QVERIFY(memView->Text() != w->MemDsp->Text());  // hidden again: left as it was
    // Shown again: brought up to date first.
    w->TBView->trigger();
    QVERIFY(view->isVisible());
    QCOMPARE(memView->Text(), std::string("1 = a\r\n"));
    w->MIView->trigger();
    QVERIFY(!view->isVisible());
  }

  void HandOverTakesOneRequestPerIdlePass() {
    TFrmMain* w = Start();
    QSignalSpy taken(w, &TFrmMain::HandOverTaken);
    w->WMCopyData("/a.kqd");
    w->WMCopyData("/b.kqd");  // no idle pass between them: dropped
    QCOMPARE(taken.count(), 1);
    QCOMPARE(taken.at(0).at(0).toString(), QStringLiteral("/a.kqd"));
    QTest::qWait(5);
    w->WMCopyData("/c.kqd");
    QCOMPARE(taken.count(), 2);
  }

  void AltFThenXEndsTheProgram() {
    TFrmMain* w = Start();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->MemInp->setFocus();
    QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(w->MIMnuFile->isVisible());
    QTest::keyClick(w->MIMnuFile, Qt::Key_X);
    QTRY_VERIFY(!w->isVisible());
  }
};

TABULO_QTEST_MAIN(TestMainWindow)
#include "UnitMainTest.moc"
