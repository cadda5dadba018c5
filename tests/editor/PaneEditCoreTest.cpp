// Editing through the pane core: selection offsets, typing, indent rules,
// undo with its limit and the modified flag.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "editor/core/PaneCore.h"

namespace editor {
namespace {

// The joined text with the caret as "|" (and the anchor as "^" when there is a selection).
std::string Show(const PaneCore& core) {
  // Offsets are byte positions in the joined text, where each line break counts as two bytes, so
  // they index straight into text.
  std::string text = core.Doc().JoinedText();
  int caret = core.Doc().Offset(core.Caret());
  int anchor = core.Doc().Offset(core.Anchor());
  if (anchor != caret) {
    // The later marker goes in first so the earlier offset still points at the same byte;
    // inserting "|" at the earlier caret first would push the anchor's byte one place on.
    if (anchor > caret) {
      text.insert(anchor, "^");
      text.insert(caret, "|");
    } else {
      text.insert(caret, "|");
      text.insert(anchor, "^");
    }
  } else {
    text.insert(caret, "|");
  }
  return text;
}

PaneCore With(const std::string& text, int caret) {
  PaneCore core;
  // SetText puts the caret back at the start of the text, so the caret is set only after it.
  core.SetText(text);
  core.SetSelStart(caret);
  return core;
}

TEST(PaneEdit, SelectionOffsetsCountLineBreaksAsTwo) {
  PaneCore core = With(SJ("表\r\nab\r\ncd"), 0);
  core.SetSelStart(4);
  core.SetSelLength(5);
  EXPECT_EQ(core.SelText(), "ab\r\nc");
  EXPECT_EQ(core.Caret(), (TextPos{2, 1})) << "the caret stands at the selection's end";
  EXPECT_EQ(core.SelStart(), 4);
  EXPECT_EQ(core.SelLength(), 5);
  core.ReplaceSelection("X\r\nY");
  EXPECT_EQ(Show(core), SJ("表\r\nX\r\nY|d"));
  EXPECT_TRUE(core.Modified());
  // Setting the start lands inside neither a double-byte character nor a break.
  core.SetSelStart(1);
  // Offset 1 is the second byte of 表 and offset 3 lies between the \r and \n of the first break;
  // each moves back to the start of its character.
  EXPECT_EQ(core.SelStart(), 0);
  core.SetSelStart(3);
  EXPECT_EQ(core.SelStart(), 2);
}

TEST(PaneEdit, TypingInsertsOrOverwritesWholeCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int caret;
    std::string typed;
    bool overwrite;
    std::string expected;
  };
  // Overwrite takes whole characters: the two bytes of 表 replace "bc", one "x" replaces both bytes
  // of 表, and what is typed past the line end goes in before the break instead of removing it.
  const Case cases[] = {
      {"insert", "abc", 1, "x", false, "ax|bc"},
      {"overwrite a single byte", "abc", 1, "x", true, "ax|c"},
      {"double-byte over two single bytes", "abcd", 1, SJ("表"), true, SJ("a表|d")},
      {"single byte over a double-byte char", SJ("表ソ"), 0, "x", true, SJ("x|ソ")},
      {"overwrite stops at the line end", "ab\r\ncd", 1, "xyz", true, "axyz|\r\ncd"},
      {"trail byte 0x5C is not a backslash", SJ("ソ"), 2, "\\", true, SJ("ソ\\|")},
  };
  for (const Case& c : cases) {
    PaneCore core = With(c.text, c.caret);
    core.TypeText(c.typed, c.overwrite);
    EXPECT_EQ(Show(core), c.expected) << c.name;
  }
}

TEST(PaneEdit, NewLineIndentsLikeTheLineAboveAndBackSpaceUnindents) {
  // Offset 13 is the end of "    a = 1": four bytes for "if" and its break plus nine; each new
  // line copies the blanks that lead the line it breaks.
  PaneCore core = With("if\r\n    a = 1", 13);
  core.NewLine();
  EXPECT_EQ(Show(core), "if\r\n    a = 1\r\n    |");
  core.TypeText("  b", false);
  core.NewLine();
  EXPECT_EQ(Show(core), "if\r\n    a = 1\r\n      b\r\n      |");
  // Back space in the leading blanks returns to the indent of the nearest line above indented less.
  core.BackSpace();
  // From six blanks back space drops to the four of "    a = 1", then to the none of "if"; at
  // column zero it removes the line break itself.
  EXPECT_EQ(Show(core), "if\r\n    a = 1\r\n      b\r\n    |");
  core.BackSpace();
  EXPECT_EQ(Show(core), "if\r\n    a = 1\r\n      b\r\n|");
  core.BackSpace();
  EXPECT_EQ(Show(core), "if\r\n    a = 1\r\n      b|");
  core.BackSpace();
  EXPECT_EQ(Show(core), "if\r\n    a = 1\r\n      |") << "after text back space takes one character";
}

TEST(PaneEdit, BackSpaceAndDeleteTakeWholeCharacters) {
  // Caret 3 follows 表 (bytes 1-2); back space takes both its bytes, then each delete takes the
  // whole break and then the whole ソ.
  PaneCore core = With(SJ("a表\r\nソb"), 3);
  core.BackSpace();
  EXPECT_EQ(Show(core), SJ("a|\r\nソb"));
  core.DeleteChar();
  EXPECT_EQ(Show(core), SJ("a|ソb"));
  core.DeleteChar();
  EXPECT_EQ(Show(core), SJ("a|b"));
  core.SetSelStart(0);
  // At offset zero there is nothing before the caret, and back space reports that by returning
  // false.
  EXPECT_FALSE(core.BackSpace());
}

TEST(PaneEdit, SoftTabsReachTheNextEightCellStop) {
  PaneCore core = With(SJ("表"), 2);
  // 表 fills cells 0-1, so the first tab adds six blanks to reach cell 8 and the second eight more
  // to reach 16; blanks are written, not a tab character.
  core.TabKey();
  EXPECT_EQ(Show(core), SJ("表      |"));
  core.TabKey();
  EXPECT_EQ(core.CaretCell(), 16);
}

TEST(PaneEdit, IndentAndUnindentTheSelectedLines) {
  PaneCore core = With("a\r\n\r\n  b\r\nc", 1);
  core.SetSelLength(6);  // from after "a" to inside "  b"; "c" is not touched
  EXPECT_TRUE(core.IndentLines());
  EXPECT_EQ(Show(core), "^        a\r\n\r\n          b|\r\nc");
  EXPECT_TRUE(core.UnIndentLines());
  EXPECT_TRUE(core.UnIndentLines());
  EXPECT_EQ(Show(core), "^a\r\n\r\nb|\r\nc");
  EXPECT_FALSE(core.UnIndentLines()) << "nothing left to take away";
  // A selection ending at the start of a line leaves that line alone.
  core.SetSelStart(0);
  core.SetSelLength(3);
  core.IndentLines();
  EXPECT_EQ(core.Doc().Line(1), "");
  EXPECT_EQ(core.Doc().Line(0), "        a");
  EXPECT_EQ(core.Doc().Line(2), "b");
}

TEST(PaneEdit, UndoRestoresTextAndSelectionUpToTheLimit) {
  PaneCore core = With("", 0);
  // Seventy one-letter edits against an undo limit of 64: after 64 undos the first six letters
  // remain, and the text still differs from what SetText gave, so it stays modified.
  for (int i = 0; i < 70; ++i) core.TypeText(std::string(1, static_cast<char>('a' + i % 26)), false);
  std::string all = core.Text();
  int undone = 0;
  while (core.Undo()) ++undone;
  EXPECT_EQ(undone, 64);
  EXPECT_EQ(core.Doc().JoinedText(), all.substr(0, 6));
  EXPECT_TRUE(core.Modified());
  while (core.Redo()) {
  }
  EXPECT_EQ(core.Text(), all);

  core = With("one two", 4);
  core.SetSelLength(3);
  core.ReplaceSelection(SJ("三"));
  // The flag is cleared after the replacement, so the undo below must set it again; the undo also
  // brings back the old selection of "two", from 4 to 7.
  core.SetModified(false);
  ASSERT_TRUE(core.Undo());
  EXPECT_EQ(Show(core), "one ^two|");
  EXPECT_TRUE(core.Modified());
  ASSERT_TRUE(core.Redo());
  EXPECT_EQ(Show(core), SJ("one 三|"));
  EXPECT_FALSE(core.CanRedo());
  core.TypeText("x", false);
  core.Undo();
  core.TypeText("y", false);
  EXPECT_FALSE(core.CanRedo()) << "a new edit drops the redo steps";
}

TEST(PaneEdit, SettingTheTextStartsAfresh) {
  PaneCore core = With("abc", 3);
  core.TypeText("d", false);
  // SetText drops the undo steps and the modified flag and puts the caret at the start, whatever
  // was typed before.
  core.SetText("xyz\r\n");
  EXPECT_FALSE(core.CanUndo());
  EXPECT_FALSE(core.Modified());
  EXPECT_EQ(core.Caret(), (TextPos{0, 0}));
}

TEST(PaneEdit, CaretMovesByCharactersRowsAndWords) {
  // Caret 4 follows 表 (bytes 2-3), so left lands on column 2, and two rights pass 表 and then the
  // line end.
  PaneCore core = With(SJ("ab表\r\nx\r\nlong line"), 4);
  core.MoveBy(PaneMove::Left, false);
  EXPECT_EQ(core.Caret(), (TextPos{0, 2}));
  core.MoveBy(PaneMove::Right, false);
  core.MoveBy(PaneMove::Right, false);
  EXPECT_EQ(core.Caret(), (TextPos{1, 0})) << "right at a line end goes to the next line";
  core.SetSelStart(3);
  EXPECT_EQ(core.Caret(), (TextPos{0, 2}));
  // Down keeps the wanted cell 2: the one-character line "x" can only give its end, column 1, but
  // the next line gets column 2 again, and the selection from {1,1} spans the break.
  core.MoveBy(PaneMove::Down, false);
  EXPECT_EQ(core.Caret(), (TextPos{1, 1})) << "short line: its end";
  core.MoveBy(PaneMove::Down, true);
  EXPECT_EQ(core.Caret(), (TextPos{2, 2})) << "the wanted cell is kept over the short line";
  EXPECT_EQ(core.SelText(), "\r\nlo");
  core.MoveBy(PaneMove::WordLeft, false);
  EXPECT_EQ(core.Caret(), (TextPos{2, 0}));
  core.MoveBy(PaneMove::WordRight, false);
  EXPECT_EQ(core.Caret(), (TextPos{2, 5}));
  core.MoveBy(PaneMove::DocEnd, false);
  // There are only three rows, so ten rows up stops at the first line.
  core.MoveBy(PaneMove::PageUp, false, 10);
  EXPECT_EQ(core.Caret().line, 0);
  // Column 3 is inside 表; the word selected is 表 alone, not joined to the letters "ab" before it.
  core.SelectWordAt({0, 3});
  EXPECT_EQ(core.SelText(), SJ("表"));
}

}  // namespace
}  // namespace editor
