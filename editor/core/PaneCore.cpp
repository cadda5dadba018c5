// PaneCore: caret and selection moves, edits with undo, typing, line breaks, tabs, indenting of lines, and search.
#include "editor/core/PaneCore.h"

#include <algorithm>
#include <utility>
#include <climits>

#include "editor/core/PaneSearch.h"
#include "editor/core/PaneText.h"
#include "foundation/LineSplit.h"

namespace editor {
namespace {

// Implements PaneCore's operations on top of its PaneDocument, PaneLayout and PaneUndo. Edits go
// through Edit, which records the removed and inserted text with the caret offsets as an undo
// step. Edit then calls ReplaceRaw, which changes the document and tells the layout how many lines
// were replaced by how many. Undo and Redo call ReplaceRaw directly, so replaying a step pushes no
// new one. Moves clamp their target through the document and reset the remembered cell, except
// vertical moves, which keep desiredCell_ so a column survives across shorter rows.
bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// Character classes for word moves and double clicks.
int CharClass(std::string_view line, int i) {
  // Read unsigned so that the ranges above 0x7F compare correctly.
  unsigned char c = static_cast<unsigned char>(line[i]);
  if (PaneCharLen(line, i) == 2) {
    if (c == 0x81 && static_cast<unsigned char>(line[i + 1]) == 0x40) return 0;  // full-width blank
    if (c == 0x82) return 4;                                                     // hiragana, full-width letters
    if (c == 0x83) return 5;                                                     // katakana
    return 6;
  }
  if (c == ' ' || c == '\t') return 0;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return 1;
  if (c >= 0xA1 && c <= 0xDF) return 3;
  return 2;
}

}  // namespace

// Lays out the empty document so that RowCount and the row queries work before any text is set.
PaneCore::PaneCore() { Relayout(); }

void PaneCore::Relayout() {
  layout_.Configure(wordWrap_, wrap_, caretOpt_.TabSpaceCount);
  layout_.Rebuild(doc_);
}

void PaneCore::SetWordWrap(bool on) {
  wordWrap_ = on;
  Relayout();
}

void PaneCore::SetWrapOption(const PaneWrapOption& option) {
  wrap_ = option;
  Relayout();
}

void PaneCore::SetCaretOption(const PaneCaretOption& option) {
  caretOpt_ = option;
  // A tab width below 1 is raised to 1, which keeps the modulo in TabKey from dividing by zero.
  if (caretOpt_.TabSpaceCount < 1) caretOpt_.TabSpaceCount = 1;
  Relayout();
}

void PaneCore::SetText(std::string_view text) {
  doc_.SetText(text);
  AfterSetText();
}

void PaneCore::TakeText(std::string&& text) {
  doc_.TakeText(std::move(text));
  AfterSetText();
}

void PaneCore::AfterSetText() {
  // Rebuilds the rows from scratch and drops all undo steps, since their offsets refer to the old
  // text.
  layout_.Rebuild(doc_);
  undo_.Clear();
  modified_ = false;
  caret_ = anchor_ = {};
  desiredCell_ = -1;
}

void PaneCore::SetSelStart(int offset) {
  // PosAt turns a flat offset, with each line break counted 2, into a line and column.
  caret_ = anchor_ = doc_.PosAt(offset);
  desiredCell_ = -1;
}

void PaneCore::SetSelLength(int length) {
  anchor_ = caret_;
  // Negative lengths count as 0; the anchor stays at the old caret and the caret moves to the end.
  caret_ = doc_.PosAt(doc_.Offset(caret_) + std::max(0, length));
  desiredCell_ = -1;
}

void PaneCore::SetSelection(TextPos anchor, TextPos caret) {
  anchor_ = doc_.Clamp(anchor);
  caret_ = doc_.Clamp(caret);
  desiredCell_ = -1;
}

void PaneCore::MoveCaret(TextPos to, bool extend) {
  caret_ = doc_.Clamp(to);
  if (!extend) anchor_ = caret_;
  desiredCell_ = -1;
}

void PaneCore::SelectAll() { SetSelection({0, 0}, doc_.End()); }

void PaneCore::SelectWordAt(TextPos pos) {
  pos = doc_.Clamp(pos);
  const std::string_view line = doc_.Line(pos.line);
  if (line.empty()) {
    SetSelection(pos, pos);
    return;
  }
  // At a line's end the character before the caret decides the class, so a double click past the
  // last word still selects that word.
  int at = pos.col < static_cast<int>(line.size()) ? pos.col : PanePrevCharStart(line, pos.col);
  int cls = CharClass(line, at);
  int from = at;
  while (from > 0 && CharClass(line, PanePrevCharStart(line, from)) == cls) from = PanePrevCharStart(line, from);
  int to = at;
  while (to < static_cast<int>(line.size()) && CharClass(line, to) == cls) to += PaneCharLen(line, to);
  SetSelection({pos.line, from}, {pos.line, to});
}

void PaneCore::SelectRows(int fromRow, int toRow) {
  if (RowCount() == 0) return;
  fromRow = std::clamp(fromRow, 0, RowCount() - 1);
  toRow = std::clamp(toRow, 0, RowCount() - 1);
  int lo = std::min(fromRow, toRow), hi = std::max(fromRow, toRow);
  PaneRow first = layout_.Row(doc_, lo);
  PaneRow last = layout_.Row(doc_, hi);
  TextPos end{last.line, last.end};
  // A whole row is taken with its line break when it has one.
  if (layout_.RowEndsLine(hi) && last.line + 1 < doc_.BufferLines()) end = {last.line + 1, 0};
  // Dragging upward puts the caret at the first row's start, with the anchor at the far end.
  if (fromRow <= toRow) {
    SetSelection({first.line, first.start}, end);
  } else {
    SetSelection(end, {first.line, first.start});
  }
}

int PaneCore::CaretLineColumn() const {
  int row = CaretRow();
  int cells = CaretCell();
  // Adds the cells of the earlier wrapped rows of the same line to the caret's cell in its own
  // row.
  for (int r = layout_.FirstRowOfLine(caret_.line); r < row; ++r) cells += layout_.RowCells(doc_, r);
  return cells;
}

int PaneCore::LineCells(int line, int col) const {
  const std::string_view s = doc_.Line(line);
  int cells = 0;
  // Counts up to byte col; the running count is passed so that a tab fills up to the next stop.
  for (int i = 0; i < col && i < static_cast<int>(s.size()); i += PaneCharLen(s, i))
    cells += PaneCharCells(s, i, cells, caretOpt_.TabSpaceCount);
  return cells;
}

void PaneCore::MoveBy(PaneMove move, bool extend, int pageRows) {
  TextPos to = caret_;
  int keepCell = -1;
  const std::string_view line = doc_.Line(caret_.line);
  switch (move) {
    case PaneMove::Left:
      // With a selection and no extend, Left and Right collapse it to its near or far end instead
      // of moving.
      if (HasSelection() && !extend) {
        to = SelFrom();
      } else if (caret_.col > 0) {
        to.col = PanePrevCharStart(line, caret_.col);
      } else if (caret_.line > 0) {
        to = {caret_.line - 1, static_cast<int>(doc_.Line(caret_.line - 1).size())};
      }
      break;
    case PaneMove::Right:
      if (HasSelection() && !extend) {
        to = SelTo();
      } else if (caret_.col < static_cast<int>(line.size())) {
        to.col += PaneCharLen(line, caret_.col);
      } else if (caretOpt_.NextLine && caret_.line + 1 < doc_.BufferLines()) {
        to = {caret_.line + 1, 0};
      }
      break;
    case PaneMove::Up:
    case PaneMove::Down:
    case PaneMove::PageUp:
    case PaneMove::PageDown: {
      int step = (move == PaneMove::Up || move == PaneMove::Down) ? 1 : std::max(1, pageRows);
      if (move == PaneMove::Up || move == PaneMove::PageUp) step = -step;
      // The first vertical move remembers the caret's cell and later ones reuse it, so passing
      // through a short row keeps the column; it is written back after MoveCaret resets it.
      keepCell = desiredCell_ >= 0 ? desiredCell_ : CaretCell();
      // The target row is clamped to the document, so PageDown near the end stops at the last row.
      int row = std::clamp(CaretRow() + step, 0, RowCount() - 1);
      to = layout_.PosAtCell(doc_, row, keepCell, false);
      break;
    }
    case PaneMove::RowStart: {
      PaneRow r = layout_.Row(doc_, CaretRow());
      to = {r.line, r.start};
      break;
    }
    case PaneMove::RowEnd:
      // A cell beyond any row's width lands on the row's last position.
      to = layout_.PosAtCell(doc_, CaretRow(), INT_MAX / 2, false);
      break;
    case PaneMove::DocStart:
      to = {0, 0};
      break;
    case PaneMove::DocEnd:
      to = doc_.End();
      break;
    case PaneMove::WordLeft:
      // At a line's start WordLeft goes to the end of the previous line.
      if (caret_.col == 0) {
        if (caret_.line > 0) to = {caret_.line - 1, static_cast<int>(doc_.Line(caret_.line - 1).size())};
      } else {
        int i = PanePrevCharStart(line, caret_.col);
        while (i > 0 && CharClass(line, i) == 0) i = PanePrevCharStart(line, i);
        int cls = CharClass(line, i);
        while (i > 0 && CharClass(line, PanePrevCharStart(line, i)) == cls) i = PanePrevCharStart(line, i);
        to.col = i;
      }
      break;
    case PaneMove::WordRight: {
      int n = static_cast<int>(line.size());
      if (caret_.col >= n) {
        if (caret_.line + 1 < doc_.BufferLines()) to = {caret_.line + 1, 0};
      } else {
        int i = caret_.col;
        int cls = CharClass(line, i);
        while (i < n && CharClass(line, i) == cls) i += PaneCharLen(line, i);
        while (i < n && CharClass(line, i) == 0) i += PaneCharLen(line, i);
        to.col = i;
      }
      break;
    }
  }
  MoveCaret(to, extend);
  if (keepCell >= 0) desiredCell_ = keepCell;
}

void PaneCore::ReplaceRaw(TextPos from, TextPos to, std::string_view text, TextPos& end) {
  // Counted before Replace changes the document, so the layout gets both the old and the new line
  // count of the range.
  int removedLines = to.line - from.line + 1;
  end = doc_.Replace(from, to, text);
  layout_.UpdateLines(doc_, from.line, removedLines, end.line - from.line + 1);
}

TextPos PaneCore::Edit(TextPos from, TextPos to, std::string_view text) {
  from = doc_.Clamp(from);
  to = doc_.Clamp(to);
  // Either order of ends is accepted.
  if (to < from) std::swap(from, to);
  PaneEdit e;
  e.offset = doc_.Offset(from);
  e.removed = doc_.Extract(from, to);
  // Line breaks are kept as CR LF so that offsets in the undo steps stay exact.
  std::string normalized;
  // ForEachLine splits the text into lines, which are joined again with CR LF so that each break
  // matches the 2 that offsets count for it.
  ForEachLine(
      text,
      [&normalized, first = true](std::string_view line) mutable {
        if (!first) normalized += "\r\n";
        first = false;
        normalized += line;
        return true;
      },
      TLastLine::Keep);
  e.inserted = normalized;
  // The selection before the edit is saved as offsets, which Undo restores.
  e.anchorBefore = doc_.Offset(anchor_);
  e.caretBefore = doc_.Offset(caret_);
  TextPos end;
  ReplaceRaw(from, to, normalized, end);
  // After the edit the caret sits just past the inserted text.
  e.anchorAfter = e.caretAfter = e.offset + static_cast<int>(normalized.size());
  undo_.Push(std::move(e));
  modified_ = true;
  caret_ = anchor_ = end;
  desiredCell_ = -1;
  return end;
}

bool PaneCore::Undo() {
  if (!undo_.CanUndo()) return false;
  PaneEdit e = undo_.TakeUndo();
  TextPos end;
  // Removes the inserted range, measured from the step's offset, and puts the removed text back.
  ReplaceRaw(doc_.PosAt(e.offset), doc_.PosAt(e.offset + static_cast<int>(e.inserted.size())), e.removed, end);
  anchor_ = doc_.PosAt(e.anchorBefore);
  caret_ = doc_.PosAt(e.caretBefore);
  desiredCell_ = -1;
  // Undoing also marks the text modified; the flag is not returned to false.
  modified_ = true;
  return true;
}

bool PaneCore::Redo() {
  if (!undo_.CanRedo()) return false;
  PaneEdit e = undo_.TakeRedo();
  TextPos end;
  ReplaceRaw(doc_.PosAt(e.offset), doc_.PosAt(e.offset + static_cast<int>(e.removed.size())), e.inserted, end);
  anchor_ = doc_.PosAt(e.anchorAfter);
  caret_ = doc_.PosAt(e.caretAfter);
  desiredCell_ = -1;
  modified_ = true;
  return true;
}

bool PaneCore::ReplaceSelection(std::string_view text) {
  // An empty text with no selection would change nothing, so no undo step is pushed.
  if (text.empty() && !HasSelection()) return false;
  Edit(SelFrom(), SelTo(), text);
  return true;
}

bool PaneCore::DeleteSelection() {
  if (!HasSelection()) return false;
  Edit(SelFrom(), SelTo(), {});
  return true;
}

bool PaneCore::TypeText(std::string_view text, bool overwrite) {
  if (text.empty()) return false;
  // A selection is replaced even in overwrite mode.
  if (!overwrite || HasSelection()) return ReplaceSelection(text);
  // Overwrite takes as many cells of the line as the new text has bytes.
  const std::string_view line = doc_.Line(caret_.line);
  int need = static_cast<int>(text.size());
  int end = caret_.col;
  int taken = 0;
  // Takes whole characters until at least as many bytes as the text are covered, so typing "ab"
  // over a two-byte character and "x" replaces only the two-byte character; at the line's end it
  // stops and the rest is inserted.
  while (taken < need && end < static_cast<int>(line.size())) {
    taken += PaneCharLen(line, end);
    end += PaneCharLen(line, end);
  }
  Edit(caret_, {caret_.line, end}, text);
  return true;
}

bool PaneCore::NewLine() {
  std::string text = "\r\n";
  if (caretOpt_.AutoIndent) {
    // The indent comes from the line where the selection starts, and only from the blanks before
    // its column.
    TextPos from = SelFrom();
    const std::string_view line = doc_.Line(from.line);
    int n = 0;
    while (n < from.col && n < static_cast<int>(line.size())) {
      if (IsBlankByte(line[n])) {
        ++n;
      } else if (PaneCharLen(line, n) == 2 && static_cast<unsigned char>(line[n]) == 0x81 &&
                 static_cast<unsigned char>(line[n + 1]) == 0x40) {
        n += 2;
      } else {
        break;
      }
    }
    // Example: caret at column 6 of "    x = 1" inserts CR LF and four spaces.
    text += line.substr(0, n);
  }
  Edit(SelFrom(), SelTo(), text);
  return true;
}

bool PaneCore::BackSpace() {
  if (DeleteSelection()) return true;
  if (caret_ == TextPos{0, 0}) return false;
  const std::string_view line = doc_.Line(caret_.line);
  if (caret_.col == 0) {
    // At column 0 the line break before the caret is removed, joining the line to the one above.
    Edit({caret_.line - 1, static_cast<int>(doc_.Line(caret_.line - 1).size())}, caret_, {});
    return true;
  }
  bool inIndent = caretOpt_.BackSpaceUnIndent;
  // Un-indenting applies only while every byte before the caret is a space or tab.
  for (int i = 0; inIndent && i < caret_.col; ++i) inIndent = IsBlankByte(line[i]);
  if (inIndent) {
    // Back to the indent of the nearest line above that is indented less.
    int cell = LineCells(caret_.line, caret_.col);
    int target = 0;
    for (int l = caret_.line - 1; l >= 0; --l) {
      const std::string_view above = doc_.Line(l);
      int n = 0;
      while (n < static_cast<int>(above.size()) && IsBlankByte(above[n])) ++n;
      if (n == static_cast<int>(above.size())) continue;  // blank lines do not count
      int indent = LineCells(l, n);
      if (indent < cell) {
        target = indent;
        break;
      }
    }
    int keep = 0;
    while (keep < caret_.col && LineCells(caret_.line, keep + 1) <= target) ++keep;
    std::string pad(static_cast<size_t>(target - LineCells(caret_.line, keep)), ' ');
    Edit({caret_.line, keep}, caret_, pad);
    return true;
  }
  // Removes one whole character, both bytes of a two-byte one.
  Edit({caret_.line, PanePrevCharStart(line, caret_.col)}, caret_, {});
  return true;
}

bool PaneCore::DeleteChar() {
  if (DeleteSelection()) return true;
  const std::string_view line = doc_.Line(caret_.line);
  if (caret_.col < static_cast<int>(line.size())) {
    Edit(caret_, {caret_.line, caret_.col + PaneCharLen(line, caret_.col)}, {});
    return true;
  }
  // At the end of the last line there is nothing to delete.
  if (caret_.line + 1 >= doc_.BufferLines()) return false;
  Edit(caret_, {caret_.line + 1, 0}, {});
  return true;
}

bool PaneCore::TabKey() {
  // Indents only when the selection spans more than one line.
  if (caretOpt_.TabIndent && HasSelection() && SelFrom().line != SelTo().line) return IndentLines();
  if (!caretOpt_.SoftTab) return TypeText("\t", false);
  // Example with width 4: at cell 6 this inserts 2 spaces to reach cell 8.
  int n = caretOpt_.TabSpaceCount - CaretCell() % caretOpt_.TabSpaceCount;
  return ReplaceSelection(std::string(static_cast<size_t>(n), ' '));
}

std::pair<int, int> PaneCore::SelectedLines() const {
  TextPos from = SelFrom(), to = SelTo();
  int last = to.line;
  // A selection that ends at column 0 of a later line leaves that line out.
  if (to.col == 0 && to.line > from.line) --last;
  return {from.line, last};
}

bool PaneCore::ReplaceLines(int first, int last, const std::string& block) {
  std::string old = doc_.Extract({first, 0}, {last, static_cast<int>(doc_.Line(last).size())});
  // Returns false with no undo step when the block is unchanged, such as when un-indenting lines
  // that have no indent.
  if (old == block) return false;
  TextPos end = Edit({first, 0}, {last, static_cast<int>(doc_.Line(last).size())}, block);
  // The rewritten lines stay selected so the same command can be repeated.
  SetSelection({first, 0}, end);
  return true;
}

bool PaneCore::IndentLines() {
  if (!HasSelection()) return false;
  auto [first, last] = SelectedLines();
  std::string unit = caretOpt_.SoftTab ? std::string(static_cast<size_t>(caretOpt_.TabSpaceCount), ' ') : "\t";
  std::string block;
  for (int l = first; l <= last; ++l) {
    if (l > first) block += "\r\n";
    // Empty lines get no indent.
    if (!doc_.Line(l).empty()) block += unit;
    block += doc_.Line(l);
  }
  return ReplaceLines(first, last, block);
}

bool PaneCore::UnIndentLines() {
  if (!HasSelection()) return false;
  auto [first, last] = SelectedLines();
  std::string block;
  for (int l = first; l <= last; ++l) {
    if (l > first) block += "\r\n";
    const std::string_view line = doc_.Line(l);
    int n = 0;
    // Removes one leading tab, or else up to TabSpaceCount leading spaces.
    if (!line.empty() && line[0] == '\t') {
      n = 1;
    } else {
      while (n < caretOpt_.TabSpaceCount && n < static_cast<int>(line.size()) && line[n] == ' ') ++n;
    }
    block += line.substr(static_cast<size_t>(n));
  }
  return ReplaceLines(first, last, block);
}

namespace {

// The document's lines as the search reads them, without a copy of the text.
class TDocumentLines : public TSearchLines {
 public:
  explicit TDocumentLines(const PaneDocument& doc) : doc_(doc) {}
  int Count() const override { return doc_.BufferLines(); }
  std::string_view Line(int i) const override { return doc_.Line(i); }
  // The start offset counts each line before it with its CR LF.
  int Start(int i) const override { return doc_.Offset({i, 0}); }

 private:
  const PaneDocument& doc_;
};

}  // namespace

bool PaneCore::Search(std::string_view pattern, uint16_t options) {
  SearchHit hit;
  // A forward search starts at the selection's end so the current hit is not found again; a
  // backward one starts at its start.
  if (!FindInLines(TDocumentLines(doc_), pattern, options, (options & SearchForward) ? SelTo() : SelFrom(), hit))
    return false;
  SetSelection(doc_.PosAt(hit.start), doc_.PosAt(hit.start + hit.length));
  return true;
}

}  // namespace editor
