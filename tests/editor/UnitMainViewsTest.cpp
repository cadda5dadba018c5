// The main window at work: view commands, recalculation and the status
// panels, synchronised scrolling, the wheel, menu and tool states, row
// painting, always-in-front, the detached window, hand-over and the menu keys.
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QSplitterHandle>
#include <QWheelEvent>

#include "documents/LibINI.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "editor/main/UnitRPView.h"
#include "forms/QtColor.h"
#include "forms/QtCp932.h"
#include "tests/editor/MainWindowFixture.h"
#include "tests/support/QtTestMain.h"

using editor::TEditor;
using editor::TFrmMain;

// Each slot drives the window returned by the fixture's Start(). cleanup() resets window_, so no
// window, split mode or focus carries over from one slot to the next.
class TestMainWindowViews : public TMainWindowFixture {
  Q_OBJECT

 private slots:
  // Many checks below read real visibility, focus and grabbed pixels, so a slot only runs when
  // OnTheTestScreen() holds.
  void init() { QVERIFY(OnTheTestScreen()); }
  void cleanup() { window_.reset(); }

  // Each step fires a menu item or a tool button, mixing the two routes (MIInp, TBDsp, MIDivJ,
  // TBDivS), then checks three things: which panels are visible, that only the button named in
  // pressed is checked, and which pane took the focus.
  void ViewCommands() {
    TFrmMain* w = Start();
    struct Step {
      const char* command;
      const char* pressed;
      bool inpVisible, dspVisible;
      TEditor* focus;
    };
    // The table ends with TBInp, returning to the input-only view it started from after passing
    // through every other view.
    const Step steps[] = {
        {"MIInp", "TBInp", true, false, w->MemInp},  {"TBDsp", "TBDsp", false, true, w->MemDsp},
        {"MIDivJ", "TBDivJ", true, true, w->MemInp}, {"TBDivS", "TBDivS", true, true, w->MemInp},
        {"TBInp", "TBInp", true, false, w->MemInp},
    };
    for (const Step& s : steps) {
      Action(w, s.command)->trigger();
      // The short wait lets queued layout and focus changes run before visibility and focus are
      // read.
      QTest::qWait(5);
      QCOMPARE(Panel(w, "PnlInp")->isVisible(), s.inpVisible);
      QCOMPARE(Panel(w, "PnlDsp")->isVisible(), s.dspVisible);
      // qstrcmp(...) == 0 expects exactly one of the four buttons checked. After "MIDivJ", for
      // example, only TBDivJ is.
      for (const char* button : {"TBInp", "TBDsp", "TBDivJ", "TBDivS"})
        QCOMPARE(Action(w, button)->isChecked(), qstrcmp(button, s.pressed) == 0);
      QVERIFY2(s.focus->hasFocus(), s.command);
    }
    // Each split command starts again from the half split, however the
    // splitter was dragged.
    for (int round = 0; round < 2; ++round) {
      // In the second round the splitter was dragged to 60 px at the end of the first, so the
      // check below must see the half split restored.
      Action(w, "MIDivJ")->trigger();
      QTest::qWait(5);
      QCOMPARE(Splitter(w)->orientation(), Qt::Vertical);
      // Integer halves: a 601 px splitter gives 300 for the input panel.
      QCOMPARE(Panel(w, "PnlInp")->height(), Splitter(w)->height() / 2);
      QVERIFY(w->findChild<QSplitterHandle*>(QStringLiteral("SplX"))->isVisible());
      // This sets the splitter sizes directly to mimic a drag. The input panel gets 60 px, and the
      // reference panel gets the rest less the handle.
      Splitter(w)->setSizes({60, Splitter(w)->height() - 60 - Splitter(w)->handleWidth()});
    }
    Action(w, "MIDivS")->trigger();
    QTest::qWait(5);
    // The side-by-side split halves the width the same way.
    QCOMPARE(Panel(w, "PnlInp")->width(), Splitter(w)->width() / 2);
  }

  // The keystrokes reach only the input pane, yet the reference pane is recomputed with no
  // command.
  void TypingEvaluatesTheNote() {
    TFrmMain* w = Start();
    w->MemInp->setFocus();
    QTest::keyClicks(w->MemInp, "2 * 3 = a");
    // Text() ends with a line break although none was typed, as in the later key tests.
    QCOMPARE(w->MemDsp->Text(), std::string("2 * 3 = 6\r\n"));
    QCOMPARE(w->PanelText(3), QStringLiteral("解析処理(正常)"));
    QCOMPARE(w->PanelText(1), QStringLiteral("変更あり"));
    QCOMPARE(w->PanelText(0), QStringLiteral("    1 行:  10 桁"));
    // Recalculation leaves the reference pane's caret at its start.
    QCOMPARE(w->MemDsp->SelStart(), 0);
  }

