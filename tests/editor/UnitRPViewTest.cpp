// The detached reference window: ownership and size, synchronised scrolling
// with the main window's panes, wheel steps, closing, selected-row painting.
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

#include "tests/support/QtTestMain.h"
#include "documents/LibINI.h"
#include "editor/main/UnitRPView.h"

using editor::TEditor;
using editor::TFrmRPView;

// Each test gets a fresh main window holding two editor panes and a detached view, all filled with
// 300 rows in init and destroyed in cleanup, so no scroll position carries over from one test to
// the next.
class TestRPView : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> main_;
  // The three pane pointers are children of main_, so Qt deletes them when cleanup resets main_;
  // they must not be used after that.
  TEditor* inp_ = nullptr;
  TEditor* dsp_ = nullptr;
  TFrmRPView* view_ = nullptr;
  // A copy of the global options record, taken because the tests change CONF_SameScroll and
  // CONF_Wheel; cleanup writes it back.
  TINIRec saved_;

  // Builds n rows, each ended by CR LF. For example, Lines(2) gives "row 0\r\nrow 1\r\n".
  static std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "row " + std::to_string(i) + "\r\n";
    return text;
  }

 private slots:
  void init() {
    saved_ = INIRec;
    main_ = std::make_unique<QWidget>();
    main_->resize(600, 400);
    inp_ = new TEditor(main_.get());
    dsp_ = new TEditor(main_.get());
    inp_->resize(300, 300);
    dsp_->resize(300, 300);
    view_ = new TFrmRPView(main_.get());
    // Hands the view the two main panes it moves when synchronised scrolling is on.
    view_->SetMainEditors(inp_, dsp_);
    // All three panes hold the same 300 rows, so a top row of 40 exists in each of them.
    for (TEditor* pane : {inp_, dsp_, view_->MemView()}) pane->SetText(Lines(300));
    main_->show();
    view_->ShowView();
  }
  void cleanup() {
    main_.reset();
    INIRec = saved_;
  }

  void IsAToolWindowOfTheMainWindow() {
    QCOMPARE(view_->parentWidget(), main_.get());
    QVERIFY(view_->windowFlags() & Qt::Tool);
    QVERIFY(!(view_->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(view_->windowTitle(), QString::fromUtf8("算式参照"));
    QCOMPARE(view_->minimumSize(), QSize(240, 160));
    // Qt keeps a widget at or above its minimum size, so asking for 100 x 50 leaves at least 240 x
    // 160.
    view_->resize(100, 50);
    QVERIFY(view_->width() >= 240 && view_->height() >= 160);
    QVERIFY(view_->MemView()->ReadOnly());
    QCOMPARE(view_->MemView()->Color(), QColor(192, 220, 192));
    QCOMPARE(view_->MemView()->objectName(), QString("MemView"));
  }

  void ScrollingTheDetachedPaneMovesTheMainPanesWhenSynchronised() {
    INIRec.CONF_SameScroll = true;
    // Moving the detached pane's scroll bar sets its top row, and with CONF_SameScroll on both
    // main panes follow to row 40.
    view_->MemView()->verticalScrollBar()->setValue(40);
    QCOMPARE(inp_->TopRow(), 40);
    QCOMPARE(dsp_->TopRow(), 40);
    // With synchronisation off, the detached pane moves alone, and the main panes stay at the 40
    // set above.
    INIRec.CONF_SameScroll = false;
    view_->MemView()->verticalScrollBar()->setValue(10);
    QCOMPARE(view_->MemView()->TopRow(), 10);
    QCOMPARE(inp_->TopRow(), 40);
  }

  // wheel is CONF_Wheel, where 0 means a page per notch. Only the sign of delta counts: -960 still
  // moves 3 rows, and a delta of 0 moves up, so a start of 10 with 2 rows gives 8.
  void WheelStepsAreRowsOrAPageWhateverTheDelta_data() {
    QTest::addColumn<int>("wheel");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expectedStep");  // -1: one page
    QTest::newRow("page down") << 0 << -120 << 0 << -1;
    QTest::newRow("three rows down, large delta") << 3 << -960 << 0 << 3;
    QTest::newRow("three rows up") << 3 << 120 << 10 << -3;
    QTest::newRow("zero delta counts as up") << 2 << 0 << 10 << -2;
  }
  void WheelStepsAreRowsOrAPageWhateverTheDelta() {
    QFETCH(int, wheel);
    QFETCH(int, delta);
    QFETCH(int, start);
    QFETCH(int, expectedStep);
    INIRec.CONF_Wheel = wheel;
    INIRec.CONF_SameScroll = true;
    TEditor* pane = view_->MemView();
    pane->SetTopRow(start);
    QPoint at(30, 30);
    // A vertical wheel event at viewport point (30, 30), with the angle delta (0, delta) and no
    // buttons or modifiers.
    QWheelEvent e(at, pane->viewport()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane->viewport(), &e);
    // A page step adds the pane's visible row count. For "three rows up", the expected top row is
    // 10 + -3 = 7.
    int expected = start + (expectedStep == -1 ? pane->VisibleRows() : expectedStep);
    QCOMPARE(pane->TopRow(), expected);
    // CONF_SameScroll is on, so the wheel step must reach the main input pane as well.
    QCOMPARE(inp_->TopRow(), expected);
    QVERIFY(pane->DoubleBuffered());
  }

  // ShowView on a window that is already visible must neither move it nor hide it.
  void ShowViewLeavesAVisibleWindowAlone() {
    view_->move(50, 60);
    QPoint before = view_->pos();
    view_->ShowView();
    QCOMPARE(view_->pos(), before);
    QVERIFY(view_->isVisible());
  }

  // Closing emits Closed once and only hides the window. The same object is shown again
  // afterwards, so it was not destroyed.
  void ClosingOnlyHides() {
    QSignalSpy closed(view_, &TFrmRPView::Closed);
    QVERIFY(view_->close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!view_->isVisible());
    view_->ShowView();
    QVERIFY(view_->isVisible());
  }

  void SelectedRowHighlightStopsOneCellAfterTheText() {
    TEditor* pane = view_->MemView();
    pane->resize(400, 200);
    // The width of one character cell in pixels, which sets where the fill should begin.
    const int c = pane->ColWidth();
    QImage image(400, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    editor::TEditorDrawLineArgs args;
    args.Text = "0123456789";
    args.X = 0;
    args.Y = 0;
    args.Rect = QRect(0, 0, 400, pane->RowHeight());
    args.Selected = true;
    {
      QPainter p(&image);
      TFrmRPView::PaintSelectedRowEnd(pane, p, args);
    }
    // Ten characters plus one extra cell end at 11 * c. The pixel just before stays the blue
    // background, and from 11 * c to the right edge (x = 399) the pane colour is painted.
    QCOMPARE(image.pixelColor(11 * c - 1, 1), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(11 * c, 1), pane->Color());
    QCOMPARE(image.pixelColor(399, 1), pane->Color());
    // An unselected row must paint nothing, so the refilled blue survives at the right edge.
    args.Selected = false;
    image.fill(Qt::blue);
    {
      QPainter p(&image);
      TFrmRPView::PaintSelectedRowEnd(pane, p, args);
    }
    QCOMPARE(image.pixelColor(399, 1), QColor(Qt::blue));
  }
};

// Supplies the program's main, which runs the TestRPView slots.
TABULO_QTEST_MAIN(TestRPView)
#include "UnitRPViewTest.moc"
