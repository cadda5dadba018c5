// TEditor: properties, text and selection, edit commands, clipboard, rows and scrolling, accessible positions.
#include "editor/pane/TEditor.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethod>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "editor/core/PaneText.h"
#include "forms/QtCp932.h"

namespace editor {
namespace {

// The prompt is a function-local static. It starts as a Qt warning box on first use and is shared
// by every pane in the process.
TEditor::RefusalPrompt& Refusal() {
  static TEditor::RefusalPrompt prompt = [](QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::warning(parent, caption, text);
  };
  return prompt;
}

}  // namespace

// The replacement takes effect for every TEditor, including those already constructed.
void TEditor::SetRefusalPrompt(RefusalPrompt prompt) { Refusal() = std::move(prompt); }

TEditor::TEditor(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallTEditorAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAcceptDrops(true);
  // Qt does not clear the viewport before painting, so the painting code has to cover every pixel
  // itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  view_.Colors.Select.Color = QColor(255, 255, 255);
  view_.Colors.Select.BkColor = QColor(0, 0, 128);
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPixelSize(13);
  f.setStyleHint(QFont::Monospace);
  setFont(f);
  core_.SetCaretOption(caret_);
  highlighter_.SetNumbers(false);
  // This needs the font just set. It derives the cell width and row height that all row and column
  // arithmetic uses, then sizes the scroll bars.
  UpdateMetrics();
  // The vertical value is the top row and is stored by OnVScroll. The horizontal value counts
  // cells and only needs a repaint.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TEditor::OnVScroll);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

TEditor::~TEditor() = default;

// ---- properties ----

void TEditor::SetCaret(const TEditorCaret& caret) {
  // The core keeps its own copy of the caret option. Row layout can change with it, so the scroll
  // ranges are recomputed.
  caret_ = caret;
  core_.SetCaretOption(caret_);
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetWrapOption(const TEditorWrapOption& option) {
  core_.SetWrapOption(option);
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetWordWrap(bool on) {
  core_.SetWordWrap(on);
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetMarks(const TEditorMarks& marks) {
  marks_ = marks;
  viewport()->update();
}

void TEditor::SetLeftbar(const TEditorLeftbar& leftbar) {
  leftbar_ = leftbar;
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetRuler(const TEditorRuler& ruler) {
  ruler_ = ruler;
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetView(const TEditorView& view) {
  view_ = view;
  highlighter_.SetReservedWords(view_.ReservedWords);
  highlighter_.SetQuotation(view_.Quotation);
  // Numbers are coloured only when a colour is given for them.
  highlighter_.SetNumbers(view_.Colors.Int.Color.isValid() || view_.Colors.Int.Style != 0);
  viewport()->update();
}

void TEditor::SetMargin(const TEditorMargin& margin) {
  margin_ = margin;
  UpdateScrollBars();
  viewport()->update();
}

void TEditor::SetReadOnly(bool on) {
  readOnly_ = on;
  // A read-only pane also refuses input-method composition.
  setAttribute(Qt::WA_InputMethodEnabled, !on);
  viewport()->update();
}

void TEditor::SetColor(const QColor& color) {
  color_ = color;
  viewport()->update();
}

void TEditor::SetFontColor(const QColor& color) {
  fontColor_ = color;
  viewport()->update();
}

void TEditor::SetOverWrite(bool on) {
  overWrite_ = on;
  viewport()->update();
}

// ---- text and selection ----

void TEditor::SetText(std::string_view text) {
  core_.SetText(text);
  AfterSetText();
}

void TEditor::TakeText(std::string&& text) {
  core_.TakeText(std::move(text));
  AfterSetText();
}

void TEditor::AfterSetText() {
  // Any pending composition belonged to the old text and is dropped.
  preedit_.clear();
  UpdateScrollBars();
  viewport()->update();
  // The notification, Change and CaretMoved are all sent unconditionally, even when the new text
  // equals the old.
  NotifyAccessibility(true);
  emit Change();
  emit CaretMoved();
}

TEditor::Snapshot TEditor::Snap() const {
  return {
      core_.Caret(), core_.Anchor(), RowCount(), core_.Doc().BufferLines(), topRow_, horizontalScrollBar()->value()};
}

void TEditor::AfterChange(bool textChanged, const Snapshot& before, bool scroll) {
  // Scroll ranges depend only on the text and layout, so caret-only moves skip this.
  if (textChanged) UpdateScrollBars();
  // Scrolling happens before the comparison below, so a scroll it causes counts as a moved top row
  // and repaints everything.
  if (scroll) EnsureCaretVisible();
  // Repaint only the rows of the lines that held or hold the caret and the
  // selection, unless rows moved.
  if (before.rows != RowCount() || before.lines != core_.Doc().BufferLines() || before.top != topRow_ ||
      before.hscroll != horizontalScrollBar()->value()) {
    viewport()->update();
  } else {
    const PaneLayout& layout = core_.Layout();
    int lo = std::min({before.caret.line, before.anchor.line, core_.Caret().line, core_.Anchor().line});
    int hi = std::max({before.caret.line, before.anchor.line, core_.Caret().line, core_.Anchor().line});
    UpdateRows(layout.FirstRowOfLine(lo), layout.FirstRowOfLine(hi) + layout.RowsOfLine(hi) - 1);
  }
  // A text change counts as a move even when the caret's position is unchanged.
  bool moved = textChanged || core_.Caret() != before.caret || core_.Anchor() != before.anchor;
  if (moved) {
    NotifyAccessibility(textChanged);
    // The input method is told only when this pane has focus, so its candidate window follows the
    // caret.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImSurroundingText);
  }
  if (textChanged) emit Change();
  if (moved) emit CaretMoved();
}

void TEditor::SetSelStart(int offset) {
  Perform(
      [&] {
        core_.SetSelStart(offset);
        return false;
      },
      false);
}

void TEditor::SetSelLength(int length) {
  Perform(
      [&] {
        core_.SetSelLength(length);
        return false;
      },
      false);
}

void TEditor::ScrollCaret() { EnsureCaretVisible(); }

void TEditor::SetSelText(std::string_view text) {
  // There is no read-only check here, so the program can still write into a read-only pane.
  Perform([&] { return core_.ReplaceSelection(text); });
}

void TEditor::SelectAll() {
  Perform([&] {
    core_.SelectAll();
    return false;
  });
}

void TEditor::Undo() {
  // Undo and redo are blocked on a read-only pane even when the core holds history.
  if (readOnly_) return;
  Perform([&] { return core_.Undo(); });
}

void TEditor::Redo() {
  if (readOnly_) return;
  Perform([&] { return core_.Redo(); });
}

void TEditor::SelIndent() {
  if (readOnly_) return;
  Perform([&] { return core_.IndentLines(); });
}

void TEditor::SelUnIndent() {
  if (readOnly_) return;
  Perform([&] { return core_.UnIndentLines(); });
}

bool TEditor::Search(std::string_view text, uint16_t options) {
  bool found = false;
  Perform([&] {
    // The result leaves the lambda by reference. The lambda returns false because searching never
    // changes the text.
    found = core_.Search(text, options);
    return false;
  });
  return found;
}

void TEditor::CopyToClipboard() {
  // With no selection the clipboard keeps its previous content.
  if (!core_.HasSelection()) return;
  QString text = forms::FromCp932(core_.SelText());
  // Each CR LF becomes a single "\n" on the clipboard.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QApplication::clipboard()->setText(text);
}

void TEditor::CutToClipboard() {
  if (readOnly_ || !core_.HasSelection()) return;
  // The text is copied before the selection is deleted.
  CopyToClipboard();
  Perform([&] { return core_.DeleteSelection(); });
}

void TEditor::PasteFromClipboard() {
  if (readOnly_) return;
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (mime == nullptr || !mime->hasText()) return;
  std::string bytes;
  // One unrepresentable character refuses the whole paste. Nothing is inserted in that case.
  if (!ToBytesOrRefuse(mime->text(), bytes)) return;
  Perform([&] { return core_.ReplaceSelection(bytes); });
}

bool TEditor::ToBytesOrRefuse(const QString& text, std::string& bytes) {
  // This returns the index of the first character code page 932 cannot hold, or a negative value
  // when there is none.
  qsizetype bad = forms::FirstNonCp932Char(text);
  if (bad < 0 && forms::ToCp932(text, bytes)) return true;
  // If every character passed the check but conversion still failed, the first character is
  // reported.
  if (bad < 0) bad = 0;
  // A surrogate pair takes two UTF-16 units, so both units are taken to show the whole character.
  QString ch = text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1);
  Refusal()(this, QStringLiteral("エラー"),
            QStringLiteral("「%1」(U+%2) は Shift_JIS で表せない文字のため、入力できません。")
                .arg(ch, QString::number(ch.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
  return false;
}

bool TEditor::TypeQString(const QString& text, bool overwrite) {
  std::string bytes;
  // On refusal this returns false and nothing is typed.
  if (!ToBytesOrRefuse(text, bytes)) return false;
  Perform([&] { return core_.TypeText(bytes, overwrite); });
  return true;
}

// ---- rows and scrolling ----

void TEditor::UpdateMetrics() {
  QFontMetrics fm(font());
  // Both values are at least 1, because VisibleRows, VisibleCols, RowAtY and PosAtPoint divide by
  // them.
  cellW_ = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
  rowH_ = std::max(1, fm.height());
  ascent_ = fm.ascent();
  // The glyph and label caches depend on the font, so they are rebuilt.
  glyphs_.Reset(font());
  labels_.clear();
  glyphCache_.clear();
  UpdateScrollBars();
}

// Example: cellW_ 8 and Column 4 give (4 + 1) * 8 + 4 = 44 pixels. A Column below 1 counts as 1.
int TEditor::LeftbarWidth() const { return leftbar_.Visible ? (std::max(1, leftbar_.Column) + 1) * cellW_ + 4 : 0; }
int TEditor::RulerHeight() const { return ruler_.Visible ? rowH_ + 4 : 0; }
int TEditor::TextLeft() const { return LeftbarWidth() + margin_.Left; }
int TEditor::TextTop() const { return RulerHeight() + margin_.Top; }

// Example: a viewport 300 high with a ruler (16 + 4) and a top margin of 2 gives 278 / 16 = 17
// rows. Never fewer than 1.
int TEditor::VisibleRows() const { return std::max(1, (viewport()->height() - TextTop()) / rowH_); }
int TEditor::VisibleCols() const { return std::max(1, (viewport()->width() - TextLeft()) / cellW_); }

void TEditor::UpdateScrollBars() {
  QScrollBar* v = verticalScrollBar();
  // The last row may be scrolled to the top, so the maximum is the row count minus 1.
  int maxTop = std::max(0, RowCount() - 1);
  v->setPageStep(VisibleRows());
  v->setSingleStep(1);
  v->setRange(0, maxTop);  // may move the value, which reports the new top row
  // When the setRange call has already moved the value, SetTopRow finds it equal and returns at
  // once.
  if (topRow_ > maxTop) SetTopRow(maxTop);
  QScrollBar* h = horizontalScrollBar();
  // Two extra cells leave room for the caret after the longest row. Example: widest 100, 40
  // visible columns gives a maximum of 62.
  int widest = core_.Layout().WidestRowBytes(core_.Doc()) + 2;
  h->setPageStep(VisibleCols());
  h->setRange(0, std::max(0, widest - VisibleCols()));
}

void TEditor::UpdateRows(int firstRow, int lastRow) {
  int from = std::max(firstRow, topRow_);
  // The end includes the partly visible row below the last full one. Example: top 10 with 17
  // visible rows allows rows 10 to 27.
  int to = std::min(lastRow, topRow_ + VisibleRows());
  if (from > to) return;
  int y0 = TextTop() + (from - topRow_) * rowH_;
  int y1 = TextTop() + (to - topRow_ + 1) * rowH_;
  viewport()->update(QRect(0, y0, viewport()->width(), y1 - y0));
}

void TEditor::OnVScroll(int value) {
  // This guard stops a second TopRowChange when SetTopRow calls this directly and the scroll bar
  // reports the same value too.
  if (value == topRow_) return;
  topRow_ = value;
  viewport()->update();
  emit TopRowChange();
}

void TEditor::SetTopRow(int row) {
  // Example: with no rows the row is forced to 0.
  row = std::clamp(row, 0, std::max(0, RowCount() - 1));
  if (row == topRow_) return;
  // The range can lag the row count (set before UpdateScrollBars ran). Widening it keeps setValue
  // from clamping the row.
  if (verticalScrollBar()->maximum() < row) verticalScrollBar()->setRange(0, std::max(0, RowCount() - 1));
  verticalScrollBar()->setValue(row);
  OnVScroll(row);  // in case the scroll bar was already there
}

// Unknown codes are ignored. A page is VisibleRows.
void TEditor::VScroll(int code) {
  switch (code) {
    case SB_LINEUP:
      SetTopRow(topRow_ - 1);
      break;
    case SB_LINEDOWN:
      SetTopRow(topRow_ + 1);
      break;
    case SB_PAGEUP:
      SetTopRow(topRow_ - VisibleRows());
      break;
    case SB_PAGEDOWN:
      SetTopRow(topRow_ + VisibleRows());
      break;
    default:
      break;
  }
}

void TEditor::EnsureCaretVisible() {
  int row = core_.CaretRow();
  int rows = VisibleRows();
  // This is the smallest vertical move. Example: 17 rows, top 10, caret row 30 gives top 14,
  // making the caret the last visible row.
  if (row < topRow_) {
    SetTopRow(row);
  } else if (row >= topRow_ + rows) {
    SetTopRow(row - rows + 1);
  }
  int cell = core_.CaretCell();
  QScrollBar* h = horizontalScrollBar();
  int cols = VisibleCols();
  // Horizontal moves leave a quarter of the view as context. Example: 40 columns at value 50. A
  // caret at cell 45 gives value 35. A caret at cell 95 gives 95 - 40 + 10 = 65.
  if (cell < h->value()) {
    h->setValue(std::max(0, cell - cols / 4));
  } else if (cell >= h->value() + cols) {
    // The caret may sit past the widest row, so the range is widened before moving there.
    if (h->maximum() < cell) h->setMaximum(cell);
    h->setValue(cell - cols + std::max(1, cols / 4));
  }
}

QPoint TEditor::CaretPos() const {
  int x = TextLeft() + (core_.CaretCell() - horizontalScrollBar()->value()) * cellW_;
  int y = TextTop() + (core_.CaretRow() - topRow_) * rowH_;
  // Positions are computed in viewport coordinates and mapped to this widget, whose origin differs
  // by the frame.
  return viewport()->mapTo(this, QPoint(x, y));
}

int TEditor::RowAtY(int y) const {
  int dy = y - TextTop();
  // A point above the text area maps to the row before the top row, then the clamp applies.
  int row = topRow_ + (dy < 0 ? -1 : dy / rowH_);
  return std::clamp(row, 0, std::max(0, RowCount() - 1));
}

TextPos TEditor::PosAtPoint(const QPoint& p, bool nearest) const {
  int row = RowAtY(p.y());
  // x is in pixels from the start of the row, including the cells scrolled off to the left.
  int x = std::max(0, p.x() - TextLeft()) + horizontalScrollBar()->value() * cellW_;
  TextPos pos = core_.Layout().PosAtCell(core_.Doc(), row, x / cellW_, false);
  if (!nearest) return pos;
  // Past the middle of the character under the point: the place after it.
  const std::string_view line = core_.Doc().Line(pos.line);
  PaneRow r = core_.Layout().Row(core_.Doc(), row);
  // At or past the row's end there is no character to split.
  if (pos.col >= r.end) return pos;
  int start = core_.Layout().CellOf(core_.Doc(), pos);
  int w = PaneCharCells(line, pos.col, start, caret_.TabSpaceCount);
  // Both sides are doubled to avoid halves. Example: cellW_ 8, a character at cell 4 two cells
  // wide, and x 41. Then 82 >= (8 + 2) * 8 = 80, so the position after it is taken.
  if (x * 2 >= (start * 2 + w) * cellW_) {
    TextPos next{pos.line, pos.col + PaneCharLen(line, pos.col)};
    // The end of a wrapped row belongs to the next row; stay on this one.
    if (next.col < r.end || core_.Layout().RowEndsLine(row)) return next;
  }
  return pos;
}

// ---- accessibility helpers ----

QString TEditor::AccessibleText() const {
  QString text = forms::FromCp932(core_.Doc().JoinedText());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

int TEditor::AccessiblePos(int offset) const {
  // Converting the text before the offset at once is far quicker than going
  // character by character; each CR LF becomes one "\n".
  std::string before = core_.Doc().JoinedText().substr(0, static_cast<size_t>(std::max(0, offset)));
  before = before.substr(0, static_cast<size_t>(core_.Doc().Offset(core_.Doc().PosAt(offset))));
  int breaks = 0;
  // Example: "ab\r\ncd" at offset 6 converts to 6 characters with 1 break, giving 5.
  for (size_t i = 0; i + 1 < before.size(); ++i)
    if (before[i] == '\r' && before[i + 1] == '\n') ++breaks;
  return static_cast<int>(forms::FromCp932(before).size()) - breaks;
}

int TEditor::OffsetOfAccessiblePos(int pos) const {
  // A trailing high surrogate is dropped so that half a character is not converted.
  QString before = AccessibleText().left(std::max(0, pos));
  if (!before.isEmpty() && before.back().isHighSurrogate()) before.chop(1);
  std::string bytes;
  if (!forms::ToCp932(before, bytes)) return forms::QtPosToCp932Offset(AccessibleText(), pos);
  // Each "\n" stands for CR LF, so one byte is added per break. Example: pos 3 in "ab\ncd" gives 3
  // bytes + 1 = 4, the offset after "ab\r\n".
  return static_cast<int>(bytes.size()) + static_cast<int>(before.count(QLatin1Char('\n')));
}

void TEditor::NotifyAccessibility(bool textChanged) {
  // Without an active assistive client this is skipped, since AccessibleText converts the whole
  // text.
  if (!QAccessible::isActive()) return;
  if (textChanged) {
    QAccessibleValueChangeEvent ev(this, AccessibleText());
    QAccessible::updateAccessibility(&ev);
  }
  // The caret position is sent on every call, whether or not the text changed.
  QAccessibleTextCursorEvent ev(this, AccessiblePos(core_.Doc().Offset(core_.Caret())));
  QAccessible::updateAccessibility(&ev);
}

}  // namespace editor