  // x is never assigned, and the status names the first failing line, 5.
  void StatusPanelsAfterAnErrorInLine5() {
    TFrmMain* w = Start();
    w->MemInp->SetText("1 = a\r\n2 = b\r\n3 = c\r\n4 = d\r\nx + 1 = e\r\n");
    QCOMPARE(w->PanelText(3), QStringLiteral("変数未定義(5行目)"));
    // The reference pane still shows what could be built.
    QCOMPARE(w->MemDsp->Text(), std::string("1 = a\r\n2 = b\r\n3 = c\r\n4 = d\r\n0 + 1 = 0\r\n"));
    // A valid note replaces the error with the normal status.
    w->MemInp->SetText("1 = a\r\n");
    QCOMPARE(w->PanelText(3), QStringLiteral("解析処理(正常)"));
  }

  // Panel 2 is read after each ShowOverWriteStatus() call, which refreshes it from the pane's
  // overwrite flag.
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
    // By default the caret is counted in display rows. Cell 90 of a line wrapped at 80 is on the
    // second row, column 90 - 80 + 1 = 11.
    QCOMPARE(w->PanelText(0), QStringLiteral("    2 行:  11 桁"));
    INIRec.CONF_InpModeLeftBar = true;
    w->ShowCaretStatus();
    QCOMPARE(w->PanelText(0), QStringLiteral("    1 行:  91 桁"));
    w->MemInp->SetSelStart(103);  // "b" on the next line
    QCOMPARE(w->PanelText(0), QStringLiteral("    2 行:   2 桁"));
  }

  // The MISameScroll and TBSameScroll actions share one setting, INIRec.CONF_SameScroll, and both
  // stay checked in step. While it is on, moving either pane's top row moves the other.
  void SynchronisedScrolling() {
    TFrmMain* w = Start();
    Action(w, "MIDivS")->trigger();
    // 300 lines leave room to scroll to row 120.
    w->MemInp->SetText(Note(300));
    // The slot relies on the setting starting off.
    QVERIFY(!INIRec.CONF_SameScroll);
    w->MemInp->SetTopRow(40);
    QCOMPARE(w->MemDsp->TopRow(), 0);  // off: each pane on its own

    // Switched on while the panes differ: the reference pane joins the input pane.
    Action(w, "MISameScroll")->trigger();
    QVERIFY(INIRec.CONF_SameScroll && Action(w, "MISameScroll")->isChecked() && Action(w, "TBSameScroll")->isChecked());
    // The input pane's row wins: the reference pane moves to 40, not the reverse.
    QCOMPARE(w->MemDsp->TopRow(), 40);
    w->MemInp->SetTopRow(120);
    QCOMPARE(w->MemDsp->TopRow(), 120);
    // The link works in both directions.
    w->MemDsp->SetTopRow(75);
    QCOMPARE(w->MemInp->TopRow(), 75);

    // Typing re-evaluates the note: neither pane moves.
    w->MemInp->SetSelStart(static_cast<int>(Note(80).size()));
    w->MemInp->SetTopRow(75);
    QTest::keyClicks(w->MemInp, "1");
    QCOMPARE(w->MemInp->TopRow(), 75);
    QCOMPARE(w->MemDsp->TopRow(), 75);
    QCOMPARE(w->MemDsp->SelStart(), 0);

    // The tool button turns the setting off and also unchecks the menu item.
    Action(w, "TBSameScroll")->trigger();
    QVERIFY(!INIRec.CONF_SameScroll && !Action(w, "MISameScroll")->isChecked());
    w->MemInp->SetTopRow(10);
    QCOMPARE(w->MemDsp->TopRow(), 75);
  }

  // rows is the wheel setting, and 0 selects page steps. A negative delta scrolls toward later
  // rows. The -360 case shows three notches in one event still move one step, not three.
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
  // The same wheel is sent to each pane in turn with scrolling linked, so both must land on the
  // expected row whichever pane received it.
  void WheelSteps() {
    QFETCH(int, rows);
    QFETCH(int, delta);
    QFETCH(int, moved);
    TFrmMain* w = Start();
    w->MemInp->SetText(Note(400));
    Action(w, "MISameScroll")->trigger();
    w->MemInp->SetTopRow(100);
    INIRec.CONF_Wheel = rows;
    // The page size for both panes is read once, from the input pane, before any scrolling.
    const int page = w->MemInp->VisibleRows();
    for (TEditor* pane : {w->MemInp, w->MemDsp}) {
      // Both panes restart from row 100 before each wheel.
      pane->SetTopRow(100);
      const QPoint at = pane->viewport()->rect().center();
      // Only the angle delta (0, delta) is set: no pixel delta, no scroll phase, not inverted.
      QWheelEvent wheel(at, pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(pane->viewport(), &wheel);
      // For example, rows 0 and delta -120 with a 30-row page give 100 + 30 = 130.
      const int expected = 100 + (moved == 999 ? page : moved == -999 ? -page : moved);
      QCOMPARE(pane->TopRow(), expected);
      // Synchronised scrolling follows the wheel.
      QCOMPARE(w->MemInp->TopRow(), expected);
      QCOMPARE(w->MemDsp->TopRow(), expected);
    }
    // A horizontal wheel is the pane's own.
    QWheelEvent sideways(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    // A horizontal delta of -120 must leave the vertical top row unchanged.
    const int top = w->MemInp->TopRow();
    QApplication::sendEvent(w->MemInp->viewport(), &sideways);
    QCOMPARE(w->MemInp->TopRow(), top);
  }

  // Emitting aboutToShow runs the state refresh without opening a menu. Using the Edit, Find and
  // then another menu shows that each of them refreshes the same items.
  void MenuAndToolStates() {
    TFrmMain* w = Start();
    // The focus checks that follow need an active window.
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The reference pane focused, nothing selected.
    w->MemInp->SetText("1 = a\r\n");
    // With the reference pane focused, editing items are off, while select-all and the find items
    // stay on.
    w->MemDsp->setFocus();
    QTRY_VERIFY(w->MemDsp->hasFocus());
    emit Menu(w, "MIMnuEdit")->aboutToShow();
    for (const char* name : {"MIUndo", "MIRedo", "MICut", "MICopy", "MIPaste", "MIIndent", "MIUnIndent", "MIReplace",
                             "MIErrFind", "MIAutoComp", "MIOverWrite"})
      QVERIFY2(!Action(w, name)->isEnabled(), name);
    for (const char* name : {"MIAllSelect", "MIFind", "MINextFind", "MIPrev"})
      QVERIFY2(Action(w, name)->isEnabled(), name);
    // TBCopy stays enabled here even though MICopy is not.
    for (const char* name : {"TBUndo", "TBCut", "TBPaste"}) QVERIFY2(!Action(w, name)->isEnabled(), name);
    QVERIFY(Action(w, "TBCopy")->isEnabled() && Action(w, "TBFind")->isEnabled());
    // Once there is a selection, the next refresh enables MICopy.
    w->MemDsp->SelectAll();
    emit Menu(w, "MIMnuFind")->aboutToShow();
    QVERIFY(Action(w, "MICopy")->isEnabled());

    // The input pane focused, with something to undo and a selection.
    w->MemInp->setFocus();
    QTRY_VERIFY(w->MemInp->hasFocus());
    // One typed character gives an undo step, and nothing has been undone, so Redo stays off.
    QTest::keyClicks(w->MemInp, "x");
    w->MemInp->SelectAll();
    emit Menu(w, "MIMnuDsp")->aboutToShow();
    for (const char* name : {"MIUndo", "MICut", "MICopy", "MIIndent", "MIUnIndent", "MIReplace", "MIOverWrite"})
      QVERIFY2(Action(w, name)->isEnabled(), name);
    QVERIFY(!Action(w, "MIRedo")->isEnabled());
    for (const char* name : {"TBUndo", "TBCut", "TBCopy", "TBPaste", "TBFind"})
      QVERIFY2(Action(w, name)->isEnabled(), name);
  }

  // The paint hook of row 0 is wrapped to capture its arguments. The viewport is then grabbed and
  // its pixels are read along that row.
  void SelectedRowsShowTheSelectionToOneCellPastTheText() {
    TFrmMain* w = Start();
    Action(w, "MIInp")->trigger();
    w->MemInp->SetText("0123456789\r\nabc\r\n");
    w->MemInp->SetSelStart(0);
    // 12 = ten digits plus CR LF.
    w->MemInp->SetSelLength(12);  // the row and its line break
    editor::TEditorDrawLineArgs row0;
    // The wrapper calls the saved handler so the row is still painted.
    auto original = w->MemInp->OnDrawLine;
    w->MemInp->OnDrawLine = [&](TEditor* pane, QPainter& p, const editor::TEditorDrawLineArgs& a) {
      if (a.Row == 0) row0 = a;
      original(pane, p, a);
    };
    // grab() paints the viewport there and then, so row0 is filled before the checks.
    const QImage image = w->MemInp->viewport()->grab().toImage();
    QVERIFY(row0.Selected);
    const int c = w->MemInp->ColWidth();
    const int y = row0.Y + row0.Rect.height() / 2;
    const QColor selection = forms::ColorToQColor(clNavy);
    auto navyIn = [&](int from, int to) {
      int count = 0;
      // Pixels are counted one line below the row's top, while the background check uses the row's
      // middle.
      for (int x = from; x < to; ++x) count += QColor(image.pixel(x, row0.Y + 1)) == selection;
      return count;
    };
    // More than 8 of the 10 cells' width must be navy, which allows for glyph pixels.
    QVERIFY(navyIn(row0.X, row0.X + 10 * c) > 8 * c);       // the text
    // Cell 10 stands for the selected line break.
    QVERIFY(navyIn(row0.X + 10 * c, row0.X + 11 * c) > 0);  // the line end's cell
    // The rest of the row is the pane's background.
    for (int x = row0.X + 11 * c; x < w->MemInp->viewport()->width(); ++x)
      QCOMPARE(QColor(image.pixel(x, y)), w->MemInp->Color());
  }

  // Toggling the flag updates both the widget's flags and the native window's. Qt hides a widget
  // whose flags change, so the test also checks that the window is visible and keeps the same pane
  // and text.
  void AlwaysInFront() {
    TFrmMain* w = Start();
    TEditor* pane = w->MemInp;
    w->MemInp->SetText("1 = a\r\n");
    Action(w, "MIFrontAlways")->trigger();
    QVERIFY(INIRec.CONF_FrontAlways && Action(w, "MIFrontAlways")->isChecked() &&
            Action(w, "TBFrontAlways")->isChecked());
    QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w->isVisible());
    QCOMPARE(w->MemInp, pane);
    QCOMPARE(w->MemInp->Text(), std::string("1 = a\r\n"));
    Action(w, "TBFrontAlways")->trigger();
    QVERIFY(!INIRec.CONF_FrontAlways && !Action(w, "MIFrontAlways")->isChecked());
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w->isVisible());
  }

  // The detached view's pane is refreshed only while the view is shown.
  void DetachedReferenceWindow() {
    TFrmMain* w = Start();
    editor::TFrmRPView* view = w->RPView();
    TEditor* memView = view->MemView();
    w->MemInp->SetText(Note(200));
    // Hidden, it got nothing from the 200-line note.
    QCOMPARE(memView->Text(), std::string());  // hidden: not refreshed
    Action(w, "MIView")->trigger();
    QVERIFY(Action(w, "MIView")->isChecked() && Action(w, "TBView")->isChecked() && view->isVisible());
    // Showing it first copies the reference pane's current text.
    QCOMPARE(memView->Text(), w->MemDsp->Text());
    w->MemInp->SetText("2 * 3 = a\r\n");
    QCOMPARE(memView->Text(), std::string("2 * 3 = 6\r\n"));

    // Scrolled with the main panes while shown.
    w->MemInp->SetText(Note(200));
    Action(w, "MISameScroll")->trigger();
    // With scrolling linked, the detached view follows the main panes, and scrolling it moves both
    // of them.
    w->MemInp->SetTopRow(60);
    QCOMPARE(memView->TopRow(), 60);
    memView->SetTopRow(90);
    QCOMPARE(w->MemInp->TopRow(), 90);
    QCOMPARE(w->MemDsp->TopRow(), 90);

    // Its close box only hides it and releases the switch.
    view->close();
    QVERIFY(!view->isVisible() && !Action(w, "MIView")->isChecked() && !Action(w, "TBView")->isChecked());
    w->MemInp->SetText("1 = a\r\n");
    // It still holds the 200-line note's result.
    QVERIFY(memView->Text() != w->MemDsp->Text());  // hidden again: left as it was
    // Shown again: brought up to date first.
    Action(w, "TBView")->trigger();
    QVERIFY(view->isVisible());
    QCOMPARE(memView->Text(), std::string("1 = a\r\n"));
    // MIView toggles the view off again.
    Action(w, "MIView")->trigger();
    QVERIFY(!view->isVisible());
  }

  // Each WMCopyData() call that is taken emits HandOverTaken with the path as its first argument.
  // A second call before the event loop has run is dropped, and after the wait the next call is
  // taken.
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

  // Ctrl+A, X, V and Z are sent to the focused pane. After the cut, both panes are empty, so the
  // reference pane was recomputed.
  void ThePanesOwnKeysReachThePaneInTheWindow() {
    TFrmMain* w = Start();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->MemInp->setFocus();
    QTRY_VERIFY(w->MemInp->hasFocus());
    QTest::keyClicks(w->MemInp, "1 = a");
    QTest::keyClick(w->MemInp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->MemInp, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w->MemInp->Text(), std::string());
    QCOMPARE(w->MemDsp->Text(), std::string());
    QTest::keyClick(w->MemInp, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->MemInp, Qt::Key_V, Qt::ControlModifier);
    // The two pastes join on one line, and a single Ctrl+Z removes only the second.
    QCOMPARE(w->MemInp->Text(), std::string("1 = a1 = a\r\n"));
    QTest::keyClick(w->MemInp, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->MemInp->Text(), std::string("1 = a\r\n"));
    QCOMPARE(w->MemDsp->Text(), std::string("1 = a\r\n"));
    // The reference pane copies what it shows.
    w->MemDsp->setFocus();
    QTRY_VERIFY(w->MemDsp->hasFocus());
    QTest::keyClick(w->MemDsp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->MemDsp, Qt::Key_C, Qt::ControlModifier);
    // trimmed() drops the line break the copied text may carry.
    QCOMPARE(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("1 = a"));
  }

  // Working the menus by keys gives the menu bar the focus. The menus and
  // their keys still follow the pane that had the focus before it.
  void MenusWorkedByKeysFollowThePaneThatHadTheFocus() {
    // The clipboard is filled with "2" so that Paste has something to enable.
    TFrmMain* w = Start();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QGuiApplication::clipboard()->setText(QStringLiteral("2"));
    w->MemInp->setFocus();
    QTRY_VERIFY(w->MemInp->hasFocus());
    QTest::keyClicks(w->MemInp, "1 = a");
    // Alt+E opens the Edit menu from the menu bar.
    QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(Menu(w, "MIMnuEdit")->isVisible());
    QVERIFY(Action(w, "MIPaste")->isEnabled());
    QTest::keyClick(Menu(w, "MIMnuEdit"), Qt::Key_Right);
    QTRY_VERIFY(Menu(w, "MIMnuFind")->isVisible());
    // While a menu is open the menu bar holds the focus, but ActiveControl() still reports the
    // input pane, and the enabled items follow that pane.
    QCOMPARE(w->focusWidget(), w->findChild<QWidget*>(QStringLiteral("MainMenu")));
    QCOMPARE(w->ActiveControl(), w->MemInp);
    for (const char* name : {"MIFind", "MIReplace", "MIErrFind", "MIAutoComp", "MIPaste"})
      QVERIFY2(Action(w, name)->isEnabled(), name);
    // The first Escape closes the menu, and the second leaves the menu bar.
    QTest::keyClick(Menu(w, "MIMnuFind"), Qt::Key_Escape);
    QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!Menu(w, "MIMnuFind")->isVisible());
    // A click returns the focus to the input pane.
    QTest::mouseClick(w->MemInp->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(w->MemInp->hasFocus());
    // The variable list's key opens the list.
    QTest::keyClick(w->MemInp, Qt::Key_Space, Qt::ControlModifier);
    auto* list = w->findChild<QWidget*>(QStringLiteral("TFrmAutoComp"));
    QTRY_VERIFY(list && list->isVisible());
    QTest::keyClick(list->focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());

    // A template chosen by keys goes into the input pane, not nowhere.
    QTRY_VERIFY(w->MemInp->hasFocus());
    // Alt+P opens the template menu. Its first submenu's first item is triggered while the menu
    // bar holds the focus.
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    QMenu* templates = Menu(w, "MITemp");
    QTRY_VERIFY(templates->isVisible());
    QCOMPARE(w->focusWidget(), w->findChild<QWidget*>(QStringLiteral("MainMenu")));
    QAction* first = templates->actions().front()->menu()->actions().front();
    const std::string before = w->MemInp->Text();
    first->trigger();
    templates->close();
    QVERIFY(w->MemInp->Text() != before);
  }

  // Alt+F opens the File menu, and X there must end up hiding the window.
  void AltFThenXEndsTheProgram() {
    TFrmMain* w = Start();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->MemInp->setFocus();
    QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(Menu(w, "MIMnuFile")->isVisible());
    QTest::keyClick(Menu(w, "MIMnuFile"), Qt::Key_X);
    QTRY_VERIFY(!w->isVisible());
  }
};

TABULO_QTEST_MAIN(TestMainWindowViews)
#include "UnitMainViewsTest.moc"
