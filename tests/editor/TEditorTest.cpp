// The text pane as a widget, offscreen: typing, input methods, refusal of
// characters code page 932 cannot hold, selection, scrolling, hooks.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "editor/pane/TEditor.h"

using editor::TEditor;

namespace {

// Key presses carrying text that QTest::keyClicks cannot send (it takes Latin-1 only).
void TypeKeys(QWidget* w, const QString& text) {
  // Each QChar is sent as its own key press with no key code, so the pane must go by the event's
  // text alone.
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

}  // namespace

class TestTEditor : public QObject {
  Q_OBJECT

  struct Refusal {
    QString caption, text;
  };
  // Refusals land here instead of in a message box, so tests can count them and read their
  // captions.
  std::vector<Refusal> refusals_;
  std::unique_ptr<TEditor> pane_;

 private slots:
  void init() {
    refusals_.clear();
    // The prompt is set before the pane is made; since init runs before every slot, each test's
    // lambda captures this fixture.
    TEditor::SetRefusalPrompt([this](QWidget*, const QString& caption, const QString& text) {
      refusals_.push_back({caption, text});
    });
    // A fresh pane per test; cleanup drops it so no text, selection or hook carries into the next
    // test.
    pane_ = std::make_unique<TEditor>();
    pane_->resize(400, 300);
    // Shown and focused, so key events reach it and grab() paints it.
    pane_->show();
    pane_->setFocus();
  }
  void cleanup() { pane_.reset(); }

  void TypingInsertsAndReportsChanges() {
    QSignalSpy changes(pane_.get(), &TEditor::Change);
    QSignalSpy moves(pane_.get(), &TEditor::CaretMoved);
    QTest::keyClicks(pane_.get(), "a=1");
    QTest::keyClick(pane_.get(), Qt::Key_Return);
    TypeKeys(pane_.get(), QString::fromUtf8("ｱ表"));
    // Text() ends the last line with CR LF even though no Return followed the last typed
    // character.
    QCOMPARE(pane_->Text(), "a=1\r\n" + SJ("ｱ表") + "\r\n");
    // Six changes, one per edit: three clicks, Return, and two typed characters.
    QCOMPARE(changes.count(), 6);
    QVERIFY(moves.count() >= 6);
    QVERIFY(pane_->Modified());
    // SelStart counts code page 932 bytes: a=1 is 3, CR LF 2, the half-width kana 1, the kanji 2,
    // giving 8.
    QCOMPARE(pane_->SelStart(), 8);
    QTest::keyClick(pane_.get(), Qt::Key_Backspace);
    QTest::keyClick(pane_.get(), Qt::Key_Home);
    QTest::keyClick(pane_.get(), Qt::Key_Delete);
    QCOMPARE(pane_->Text(), std::string("a=1\r\n\r\n"));
    // One undo brings back only the last deletion, the kana removed by Delete, not the kanji
    // removed by Backspace.
    QTest::keyClick(pane_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pane_->Text(), "a=1\r\n" + SJ("ｱ") + "\r\n");
  }

  void OverwriteModeReplacesCells() {
    pane_->SetText(SJ("表x"));
    pane_->SetOverWrite(true);
    QTest::keyClicks(pane_.get(), "ab");
    QCOMPARE(pane_->Text(), std::string("ab\r\n"));  // one byte takes the whole double-byte character
  }

  void InputMethodCommitAndPreedit() {
    pane_->SetText("ab");
    pane_->SetSelStart(1);
    QSignalSpy changes(pane_.get(), &TEditor::Change);
    // A pre-edit string is shown but not part of the text, so no Change is emitted.
    QInputMethodEvent preedit(QString::fromUtf8("ひょう"), {});
    QApplication::sendEvent(pane_.get(), &preedit);
    QCOMPARE(pane_->Text(), std::string("ab\r\n"));
    QCOMPARE(changes.count(), 0);
    QRect caretRect = pane_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QCOMPARE(caretRect.topLeft(), pane_->CaretPos());
    pane_->grab();  // paints the pre-edit text at the caret

    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("表"));
    QApplication::sendEvent(pane_.get(), &commit);
    QCOMPARE(pane_->Text(), SJ("a表b\r\n"));
    QCOMPARE(changes.count(), 1);
    // SelStart is 3 in bytes (a is 1, the kanji 2), while the input method queries count
    // characters and give 2.
    QCOMPARE(pane_->SelStart(), 3);
    QCOMPARE(pane_->inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf8("a表b"));
    QCOMPARE(pane_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
  }

