// Display rows: wrapping at WrapByte cells with the kinsoku sets, and the
// row <-> place mappings.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "editor/core/PaneCore.h"

namespace editor {
namespace {

// FollowRetMark decides whether a line's break mark may hang past a full row, as the test after
// the cases shows.
PaneLayout WrapAt(int wrapByte, bool followRetMark = true) {
  PaneLayout layout;
  PaneWrapOption o = PaneWrapOption::Defaults();
  o.WrapByte = wrapByte;
  o.FollowRetMark = followRetMark;
  layout.Configure(true, o, 8);
  return layout;
}

TEST(PaneLayout, WrapsAtWrapByteCellsWithoutSplittingAndWithKinsoku) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<int> starts;
  };
  // Starts are byte offsets of rows: in "12345678あ。" the 。 would open row two, which it may not,
  // so あ goes down and the cut is at 8; "（" at byte 7 may not end a row and goes down with あ; in
  // "12345\tabcde" the tab spans cells 5-7, "ab" fill 8-9 and "c" at byte 8 opens the next row;
  // six 。 leave no allowed cut, so it falls at byte 10.
  const Case cases[] = {
      {"fits", "1234567890", {0}},
      {"full-width", SJ("あいうえおか"), {0, 10}},
      {"double-byte char does not fit the last cell", SJ("123456789あ"), {0, 9}},
      {"may not begin a row: moves the previous char down", SJ("12345678あ。"), {0, 8}},
      {"may not end a row: moves down with the next", SJ("1234567（あい"), {0, 7}},
      {"half-width katakana are one cell", SJ("ｱｲｳｴｵｶｷｸｹｺｻ"), {0, 10}},
      {"half-width sound mark may not begin a row", SJ("ｱｲｳｴｵｶｷｸｹｺﾟ"), {0, 9}},
      {"trail bytes 0x5C stay with their lead", SJ("ソソソソソ\\"), {0, 10}},
      {"a tab reaches the next stop", "\tab", {0}},
      {"tab counts its cells", "12345\tabcde", {0, 8}},
      {"only forbidden chars: cut where it fits", SJ("。。。。。。"), {0, 10}},
      {"long line", std::string(25, 'x'), {0, 10, 20}},
  };
  PaneLayout layout = WrapAt(10);
  for (const Case& c : cases) EXPECT_EQ(layout.WrapLine(c.line, true), c.starts) << c.name;
}

TEST(PaneLayout, LineEndMarkGetsARowOfItsOwnOnlyWhenItMayNotHang) {
  // A ten-character line fills the row exactly; the second argument says the line ends in a break,
  // and only when that mark may not hang does it open a row starting at 10.
  EXPECT_EQ(WrapAt(10, true).WrapLine("1234567890", true), (std::vector<int>{0}));
  EXPECT_EQ(WrapAt(10, false).WrapLine("1234567890", true), (std::vector<int>{0, 10}));
  EXPECT_EQ(WrapAt(10, false).WrapLine("1234567890", false), (std::vector<int>{0})) << "the last line has no mark";
}

TEST(PaneLayout, WithoutWordWrapALineIsOneRow) {
  PaneCore core;
  // The break after "short" opens no row: two rows unwrapped, and three rows of 100 plus one once
  // wrapped.
  core.SetText(std::string(300, 'x') + "\r\nshort\r\n");
  EXPECT_EQ(core.RowCount(), 2);
  core.SetWrapOption([] {
    PaneWrapOption o = PaneWrapOption::Defaults();
    o.WrapByte = 100;
    return o;
  }());
  core.SetWordWrap(true);
  EXPECT_EQ(core.RowCount(), 4);
}

