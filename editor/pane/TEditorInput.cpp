// Keyboard, input method, mouse, wheel, focus and drops of the pane.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "editor/pane/TEditor.h"
#include "forms/QtCp932.h"

namespace editor {
namespace {

// Ctrl+Y counts as redo next to the platform's Redo sequence, matching keyPressEvent.
bool IsEditingShortcut(QKeyEvent* e) {
  return e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste) ||
         e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::SelectAll) ||
         (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_Y);
}

}  // namespace

// Accepting ShortcutOverride for these keys keeps window or menu shortcuts from taking them, so
// they reach keyPressEvent.
bool TEditor::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (IsEditingShortcut(ke)) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

bool TEditor::focusNextPrevChild(bool next) {
  // The tab key belongs to the text.
  (void)next;
  // Returning false keeps Tab and Shift+Tab from moving focus, so keyPressEvent receives them.
  return false;
}

// Shortcuts are tried first, then caret moves, which also work when read-only. Edits and typed
// text come only after the read-only check. Keys left unused are ignored, so the parent may handle
// them.
void TEditor::keyPressEvent(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (e->matches(QKeySequence::Copy)) return CopyToClipboard();
  if (e->matches(QKeySequence::Cut)) return CutToClipboard();
  if (e->matches(QKeySequence::Paste)) return PasteFromClipboard();
  if (e->matches(QKeySequence::Undo)) return Undo();
  if (e->matches(QKeySequence::Redo) || (ctrl && e->key() == Qt::Key_Y)) return Redo();
  if (e->matches(QKeySequence::SelectAll)) return SelectAll();

  // Caret moves run through Perform like edits. Shift extends the selection, and the visible row
  // count sets the page step.
  auto move = [&](PaneMove m) {
    Perform([&] {
      core_.MoveBy(m, shift, VisibleRows());
      return false;
    });
  };
  switch (e->key()) {
    case Qt::Key_Left:
      return move(ctrl ? PaneMove::WordLeft : PaneMove::Left);
    case Qt::Key_Right:
      return move(ctrl ? PaneMove::WordRight : PaneMove::Right);
    case Qt::Key_Up:
      return move(PaneMove::Up);
    case Qt::Key_Down:
      return move(PaneMove::Down);
    case Qt::Key_Home:
      return move(ctrl ? PaneMove::DocStart : PaneMove::RowStart);
    case Qt::Key_End:
      return move(ctrl ? PaneMove::DocEnd : PaneMove::RowEnd);
    case Qt::Key_PageUp: {
      // The old top row is saved before the move can scroll. The view then moves a full page from
      // it: top 40 with 20 visible rows goes to 20 on PageUp.
      int top = topRow_;
      move(PaneMove::PageUp);
      SetTopRow(top - VisibleRows());
      return;
    }
    case Qt::Key_PageDown: {
      int top = topRow_;
      move(PaneMove::PageDown);
      SetTopRow(top + VisibleRows());
      return;
    }
    default:
      break;
  }
  // In read-only mode everything past navigation is ignored and goes on to the parent.
  if (readOnly_) {
    e->ignore();
    return;
  }
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Perform([&] { return core_.NewLine(); });
    case Qt::Key_Backspace:
      return Perform([&] { return core_.BackSpace(); });
    case Qt::Key_Delete:
      return Perform([&] { return core_.DeleteChar(); });
    case Qt::Key_Tab:
      // Ctrl+Tab leaves this switch and ends up ignored, because Ctrl also makes the text
      // unprintable.
      if (ctrl) break;
      return Perform([&] { return core_.TabKey(); });
    default:
      break;
  }
  QString text = e->text();
  // Any Ctrl, Alt or Meta modifier, or any unit below 0x20 or equal to 0x7F, makes the whole text
  // unprintable.
  bool printable = !text.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  for (QChar c : text) printable = printable && (c.unicode() >= 0x20 && c.unicode() != 0x7F);
  if (printable) {
    TypeQString(text, overWrite_);
    return;
  }
  e->ignore();
}

// Committed text is turned into document bytes first. If ToBytesOrRefuse fails nothing is typed,
// yet the pre-edit is still stored and the event accepted.
void TEditor::inputMethodEvent(QInputMethodEvent* e) {
  if (readOnly_) {
    e->ignore();
    return;
  }
  if (!e->commitString().isEmpty()) {
    std::string bytes;
    if (ToBytesOrRefuse(e->commitString(), bytes)) Perform([&] { return core_.TypeText(bytes, overWrite_); });
  }
  // The pre-edit is only stored here; PaintCaretAndPreedit draws it at the caret.
  preedit_ = e->preeditString();
  viewport()->update();
  e->accept();
}