  void CharactersCodePage932CannotHoldAreRefused() {
    pane_->SetText("ab");
    pane_->SetSelStart(1);
    QSignalSpy changes(pane_.get(), &TEditor::Change);

    QInputMethodEvent commit;
    // The whole commit is refused, not just its one unmappable character: x and y are not inserted
    // either.
    commit.setCommitString(QString::fromUtf8("x한y"));
    QApplication::sendEvent(pane_.get(), &commit);
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("😀"));
    QApplication::sendEvent(pane_.get(), &key);
    QApplication::clipboard()->setText(QString::fromUtf8("ok①?"));  // ① has a code page 932 form
    pane_->PasteFromClipboard();
    QApplication::clipboard()->setText(QString::fromUtf8("no\u00e9"));  // é has none
    pane_->PasteFromClipboard();

    // Three refusals: the commit, the key press and the second paste; the one change is the first
    // paste.
    QCOMPARE(refusals_.size(), size_t(3));
    for (const auto& r : refusals_) QCOMPARE(r.caption, QString::fromUtf8("エラー"));
    QVERIFY(refusals_[0].text.contains(QString::fromUtf8("한")));
    QVERIFY(refusals_[1].text.contains(QString::fromUtf8("😀")));
    QCOMPARE(pane_->Text(), SJ("aok①?b\r\n"));
    QCOMPARE(changes.count(), 1);
  }

