#pragma once
// Display rows of a pane. With word wrap off every line is one row; with it on
// a line is cut after at most WrapByte cells, never inside a double-byte
// character, and the cut moves back so that no row begins with a character of
// FollowStr nor ends with one of LeadStr.
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/PaneDocument.h"

namespace editor {

struct PaneWrapOption {
  int WrapByte = 80;
  // The line-end mark may stand past the last cell; without it a line that
  // fills its last row gets one more (empty) row for the mark.
  bool FollowRetMark = true;
  std::string FollowStr;  // code page 932 characters that may not begin a row
  std::string LeadStr;    // ... that may not end a row
  std::string PunctuationStr;
  bool FollowPunctuation = false;
  bool Leading = false;
  bool WordBreak = false;

  // The settings a new pane has, with the system's kinsoku sets.
  static PaneWrapOption Defaults();
};

struct PaneRow {
  int line = 0;
  int start = 0;  // byte column of the row's first character
  int end = 0;    // byte column after its last character
};

class PaneLayout {
 public:
  void Configure(bool wordWrap, const PaneWrapOption& option, int tabSize);
  bool WordWrap() const { return wordWrap_; }
  int TabSize() const { return tabSize_; }

  void Rebuild(const PaneDocument& doc);
  // Lines [first, first + removed) of the old text became [first, first + inserted).
  void UpdateLines(const PaneDocument& doc, int first, int removed, int inserted);

  int RowCount() const { return flat_ ? lines_ : static_cast<int>(rowLine_.size()); }
  PaneRow Row(const PaneDocument& doc, int row) const;
  int FirstRowOfLine(int line) const { return flat_ ? line : lineFirstRow_[line]; }
  int RowsOfLine(int line) const { return flat_ ? 1 : lineFirstRow_[line + 1] - lineFirstRow_[line]; }
  int LineOfRow(int row) const { return flat_ ? row : rowLine_[row]; }
  // True for the last row of a line (the row that carries the line's end).
  bool RowEndsLine(int row) const { return flat_ || row + 1 >= RowCount() || rowLine_[row + 1] != rowLine_[row]; }

  // The row holding `pos`; a place at a cut belongs to the row after it.
  int RowOfPos(TextPos pos) const;
  // The cell column of `pos` within its row.
  int CellOf(const PaneDocument& doc, TextPos pos) const;
  // The place at `cell` of `row`: the start of the character under the cell,
  // or the nearer edge of it when `nearest`; past the end the row's end.
  TextPos PosAtCell(const PaneDocument& doc, int row, int cell, bool nearest) const;
  // Cells the row's text takes.
  int RowCells(const PaneDocument& doc, int row) const;
  // The widest row in bytes (an estimate of the widest in cells for the scroll range).
  int WidestRowBytes(const PaneDocument& doc) const;

  // Row starts of one line (pure; exposed for tests).
  std::vector<int> WrapLine(std::string_view line, bool hasBreak) const;

 private:
  void AppendLineRows(const PaneDocument& doc, int line, std::vector<int>& rowLine, std::vector<int>& rowStart) const;
  void RebuildLineIndex();
  bool InSet(const std::vector<bool>& set, std::string_view s, int i) const;
  int RowStart(int row) const { return flat_ ? 0 : rowStart_[row]; }

  bool wordWrap_ = false;
  PaneWrapOption option_ = PaneWrapOption::Defaults();
  int tabSize_ = 8;
  std::vector<bool> followSet_, leadSet_;
  // Without wrapping every line is one row starting at its first byte: the
  // rows are not stored then (a long note's panes would hold three numbers a
  // line for nothing), only their count.
  bool flat_ = true;
  int lines_ = 0;
  std::vector<int> rowLine_;       // line of each row
  std::vector<int> rowStart_;      // byte column where each row starts
  std::vector<int> lineFirstRow_;  // first row of each line, plus the row count at the end
};

}  // namespace editor