TEST(PaneLayout, RowsPlacesAndCellsMapBothWays) {
  PaneCore core;
  PaneWrapOption o = PaneWrapOption::Defaults();
  o.WrapByte = 6;
  core.SetWrapOption(o);
  core.SetWordWrap(true);
  // Bytes: a 0, b 1, 表 2-3, ソ 4-5, c 6, d 7; 表 and ソ fill cells 2-5, so the second row begins at
  // byte 6.
  core.SetText(SJ("ab表ソcd\r\nxy"));  // rows "ab表ソ" (6 cells), "cd", "xy"
  const PaneLayout& l = core.Layout();
  ASSERT_EQ(core.RowCount(), 3);
  EXPECT_EQ(l.LineOfRow(1), 0);
  EXPECT_EQ(l.FirstRowOfLine(1), 2);
  EXPECT_TRUE(l.RowEndsLine(1));
  EXPECT_FALSE(l.RowEndsLine(0));
  // A place at the cut belongs to the next row.
  EXPECT_EQ(l.RowOfPos({0, 6}), 1);
  EXPECT_EQ(l.CellOf(core.Doc(), {0, 6}), 0);
  EXPECT_EQ(l.CellOf(core.Doc(), {0, 4}), 4);
  // Cells inside a double-byte character: its start, or the nearer edge.
  EXPECT_EQ(l.PosAtCell(core.Doc(), 0, 3, false), (TextPos{0, 2}));
  EXPECT_EQ(l.PosAtCell(core.Doc(), 0, 3, true), (TextPos{0, 4}));
  // Past the end of a wrapped row the place stays on that row.
  EXPECT_EQ(l.RowOfPos(l.PosAtCell(core.Doc(), 0, 50, false)), 0);
  EXPECT_EQ(l.PosAtCell(core.Doc(), 1, 50, false), (TextPos{0, 8}));

  // Offset 7 lies between "c" and "d": one cell into row 1, column 7 of the line.
  core.SetSelStart(core.Doc().Offset({0, 7}));
  EXPECT_EQ(core.CaretRow(), 1);
  EXPECT_EQ(core.CaretCell(), 1);
  EXPECT_EQ(core.CaretLineColumn(), 7);
}

TEST(PaneLayout, TabsSpanToTheNextStop) {
  PaneCore core;
  core.SetText("\tx\r\nab\tc");
  const PaneLayout& l = core.Layout();
  // A tab runs to the next stop of eight cells, so "\t" from cell 0 and "ab\t" from cell 0 both
  // end at 8; cell 5 is nearer the tab's end and cell 3 its start; row 1 is "ab", the tab to 8 and
  // "c": nine cells.
  EXPECT_EQ(l.CellOf(core.Doc(), {0, 1}), 8);
  EXPECT_EQ(l.CellOf(core.Doc(), {1, 3}), 8);
  EXPECT_EQ(l.PosAtCell(core.Doc(), 0, 5, true), (TextPos{0, 1}));
  EXPECT_EQ(l.PosAtCell(core.Doc(), 0, 3, true), (TextPos{0, 0}));
  EXPECT_EQ(l.RowCells(core.Doc(), 1), 9);
}

TEST(PaneLayout, EditsKeepTheRowsAFullLayoutWouldGive) {
  PaneCore core;
  PaneWrapOption o = PaneWrapOption::Defaults();
  o.WrapByte = 7;
  o.FollowRetMark = false;
  core.SetWrapOption(o);
  core.SetWordWrap(true);
  const std::string pieces[] = {"a", "\r\n", SJ("表"), "1234567", SJ("。"), "\t", SJ("ｱ")};
  XorShift64 rnd(42);
  // A fresh core laid out from the whole text is the reference: after each of 400 random edits
  // every row kept across edits must match it in line, start and end. The fixed seed makes a
  // failing step repeat.
  for (int step = 0; step < 400; ++step) {
    int len = core.Doc().Length();
    // Taking the remainder of len + 1 lets a place be the text's end; SetSelStart moves an offset
    // that falls inside a character or break.
    int a = static_cast<int>(rnd() % (len + 1));
    int b = static_cast<int>(rnd() % (len + 1));
    core.SetSelStart(std::min(a, b));
    // Only one edit in four acts on a selection; the rest act at a bare caret.
    core.SetSelLength(rnd() % 4 == 0 ? std::abs(a - b) : 0);
    if (rnd() % 3 == 0) {
      core.BackSpace();
    } else {
      core.ReplaceSelection(pieces[rnd() % std::size(pieces)]);
    }
    PaneCore fresh;
    fresh.SetWrapOption(o);
    fresh.SetWordWrap(true);
    fresh.SetText(core.Text());
    ASSERT_EQ(core.RowCount(), fresh.RowCount()) << "step " << step;
    for (int r = 0; r < core.RowCount(); ++r) {
      PaneRow x = core.Layout().Row(core.Doc(), r), y = fresh.Layout().Row(fresh.Doc(), r);
      ASSERT_TRUE(x.line == y.line && x.start == y.start && x.end == y.end) << "step " << step << " row " << r;
    }
  }
}

}  // namespace
}  // namespace editor