QVariant TEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle:
      // A quarter of a cell wide, at least 1 pixel, and one row high.
      return QRect(CaretPos(), QSize(std::max(1, cellW_ / 4), rowH_));
    case Qt::ImFont:
      return font();
    case Qt::ImSurroundingText:
      return forms::FromCp932(core_.Doc().Line(core_.Caret().line));
    // Positions count QString units of the caret line up to the caret's byte column. Two
    // double-byte characters before the caret give column 4 but position 2.
    case Qt::ImCursorPosition: {
      const std::string_view line = core_.Doc().Line(core_.Caret().line);
      return static_cast<int>(forms::FromCp932(std::string_view(line).substr(0, core_.Caret().col)).size());
    }
    case Qt::ImAnchorPosition: {
      TextPos a = core_.Anchor();
      // An anchor on another line has no place in the caret line, so the caret position is
      // reported instead.
      if (a.line != core_.Caret().line) return inputMethodQuery(Qt::ImCursorPosition);
      const std::string_view line = core_.Doc().Line(a.line);
      return static_cast<int>(forms::FromCp932(std::string_view(line).substr(0, a.col)).size());
    }
    case Qt::ImCurrentSelection:
      return forms::FromCp932(core_.SelText());
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// Clicks in the ruler do nothing. With RowSelect on, a click left of the text selects whole rows,
// anchored at the clicked row, or at the anchor's row with Shift. Any other click moves the caret,
// extending the selection with Shift.
void TEditor::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  QPoint p = e->position().toPoint();
  if (p.y() < RulerHeight()) return;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  if (caret_.RowSelect && p.x() < TextLeft() && RowCount() > 0) {
    int row = RowAtY(p.y());
    rowAnchor_ = shift ? core_.Layout().RowOfPos(core_.Anchor()) : row;
    rowDragging_ = true;
    Perform([&] {
      core_.SelectRows(rowAnchor_, row);
      return false;
    });
    return;
  }
  dragging_ = true;
  TextPos pos = PosAtPoint(p, true);
  Perform([&] {
    core_.MoveCaret(pos, shift);
    return false;
  });
}

void TEditor::mouseMoveEvent(QMouseEvent* e) {
  // Moves count only while the left button is held and a press began one of the two drags.
  if (!(e->buttons() & Qt::LeftButton) || (!dragging_ && !rowDragging_)) return;
  QPoint p = e->position().toPoint();
  // Dragging past the top or the bottom scrolls a row at a time.
  if (p.y() < TextTop()) {
    VScroll(SB_LINEUP);
  } else if (p.y() >= TextTop() + VisibleRows() * rowH_) {
    VScroll(SB_LINEDOWN);
  }
  // Extends the row selection from the anchor row saved at the press.
  if (rowDragging_) {
    int row = RowAtY(p.y());
    Perform([&] {
      core_.SelectRows(rowAnchor_, row);
      return false;
    });
    return;
  }
  TextPos pos = PosAtPoint(p, true);
  Perform([&] {
    core_.MoveCaret(pos, true);
    return false;
  });
}

// Ends both kinds of drag, so later moves are not taken as drags.
void TEditor::mouseReleaseEvent(QMouseEvent* e) {
  (void)e;
  dragging_ = false;
  rowDragging_ = false;
}

void TEditor::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  QPoint p = e->position().toPoint();
  // Double-clicks in the ruler or left bar are ignored. PosAtPoint gets false here, unlike in the
  // press and move paths.
  if (p.x() < TextLeft() || p.y() < TextTop()) return;
  TextPos pos = PosAtPoint(p, false);
  Perform([&] {
    core_.SelectWordAt(pos);
    return false;
  });
}

void TEditor::wheelEvent(QWheelEvent* e) {
  // An OnMouseWheel handler that returns true takes the wheel; otherwise the scroll area scrolls.
  if (OnMouseWheel && OnMouseWheel(this, e)) {
    e->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(e);
}

// Repaints because the caret is drawn only with focus, then signals Enter.
void TEditor::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  viewport()->update();
  emit Enter();
}

void TEditor::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  viewport()->update();
}

// Only drags that carry URLs are accepted. The drop just hands the URL list to FilesDropped.
void TEditor::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) {
    e->acceptProposedAction();
  } else {
    e->ignore();
  }
}

void TEditor::dragMoveEvent(QDragMoveEvent* e) {
  if (e->mimeData()->hasUrls()) {
    e->acceptProposedAction();
  } else {
    e->ignore();
  }
}

void TEditor::dropEvent(QDropEvent* e) {
  if (!e->mimeData()->hasUrls()) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  emit FilesDropped(e->mimeData()->urls());
}

// Scroll bar ranges depend on the viewport size, so they are worked out again on each resize.
void TEditor::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBars();
}

void TEditor::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  // A new font changes the cell and row sizes that all layout uses, so they are recomputed before
  // the repaint.
  if (e->type() == QEvent::FontChange) {
    UpdateMetrics();
    viewport()->update();
  }
}

}  // namespace editor
