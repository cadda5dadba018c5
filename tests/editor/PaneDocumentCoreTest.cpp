// The pane's document: whole-text round trips and offsets with CR LF counted 2.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "editor/core/PaneDocument.h"

namespace editor {
namespace {

TEST(PaneDocument, WholeTextReadsEveryLineWithABreakAndNeverGrows) {
  struct Case {
    std::string in, out;
    int lines;
  };
  const Case cases[] = {
      {"", "", 0},
      {"a", "a\r\n", 1},
      {"a\r\n", "a\r\n", 1},
      {"a\r\n\r\n", "a\r\n\r\n", 2},
      {"\r\n", "\r\n", 1},
      {"a\nb\rc", "a\r\nb\r\nc\r\n", 3},
      {"a\r\r\nb", "a\r\n\r\nb\r\n", 3},
      {"a\rb\rc\r", "a\r\nb\r\nc\r\n", 3},
      {"a\n\rb", "a\r\n\r\nb\r\n", 3},
  };
  PaneDocument reused;  // also takes every case in turn, over the lines of the one before
  for (const Case& c : cases) {
    reused.SetText(c.in);
    EXPECT_EQ(reused.Text(), c.out) << "reused for " << c.in;
    PaneDocument doc;
    doc.SetText(c.in);
    EXPECT_EQ(doc.Text(), c.out) << c.in;
    EXPECT_EQ(doc.LineCount(), c.lines) << c.in;
    PaneDocument again;
    again.SetText(doc.Text());
    EXPECT_EQ(again.Text(), c.out) << "second round of " << c.in;
  }
}

TEST(PaneDocument, OffsetsCountBreaksAsTwoAndStayOnCharacterStarts) {
  PaneDocument doc;
  // Line 0: 表 (95 5C) a; line 1: ソ (83 5C) \ b
  doc.SetText(SJ("表a\r\nソ\\b"));
  struct Case {
    int offset;
    TextPos pos;
    int back;
  };
  const Case cases[] = {
      {0, {0, 0}, 0}, {1, {0, 0}, 0},  // inside 表
      {3, {0, 3}, 3}, {4, {0, 3}, 3},  // inside the break
      {5, {1, 0}, 5}, {6, {1, 0}, 5},  // inside ソ, whose trail byte is 0x5C
      {7, {1, 2}, 7}, {8, {1, 3}, 8}, {9, {1, 4}, 9}, {99, {1, 4}, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc.PosAt(c.offset), c.pos) << c.offset;
    EXPECT_EQ(doc.Offset(doc.PosAt(c.offset)), c.back) << c.offset;
  }
  EXPECT_EQ(doc.Length(), 9);
  EXPECT_EQ(doc.JoinedText(), SJ("表a\r\nソ\\b"));
}

TEST(PaneDocument, ReplaceAcrossLinesReturnsTheEndOfTheNewText) {
  PaneDocument doc;
  doc.SetText("one\r\ntwo\r\nthree");
  TextPos end = doc.Replace({0, 1}, {2, 2}, "X\nYY");
  EXPECT_EQ(end, (TextPos{1, 2}));
  EXPECT_EQ(doc.Text(), "oX\r\nYYree\r\n");
  EXPECT_EQ(doc.Extract({0, 2}, {1, 1}), "\r\nY");
}

}  // namespace
}  // namespace editor
