// PaneLayout: lines wrapped at WrapByte cells with the kinsoku sets, rows kept after edits, cells to positions.
#include "editor/core/PaneLayout.h"

#include <algorithm>

#include "editor/core/PaneText.h"
#include "platform/SysText.h"

namespace editor {
namespace {

// The table has one entry per value of PaneCharCode; the string is walked character by character
// so a double-byte character marks its own code and not its two bytes.
std::vector<bool> CharSet(const std::string& chars) {
  std::vector<bool> set(65536, false);
  for (int i = 0; i < static_cast<int>(chars.size()); i += PaneCharLen(chars, i)) set[PaneCharCode(chars, i)] = true;
  return set;
}

}  // namespace

// Only the three character sets are filled here; WrapByte, FollowRetMark and the other fields keep
// their member defaults.
PaneWrapOption PaneWrapOption::Defaults() {
  PaneWrapOption o;
  o.FollowStr = JText("、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ");
  o.LeadStr = JText("（［｛「『([{｢");
  o.PunctuationStr = JText("、。，．,.｡､");
  return o;
}

// Stored rows are not recomputed here, so Rebuild has to follow for them to reflect the new
// settings; a tab size below 1 becomes 1.
void PaneLayout::Configure(bool wordWrap, const PaneWrapOption& option, int tabSize) {
  wordWrap_ = wordWrap;
  option_ = option;
  tabSize_ = std::max(1, tabSize);
  followSet_ = CharSet(option_.FollowStr);
  leadSet_ = CharSet(option_.LeadStr);
}

// An empty set, as a layout has before Configure, contains nothing.
bool PaneLayout::InSet(const std::vector<bool>& set, std::string_view s, int i) const {
  return !set.empty() && set[PaneCharCode(s, i)];
}

std::vector<int> PaneLayout::WrapLine(std::string_view line, bool hasBreak) const {
  std::vector<int> starts{0};
  if (!wordWrap_ || option_.WrapByte <= 0) return starts;
  const int len = static_cast<int>(line.size());
  int rowStart = 0;
  int cell = 0;
  int i = 0;
  while (i < len) {
    int clen = PaneCharLen(line, i);
    // The width is asked with the current cell so that a tab's width depends on where it falls.
    int w = PaneCharCells(line, i, cell, tabSize_);
    // `i > rowStart` lets a character wider than WrapByte stand alone on its row instead of
    // cutting before it forever.
    if (cell + w > option_.WrapByte && i > rowStart) {
      // Move the cut back over characters that may not begin the next row or
      // end this one; a row is never left empty by it.
      int cut = i;
      // Example with WrapByte 5 and "ab(cd)": ')' reaches cell 6, it is in FollowStr, so the cut
      // moves to 'd'; 'd' is not in FollowStr and 'c' is not in LeadStr, giving rows "ab(c" and
      // "d)". At most 16 characters are stepped back.
      for (int guard = 0; guard < 16 && cut > rowStart; ++guard) {
        int prev = PanePrevCharStart(line, cut);
        bool bad = InSet(followSet_, line, cut) || InSet(leadSet_, line, prev);
        if (!bad) break;
        cut = prev;
      }
      if (cut <= rowStart) cut = i;
      starts.push_back(cut);
      rowStart = cut;
      cell = 0;
      // Scanning resumes at the cut, so the characters moved down are measured again from cell 0.
      i = cut;
      continue;
    }
    cell += w;
    i += clen;
  }
  // Example with WrapByte 3: "abc" followed by a break fills its row, giving starts {0, 3}, the
  // second an empty row for the mark; the last line has no break and gets none.
  if (!option_.FollowRetMark && hasBreak && cell >= option_.WrapByte && len > 0) starts.push_back(len);
  return starts;
}

// `line + 1 < BufferLines()` is whether a break follows the line; the last line has none.
void PaneLayout::AppendLineRows(const PaneDocument& doc, int line, std::vector<int>& rowLine,
                                std::vector<int>& rowStart) const {
  if (!wordWrap_) {
    rowLine.push_back(line);
    rowStart.push_back(0);
    return;
  }
  for (int s : WrapLine(doc.Line(line), line + 1 < doc.BufferLines())) {
    rowLine.push_back(line);
    rowStart.push_back(s);
  }
}

// The flat case frees the row vectors with swaps and keeps only the line count that RowCount
// returns.
void PaneLayout::Rebuild(const PaneDocument& doc) {
  flat_ = !wordWrap_ || option_.WrapByte <= 0;
  lines_ = doc.BufferLines();
  if (flat_) {
    std::vector<int>().swap(rowLine_);
    std::vector<int>().swap(rowStart_);
    std::vector<int>().swap(lineFirstRow_);
    return;
  }
  rowLine_.clear();
  rowStart_.clear();
  rowLine_.reserve(doc.BufferLines());
  rowStart_.reserve(doc.BufferLines());
  for (int i = 0; i < doc.BufferLines(); ++i) AppendLineRows(doc, i, rowLine_, rowStart_);
  RebuildLineIndex();
}

// The document must already hold the new text; `lineFirstRow_.size() - 1` is the old line count,
// and an edit reaching the old last line rebuilds everything.
void PaneLayout::UpdateLines(const PaneDocument& doc, int first, int removed, int inserted) {
  if (flat_) {
    lines_ = doc.BufferLines();
    return;
  }
  // An edit that changes which line is last always covers the old last line,
  // so the rows of the lines outside the range stay as they are.
  if (lineFirstRow_.empty() || first + removed > static_cast<int>(lineFirstRow_.size()) - 1) {
    Rebuild(doc);
    return;
  }
  int rowFrom = lineFirstRow_[first];
  int rowTo = lineFirstRow_[first + removed];
  std::vector<int> newLine, newStart;
  for (int i = first; i < first + inserted && i < doc.BufferLines(); ++i) AppendLineRows(doc, i, newLine, newStart);
  int shift = inserted - removed;
  if (shift != 0) {
    // Line numbers are shifted before the erase because `rowTo` indexes the old vector.
    for (int r = rowTo; r < RowCount(); ++r) rowLine_[r] += shift;
  }
  rowLine_.erase(rowLine_.begin() + rowFrom, rowLine_.begin() + rowTo);
  rowStart_.erase(rowStart_.begin() + rowFrom, rowStart_.begin() + rowTo);
  rowLine_.insert(rowLine_.begin() + rowFrom, newLine.begin(), newLine.end());
  rowStart_.insert(rowStart_.begin() + rowFrom, newStart.begin(), newStart.end());
  // When neither line numbers nor the row count of the range changed, the old line index still
  // holds.
  if (shift != 0 || newLine.size() != static_cast<size_t>(rowTo - rowFrom)) {
    RebuildLineIndex();
  }
}

// Rows are walked backward so each line keeps its smallest row; example rowLine {0, 0, 1} gives
// lineFirstRow {0, 2, 3}. Every line needs at least one row, which WrapLine always gives.
void PaneLayout::RebuildLineIndex() {
  int lines = rowLine_.empty() ? 0 : rowLine_.back() + 1;
  lineFirstRow_.assign(lines + 1, 0);
  for (int r = RowCount() - 1; r >= 0; --r) lineFirstRow_[rowLine_[r]] = r;
  lineFirstRow_[lines] = RowCount();
}

PaneRow PaneLayout::Row(const PaneDocument& doc, int row) const {
  PaneRow r;
  if (flat_) {
    r.line = row;
    r.end = static_cast<int>(doc.Line(row).size());
    return r;
  }
  r.line = rowLine_[row];
  r.start = rowStart_[row];
  // Only a line's last row ends at the line's end; the others end where the next row starts.
  r.end = RowEndsLine(row) ? static_cast<int>(doc.Line(r.line).size()) : rowStart_[row + 1];
  return r;
}

int PaneLayout::RowOfPos(TextPos pos) const {
  if (flat_) return pos.line;
  int first = lineFirstRow_[pos.line];
  int last = lineFirstRow_[pos.line + 1] - 1;
  int r = first;
  while (r < last && rowStart_[r + 1] <= pos.col) ++r;
  return r;
}

int PaneLayout::CellOf(const PaneDocument& doc, TextPos pos) const {
  int row = RowOfPos(pos);
  const std::string_view line = doc.Line(pos.line);
  int cell = 0;
  for (int i = RowStart(row); i < pos.col && i < static_cast<int>(line.size()); i += PaneCharLen(line, i)) {
    cell += PaneCharCells(line, i, cell, tabSize_);
  }
  return cell;
}

TextPos PaneLayout::PosAtCell(const PaneDocument& doc, int row, int cell, bool nearest) const {
  PaneRow r = Row(doc, row);
  const std::string_view line = doc.Line(r.line);
  int c = 0;
  int i = r.start;
  while (i < r.end) {
    int w = PaneCharCells(line, i, c, tabSize_);
    if (cell < c + w) {
      // Example: a character two cells wide at c = 4 and cell 5 gives 10 >= 10, so the place after
      // it is returned.
      if (nearest && cell * 2 >= c * 2 + w) return {r.line, i + PaneCharLen(line, i)};
      return {r.line, i};
    }
    c += w;
    i += PaneCharLen(line, i);
  }
  // At the end of a wrapped row the place belongs to the next row, so stop one
  // character earlier there unless the row is empty.
  if (!RowEndsLine(row) && r.end > r.start) return {r.line, PanePrevCharStart(line, r.end)};
  return {r.line, r.end};
}

int PaneLayout::RowCells(const PaneDocument& doc, int row) const {
  PaneRow r = Row(doc, row);
  const std::string_view line = doc.Line(r.line);
  int c = 0;
  for (int i = r.start; i < r.end; i += PaneCharLen(line, i)) c += PaneCharCells(line, i, c, tabSize_);
  return c;
}

int PaneLayout::WidestRowBytes(const PaneDocument& doc) const {
  int widest = 0;
  if (!wordWrap_) {
    for (int i = 0; i < doc.BufferLines(); ++i) widest = std::max(widest, static_cast<int>(doc.Line(i).size()));
    return widest;
  }
  // With wrapping the width is WrapByte plus 2 whatever the text, a negative WrapByte counting as
  // 0.
  return std::max(option_.WrapByte, 0) + 2;
}

}  // namespace editor
