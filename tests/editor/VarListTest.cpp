// The variable list on the real main window, offscreen: the rows a note
// gives, the prefix filter of a selection, choosing and leaving, placement
// and the size kept in the options.
#include <QScreen>
#include <QStyle>

#include "tests/editor/MainWindowParts.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "documents/LibINI.h"
#include "engine/LibTabuloCalc.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitAutoComp.h"
#include "editor/main/UnitAutoCompView.h"
#include "editor/main/UnitMain.h"
#include "tests/support/FakePrompts.h"
#include "forms/QtCp932.h"

using namespace editor;

// Each test builds the real main window, with message boxes going to a fake prompt object, and
// opens the variable list through the MIAutoComp action.
class TestVarList : public QObject {
  Q_OBJECT

  std::unique_ptr<TFrmMain> w_;
  forms::TFakePrompts prompts_;
  std::unique_ptr<forms::TScopedPrompts> scoped_;

  // The popup is looked up by object name among the main window's children. It is null until it
  // has first been opened, which the reference-pane test allows for.
  TFrmAutoComp* Popup() const { return w_->findChild<TFrmAutoComp*>("TFrmAutoComp"); }
  // One "name=value" string per model row, from columns 0 and 1. For example, "A=1", or "d=" for a
  // name with no value.
  QStringList Rows() const {
    QStringList rows;
    const QAbstractItemModel* list = Popup()->LstHensu->model();
    for (int i = 0; i < list->rowCount(); ++i)
      rows << list->index(i, 0).data().toString() + "=" + list->index(i, 1).data().toString();
    return rows;
  }
  // The input pane gets focus before the action runs, because with the reference pane focused the
  // action opens no list.
  void Open(const char* note) {
    w_->MemInp->SetText(SJ(note));
    w_->MemInp->setFocus();
    Action(w_.get(), "MIAutoComp")->trigger();
  }

 private slots:
  void init() {
    // cleanup runs first, so init also works after a test that called cleanup and init itself.
    cleanup();
    scoped_ = std::make_unique<forms::TScopedPrompts>(prompts_);
    w_ = std::make_unique<TFrmMain>();
    w_->show();
    w_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
  }
  void cleanup() {
    // w_ is null when cleanup runs from init before any window exists, or twice in a row.
    if (w_) w_->MemInp->SetModified(false);
    w_.reset();
    scoped_.reset();
  }

