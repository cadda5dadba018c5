// Search with the option bits of the find and replace commands.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "editor/core/PaneCore.h"
#include "editor/core/PaneSearch.h"

namespace editor {
namespace {

TEST(PaneSearch, OptionBitsDecideWhatMatches) {
  struct Case {
    const char* name;
    std::string text, pattern;
    uint16_t options;
    int from;
    bool found;
    int start, length;
  };
  const uint16_t F = SearchForward;
  const Case cases[] = {
      {"plain", "a = abc", "abc", F, 0, true, 4, 3},
      {"case ignored", "x ABC", "abc", F, 0, true, 2, 3},
      {"case kept", "x ABC abc", "abc", F | SearchMatchCase, 0, true, 6, 3},
      {"full-width letters fold case too", SJ("ＡＢ"), SJ("ａｂ"), F, 0, true, 0, 4},
      {"full and half width differ", SJ("ＡＢＣ abc"), "abc", F | SearchMatchCase, 0, true, 7, 3},
      {"full and half width equal", SJ("x ＡＢＣ"), "ABC", F | SearchNoZenHan, 0, true, 2, 6},
      {"katakana widths equal", SJ("ｶﾞｲﾄﾞ"), SJ("ガイド"), F | SearchNoZenHan, 0, true, 0, 5},
      {"whole word rejects a part", "abcd abc", "abc", F | SearchWholeWord, 0, true, 5, 3},
      {"whole word beside symbols", "(abc)", "abc", F | SearchWholeWord, 0, true, 1, 3},
      {"line break in the way", "ab\r\ncd", "bc", F, 0, false, 0, 0},
      {"line breaks skipped", "ab\r\ncd", "bc", F | SearchIgnoreLineBreaks, 0, true, 1, 4},
      {"blanks skipped", SJ("a \t　b"), "ab", F | SearchIgnoreSpaces, 0, true, 0, 6},
      {"blanks in the pattern dropped", "a  b", "a b", F | SearchIgnoreSpaces, 0, true, 0, 4},
      {"only blanks never hit", "a  b", "  ", F | SearchIgnoreSpaces, 0, false, 0, 0},
      {"hit starts on a character, not a skipped blank", " x", "x", F | SearchIgnoreSpaces, 0, true, 1, 1},
      {"trail byte 0x5C is no backslash", SJ("ソ表\\"), "\\", F, 0, true, 4, 1},
      {"trail byte 0x41 is no letter A", SJ("アA"), "a", F, 0, true, 2, 1},
      {"forward from an offset", "ab ab", "ab", F, 1, true, 3, 2},
      {"forward: nothing after", "ab ab", "ab", F, 4, false, 0, 0},
      {"backward: the last hit ending before", "ab ab ab", "ab", 0, 7, true, 3, 2},
      {"backward from the start", "ab", "ab", 0, 0, false, 0, 0},
      {"empty pattern", "ab", "", F, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SearchHit hit;
    bool found = FindText(c.text, c.pattern, c.options, c.from, hit);
    EXPECT_EQ(found, c.found) << c.name;
    if (found && c.found) {
      EXPECT_EQ(hit.start, c.start) << c.name;
      EXPECT_EQ(hit.length, c.length) << c.name;
    }
  }
}

TEST(PaneSearch, PaneSearchSelectsTheHitAndGoesOnFromIt) {
  PaneCore core;
  core.SetText(SJ("x = 1\r\nｘ = 2\r\nx = 3"));
  ASSERT_TRUE(core.Search("x", SearchForward | SearchNoZenHan));
  EXPECT_EQ(core.SelStart(), 0);
  ASSERT_TRUE(core.Search("x", SearchForward | SearchNoZenHan));
  EXPECT_EQ(core.SelStart(), 7);
  EXPECT_EQ(core.SelText(), SJ("ｘ"));
  ASSERT_TRUE(core.Search("x", SearchForward | SearchNoZenHan));
  EXPECT_EQ(core.SelStart(), 15);
  EXPECT_FALSE(core.Search("x", SearchForward | SearchNoZenHan)) << "no wrap-around";
  EXPECT_EQ(core.SelStart(), 15) << "a miss leaves the selection";
  ASSERT_TRUE(core.Search("x", 0));
  EXPECT_EQ(core.SelStart(), 0) << "backward and matching case: the full-width one is skipped";
}

}  // namespace
}  // namespace editor