  void SelectionByOffsetsKeysAndMouse() {
    pane_->SetText(SJ("表a\r\nbc"));
    pane_->SetSelStart(1);
    // Offset 1 falls inside the kanji's two bytes, so the caret goes back to its start at 0.
    QCOMPARE(pane_->SelStart(), 0);
    pane_->SetSelLength(4);  // ends inside the line break: stops before it
    QCOMPARE(pane_->SelText(), SJ("表a"));
    // One Shift+Right takes the whole CR LF as a single step.
    QTest::keyClick(pane_.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(pane_->SelText(), SJ("表a\r\n"));
    pane_->SetSelText("X");
    QCOMPARE(pane_->Text(), std::string("Xbc\r\n"));

    // Mouse: press on the first cell, drag to the third.
    pane_->SetText("abcdef");
    // The caret's widget position mapped into viewport coordinates, which the mouse events use;
    // one pixel right and half a row down puts each point inside its cell.
    QPoint origin = pane_->viewport()->mapFrom(pane_.get(), pane_->CaretPos());
    int cw = pane_->ColWidth();
    QPoint y(0, pane_->RowHeight() / 2);
    QTest::mousePress(pane_->viewport(), Qt::LeftButton, {}, origin + QPoint(cw + 1, 0) + y);
    // Built by hand with the left button held in the buttons mask, so the pane treats the move as
    // a drag.
    QMouseEvent move(QEvent::MouseMove, origin + QPoint(3 * cw + 1, 0) + y, pane_->viewport()->mapToGlobal(origin),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane_->viewport(), &move);
    QTest::mouseRelease(pane_->viewport(), Qt::LeftButton, {}, origin + QPoint(3 * cw + 1, 0) + y);
    QCOMPARE(pane_->SelText(), std::string("bc"));
    // A double click on b selects the whole run of letters around it.
    QTest::mouseDClick(pane_->viewport(), Qt::LeftButton, {}, origin + QPoint(cw + 1, 0) + y);
    QCOMPARE(pane_->SelText(), std::string("abcdef"));
  }

  void PressInTheLeftMarginSelectsWholeRows() {
    pane_->SetText("abc\r\ndef\r\nghi");
    // Two pixels left of the first column lies in the left margin, where a press selects rows.
    QPoint row0 = pane_->viewport()->mapFrom(pane_.get(), pane_->CaretPos()) + QPoint(-2, pane_->RowHeight() / 2);
    QPoint row1 = row0 + QPoint(0, pane_->RowHeight());
    QTest::mousePress(pane_->viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseRelease(pane_->viewport(), Qt::LeftButton, {}, row1);
    QCOMPARE(pane_->SelText(), std::string("def\r\n"));
    // Shift with a margin press extends the row selection from row 1 up to row 0.
    QTest::mousePress(pane_->viewport(), Qt::LeftButton, Qt::ShiftModifier, row0);
    QCOMPARE(pane_->SelText(), std::string("abc\r\ndef\r\n"));
  }

  void ScrollingByRowsAndPagesReportsTheTopRow() {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    pane_->SetText(text);
    QSignalSpy tops(pane_.get(), &TEditor::TopRowChange);
    // Four reports follow: line down, page down, page up, line up; a page moves by VisibleRows.
    pane_->VScroll(TEditor::SB_LINEDOWN);
    QCOMPARE(pane_->TopRow(), 1);
    QCOMPARE(tops.count(), 1);
    pane_->VScroll(TEditor::SB_PAGEDOWN);
    QCOMPARE(pane_->TopRow(), 1 + pane_->VisibleRows());
    pane_->VScroll(TEditor::SB_PAGEUP);
    pane_->VScroll(TEditor::SB_LINEUP);
    QCOMPARE(pane_->TopRow(), 0);
    QCOMPARE(tops.count(), 4);
    pane_->SetTopRow(0);
    QCOMPARE(tops.count(), 4);  // setting the same row reports nothing
    // Out-of-range values are clamped to the last line's row, 199 for 200 lines, and the scroll
    // bar follows.
    pane_->SetTopRow(9999);
    QCOMPARE(pane_->TopRow(), 199);
    QCOMPARE(pane_->verticalScrollBar()->value(), 199);
    // Moving the scroll bar itself also reports, making six: the clamped set and this one.
    pane_->verticalScrollBar()->setValue(50);
    QCOMPARE(pane_->TopRow(), 50);
    QCOMPARE(tops.count(), 6);
    // A new text and a caret put back at 0 by the program keep the rows in view,
    // so panes scrolled together stay together; keys bring the caret into view.
    pane_->SetText(text);
    pane_->SetSelStart(0);
    QCOMPARE(pane_->TopRow(), 50);
    pane_->ScrollCaret();
    QCOMPARE(pane_->TopRow(), 0);
    QTest::keyClick(pane_.get(), Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End scrolls only far enough to bring the last row into view.
    QCOMPARE(pane_->TopRow(), 200 - pane_->VisibleRows());
    QTest::keyClick(pane_.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(pane_->TopRow(), 0);
    // A shorter text brings the top row back into range.
    pane_->SetTopRow(150);
    // Two lines leave 1 as the highest top row, so 150 is clamped to it.
    pane_->SetText("one\r\ntwo\r\n");
    QCOMPARE(pane_->TopRow(), 1);
  }

  void WheelGoesToTheHandlerFirst() {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "x\r\n";
    pane_->SetText(text);
    int calls = 0;
    pane_->OnMouseWheel = [&](TEditor* pane, QWheelEvent*) {
      ++calls;
      pane->VScroll(TEditor::SB_LINEDOWN);
      return true;
    };
    QPoint at(50, 50);
    // A delta of -360 would scroll several rows by default; returning true from the handler keeps
    // the pane's own wheel scroll from running.
    QWheelEvent wheel(at, pane_->viewport()->mapToGlobal(at), {}, QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane_->viewport(), &wheel);
    QCOMPARE(calls, 1);
    QCOMPARE(pane_->TopRow(), 1);  // the handler decides the step, whatever the delta
  }

  void ReadOnlyPaneKeepsItsTextButCopies() {
    pane_->SetText("abc");
    // Typing, Delete, cut and paste all leave the text alone and add nothing to undo, while copy
    // still works.
    pane_->SetReadOnly(true);
    QTest::keyClicks(pane_.get(), "xyz");
    QTest::keyClick(pane_.get(), Qt::Key_Delete);
    pane_->SelectAll();
    pane_->CutToClipboard();
    pane_->PasteFromClipboard();
    QCOMPARE(pane_->Text(), std::string("abc\r\n"));
    QVERIFY(!pane_->CanUndo());
    QApplication::clipboard()->clear();
    pane_->CopyToClipboard();
    // The clipboard gets no trailing line break, though Text() ends in CR LF.
    QCOMPARE(QApplication::clipboard()->text(), QString("abc"));
  }

  void CutCopyPasteKeepLineBreaks() {
    pane_->SetText(SJ("表\r\nb"));
    pane_->SelectAll();
    pane_->CutToClipboard();
    // The clipboard holds LF breaks; paste turns them back into CR LF.
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("表\nb"));
    QCOMPARE(pane_->Text(), std::string());
    pane_->PasteFromClipboard();
    pane_->PasteFromClipboard();
    QCOMPARE(pane_->Text(), SJ("表\r\nb表\r\nb\r\n"));
    QVERIFY(pane_->CanUndo());
  }

  void RowPaintingHookSeesSelectedRows() {
    pane_->SetText("abc\r\ndef\r\nghi");
    // Offset 5 is the start of row 1 after abc and CR LF, so "de" lies only in that row.
    pane_->SetSelStart(5);
    pane_->SetSelLength(2);
    std::vector<editor::TEditorDrawLineArgs> rows;
    pane_->OnDrawLine = [&](TEditor*, QPainter&, const editor::TEditorDrawLineArgs& a) { rows.push_back(a); };
    pane_->grab();
    QVERIFY(rows.size() >= 3);
    QCOMPARE(rows[0].Selected, false);
    QCOMPARE(rows[1].Selected, true);
    QCOMPARE(rows[1].Text, std::string("def"));
    QCOMPARE(rows[2].Selected, false);
    // Rows are handed to the hook top down, one RowHeight apart.
    QCOMPARE(rows[1].Y - rows[0].Y, pane_->RowHeight());
  }

  void PaintsEveryKindOfRow() {
    // Wrapping, marks, bars, colours and a selection running over line breaks.
    pane_->SetWordWrap(true);
    auto wrap = pane_->WrapOption();
    // At 10 bytes a row the 27-byte first line needs three rows, and the tab line makes the
    // fourth.
    wrap.WrapByte = 10;
    pane_->SetWrapOption(wrap);
    auto marks = pane_->Marks();
    marks.EofMark.Visible = marks.RetMark.Visible = true;
    pane_->SetMarks(marks);
    auto bar = pane_->Leftbar();
    bar.Visible = true;
    bar.ShowNumberMode = editor::nmLine;
    pane_->SetLeftbar(bar);
    auto view = pane_->View();
    view.Quotation = '#';
    view.ReservedWords = {"sqrt"};
    view.Colors.Int.Color = Qt::magenta;
    view.Colors.Reserve.Style = editor::fsBold;
    pane_->SetView(view);
    pane_->SetText(SJ("sqrt(2) #注# ｱｲｳｴｵ 表表表表\r\n\tx\r\n"));
    QCOMPARE(pane_->RowCount(), 4);
    pane_->SelectAll();
    QImage image = pane_->grab().toImage();
    QVERIFY(!image.isNull());
    // Something selected is painted in the selection colour.
    bool navy = false;
    // Navy is the colour looked for as the selection colour; the scan stops at the first pixel
    // found.
    for (int y = 0; y < image.height() && !navy; ++y)
      for (int x = 0; x < image.width() && !navy; ++x) navy = image.pixelColor(x, y) == QColor(0, 0, 128);
    QVERIFY(navy);
  }

  void FileDropsGoToTheWindow() {
    pane_->SetText("abc");
    QSignalSpy drops(pane_.get(), &TEditor::FilesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/note.kqd")});
    mime.setText("/tmp/note.kqd");
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane_->viewport(), &enter);
    // The enter event must be accepted or the drop would not follow.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane_->viewport(), &drop);
    QCOMPARE(drops.count(), 1);
    // The dropped file is reported once and its path is not inserted as text.
    QCOMPARE(pane_->Text(), std::string("abc\r\n"));
  }

  void FocusEntryIsReported() {
    QWidget other;
    QSignalSpy enter(pane_.get(), &TEditor::Enter);
    // A focus-in event sent straight to the pane emits Enter once.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(pane_.get(), &in);
    QCOMPARE(enter.count(), 1);
  }

  void AccessibleTextInterface() {
    pane_->SetText(SJ("a表\r\nb"));
    // Byte offset 5 is after a (1), the kanji (2) and CR LF (2), which is character 3 once the
    // break counts as one "\n".
    pane_->SetSelStart(5);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pane_.get());
    QVERIFY(iface != nullptr);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text != nullptr);
    // Four characters: a, the kanji, the line break as a single "\n", and b.
    QCOMPARE(text->characterCount(), 4);
    QCOMPARE(text->text(0, 4), QString::fromUtf8("a表\nb"));
    QCOMPARE(text->cursorPosition(), 3);
    // Characters 1 to 4 map back to the bytes of the kanji, CR LF and b.
    text->setSelection(0, 1, 4);
    QCOMPARE(pane_->SelText(), SJ("表\r\nb"));
    QCOMPARE(iface->text(QAccessible::Value), QString::fromUtf8("a表\nb"));
  }
};

TABULO_QTEST_MAIN(TestTEditor)
#include "TEditorTest.moc"