  void ListsEachVariableOnceWithItsValue() {
    // The fourth statement fails because d was never assigned. So d is listed without a value, and
    // e, which that statement would have given, is listed without one too.
    Open("2 = b\r\n1 = A\r\na + b = c\r\nd * 2 = e");
    TFrmAutoComp* popup = Popup();
    QVERIFY(popup && popup->isVisible());
    QVERIFY(popup->windowFlags() & Qt::Popup);
    // Letter case ignored for the order and for duplicates; the first form
    // met stays; an unassigned name has no value, and neither has what the
    // failing statement would have given.
    QCOMPARE(Rows(), (QStringList{"A=1", "b=2", "c=3", "d=", "e="}));
    const QAbstractItemModel* list = popup->LstHensu->model();
    QCOMPARE(list->headerData(0, Qt::Horizontal).toString(), QStringLiteral("変数名"));
    QCOMPARE(list->headerData(1, Qt::Horizontal).toString(), QStringLiteral("値"));
    // The value column is right-aligned and vertically centred, even for an empty value.
    QCOMPARE(list->index(4, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(popup->LstHensu->currentIndex().row(), 0);
    QVERIFY(popup->LstHensu->selectionModel()->isRowSelected(0));
    QCOMPARE(popup->LstHensu->font(), w_->MemInp->font());
    QCOMPARE(popup->minimumSize(), QSize(100, 50));
  }

  void ColumnsAreAsWideAsTheirWidestTextInThePanesFont() {
    Open("2 = b\r\n1000000 / 7 = 長い名前の変数\r\nｶﾅ + 1 = 高");
    TFrmAutoComp* popup = Popup();
    const QAbstractItemModel* list = popup->LstHensu->model();
    QCOMPARE(list->rowCount(), 4);
    const QFontMetrics metrics(w_->MemInp->font());
    // The expected widths start from the two caption widths and grow to the widest text of each
    // column, measured in the pane's font.
    int widths[2] = {metrics.horizontalAdvance(QStringLiteral("変数名")),
                     metrics.horizontalAdvance(QStringLiteral("値"))};
    for (int row = 0; row < list->rowCount(); ++row)
      for (int column : {0, 1})
        widths[column] =
            std::max(widths[column], metrics.horizontalAdvance(list->index(row, column).data().toString()));
    QVERIFY(widths[1] > metrics.horizontalAdvance(QStringLiteral("値")));
    // Each column is its widest text plus 20 pixels. The popup is both texts plus 60 plus the
    // style's scroll bar width.
    QCOMPARE(popup->LstHensu->columnWidth(0), widths[0] + 20);
    QCOMPARE(popup->LstHensu->columnWidth(1), widths[1] + 20);
    const int scrollBar = popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, popup->LstHensu);
    QCOMPARE(popup->width(), widths[0] + widths[1] + 60 + scrollBar);
  }

  void ListsTheVariablesOfANoteThatEvaluates() {
    Open("2 = b\r\n1 = A\r\na + b = c");
    TFrmAutoComp* popup = Popup();
    QVERIFY(popup && popup->isVisible());
    // Values come from the one-pass evaluation, and listing them leaves the engine's work still
    // pending.
    QCOMPARE(Rows(), (QStringList{"A=1", "b=2", "c=3"}));
    // The names and values come without the note's tokens being made.
    QVERIFY(CalcEngine->HasPending());
  }

  void SelectionFiltersByTheBeginningAndEnterReplacesIt() {
    w_->MemInp->SetText(SJ("1 = abc\r\n2 = ＡＢｘ\r\n3 = xab\r\n4 = aBz\r\nab"));
    w_->MemInp->setFocus();
    // The pane's text ends in "ab\r\n", so size - 4 points at the "a" of the last line, and a
    // length of 2 selects "ab".
    w_->MemInp->SetSelStart(static_cast<int>(w_->MemInp->Text().size()) - 4);
    w_->MemInp->SetSelLength(2);
    QCOMPARE(w_->MemInp->SelText(), std::string("ab"));
    Action(w_.get(), "MIAutoComp")->trigger();
    // "ab" itself is a name used and never assigned.
    QCOMPARE(Rows(), (QStringList{"ab=", "abc=1", "aBz=4", "ＡＢｘ=2"}));
    // Down moves to row 1, "abc", and Return replaces the selected "ab" with it, marks the note
    // modified and gives focus back to the pane.
    QTest::keyClick(Popup()->LstHensu, Qt::Key_Down);
    QTest::keyClick(Popup()->LstHensu, Qt::Key_Return);
    QVERIFY(!Popup()->isVisible());
    QCOMPARE(w_->MemInp->Text(), SJ("1 = abc\r\n2 = ＡＢｘ\r\n3 = xab\r\n4 = aBz\r\nabc\r\n"));
    QVERIFY(w_->MemInp->Modified());
    QCOMPARE(w_->focusWidget(), static_cast<QWidget*>(w_->MemInp));
  }

  void DoubleClickInsertsAtTheCaretEscapeLeavesThePane() {
    Open("5 = val");
    // With the caret at 0 and no selection, there is no prefix, so every variable is listed.
    w_->MemInp->SetSelStart(0);
    Action(w_.get(), "MIAutoComp")->trigger();
    // Escape hides the popup and leaves both the text and the modified flag untouched.
    QTest::keyClick(Popup()->LstHensu, Qt::Key_Escape);
    QVERIFY(!Popup()->isVisible());
    QCOMPARE(w_->MemInp->Text(), std::string("5 = val\r\n"));
    QVERIFY(!w_->MemInp->Modified());

    Action(w_.get(), "MIAutoComp")->trigger();
    QAbstractItemView* list = Popup()->LstHensu;
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // A double click is a click, then a second press that reports the double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(w_->MemInp->Text(), std::string("val5 = val\r\n"));
    QVERIFY(!Popup()->isVisible());
  }

  void KeysMoveRowByRowLikeAList() {
    Open("1 = a\r\n2 = b\r\n3 = c\r\n4 = d");
    TVarListView* list = Popup()->LstHensu;
    // Returns the current index as (row, column).
    const auto at = [list] { return std::pair(list->currentIndex().row(), list->currentIndex().column()); };
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(at(), std::pair(3, 0));
    // Right keeps column 0: the list moves by whole rows only.
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(at(), std::pair(3, 0));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(at(), std::pair(2, 0));
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(at(), std::pair(0, 0));
    QVERIFY(list->selectionModel()->isRowSelected(0));
    // Rows tall enough for the pane's font.
    QVERIFY(list->rowHeight(0) >= QFontMetrics(w_->MemInp->font()).height());
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(at(), std::pair(1, 0));
  }

  // With the reference pane focused, the action opens no list; Popup() may still be null here.
  void NothingFromTheReferencePaneAndClosedWhenTheApplicationGoes() {
    w_->MemInp->SetText("1 = a");
    w_->MemDsp->setFocus();
    Action(w_.get(), "MIAutoComp")->trigger();
    QVERIFY(!Popup() || !Popup()->isVisible());
    Open("1 = a");
    QVERIFY(Popup()->isVisible());
    // Deactivating the application hides the popup.
    w_->AppEvDeactivate();
    QVERIFY(!Popup()->isVisible());
    // An empty note: an empty popup, and Enter only closes it.
    Open("");
    // An empty note gives no rows and no current index, so Return only closes the popup and
    // changes nothing.
    QCOMPARE(Popup()->LstHensu->model()->rowCount(), 0);
    QVERIFY(!Popup()->LstHensu->currentIndex().isValid());
    QTest::keyClick(Popup()->LstHensu, Qt::Key_Return);
    QVERIFY(!Popup()->isVisible());
    QVERIFY(!w_->MemInp->Modified());
  }

  void OpensBelowTheCaretLineAndKeepsItsSize() {
    // The next start reads the stored size (the window before stores its own
    // at close).
    cleanup();
    INIRec.INIT_CompHeight = "180";
    std::string error;
    QVERIFY(SaveOptions(INIRec, error));
    init();
    Open("12 = abc");
    TFrmAutoComp* popup = Popup();
    QCOMPARE(popup->height(), 180);
    const QPoint caret = w_->MemInp->mapToGlobal(w_->MemInp->CaretPos());
    // The popup is expected one font height below the caret. This is checked only when it fits
    // above the available area's bottom, because otherwise it stands above the line.
    const int fontHeight = QFontInfo(w_->MemInp->font()).pixelSize();
    const QRect area = w_->screen()->availableGeometry();
    if (caret.y() + fontHeight + popup->height() <= area.bottom() + 1) {
      QCOMPARE(popup->pos().y(), caret.y() + fontHeight);
    }
    QCOMPARE(popup->pos().x(), caret.x());
    // The width follows the columns; the user's size is kept in the options.
    TVarListView* list = popup->LstHensu;
    QVERIFY(popup->width() >= list->columnWidth(0) + list->columnWidth(1));
    // Resizing and then hiding the popup writes its width and height into INIRec as decimal
    // strings.
    popup->resize(300, 120);
    popup->hide();
    QCOMPARE(INIRec.INIT_CompWidth, std::string("300"));
    QCOMPARE(INIRec.INIT_CompHeight, std::string("120"));
  }
};

TABULO_QTEST_MAIN(TestVarList)
#include "VarListTest.moc"
