// Search with the option bits of the find and replace commands.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"
#include "editor/core/PaneCore.h"
#include "editor/core/PaneSearch.h"
#include "editor/core/PaneText.h"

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
  // Without SearchForward the search runs backward, as the cases with 0 show.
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
    PaneCore core;
    core.SetText(c.text);
    core.SetSelStart(c.from);
    // Every from in the cases sits on a character start, so SetSelStart must leave it as given.
    ASSERT_EQ(core.SelStart(), c.from) << c.name;
    const bool found = core.Search(c.pattern, c.options);
    EXPECT_EQ(found, c.found) << c.name;
    // Places are compared only where both agree on a hit; a disagreement on found is already
    // reported above.
    if (found && c.found) {
      EXPECT_EQ(core.SelStart(), c.start) << c.name;
      EXPECT_EQ(core.SelLength(), c.length) << c.name;
    }
  }
}

TEST(PaneSearch, PaneSearchSelectsTheHitAndGoesOnFromIt) {
  PaneCore core;
  // Bytes: "x" at 0, the two-byte ｘ at 7-8 after "x = 1" and its break, the last "x" at 15.
  core.SetText(SJ("x = 1\r\nｘ = 2\r\nx = 3"));
  ASSERT_TRUE(core.Search("x", SearchForward | SearchNoZenHan));
  EXPECT_EQ(core.SelStart(), 0);
  // The hit stays selected and the next forward search passes over it, so each call moves on to
  // the next hit.
  ASSERT_TRUE(core.Search("x", SearchForward | SearchNoZenHan));
  EXPECT_EQ(core.SelStart(), 7);
  EXPECT_EQ(core.SelText(), SJ("ｘ"));
  ASSERT_TRUE(core.Search("x", SearchForward | SearchNoZenHan));
  EXPECT_EQ(core.SelStart(), 15);
  EXPECT_FALSE(core.Search("x", SearchForward | SearchNoZenHan)) << "no wrap-around";
  EXPECT_EQ(core.SelStart(), 15) << "a miss leaves the selection";
  // Going backward from 15 without SearchNoZenHan the two-byte ｘ does not match "x", so the first
  // x is hit.
  ASSERT_TRUE(core.Search("x", 0));
  EXPECT_EQ(core.SelStart(), 0) << "backward and matching case: the full-width one is skipped";
}

// The search over the whole text at once, as one string folded from its
// start: the rule the line-at-a-time search stands in for.
bool WholeTextFind(std::string_view text, std::string_view pattern, uint16_t options, int from, SearchHit& hit) {
  // One character of a string: its folded key, its byte range and whether the options make it a
  // blank or break to skip.
  struct U {
    std::string key;
    int start, end;
    bool skip;
  };
  const bool breaks = options & SearchIgnoreLineBreaks, blanks = options & SearchIgnoreSpaces;
  auto key = [&](std::string_view ch) {
    // One character of the text alone, searched for itself, gives its key.
    std::string k(ch);
    for (char& c : k)
      if (!(options & SearchMatchCase) && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return k;
  };
  auto units = [&](std::string_view s, bool drop) {
    std::vector<U> out;
    for (int i = 0; i < static_cast<int>(s.size());) {
      // A lead byte takes the next byte with it unless it is the last byte, where it stands alone.
      const int len = PaneIsLead(static_cast<unsigned char>(s[i])) && i + 1 < static_cast<int>(s.size()) ? 2 : 1;
      const std::string_view ch = s.substr(i, len);
      const bool skip =
          (breaks && (ch == "\r" || ch == "\n")) || (blanks && (ch == " " || ch == "\t" || ch == SJ("　")));
      // The pattern drops skipped characters; the text keeps them, marked, so byte ranges stay
      // those of the text.
      if (!(skip && drop)) out.push_back({key(ch), i, i + len, skip});
      i += len;
    }
    return out;
  };
  std::string pat;
  for (const U& u : units(pattern, true)) pat += u.key;
  // An empty pattern, or one made only of skipped blanks and breaks, never matches.
  if (pat.empty()) return false;
  const std::vector<U> t = units(text, false);
  auto word = [&](int i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    return !PaneIsLead(c) && (isalnum(c) || c == '_');
  };
  // Returns the index one past the last text unit used, or -1; skipped units are passed only while
  // pattern remains, so a hit also ends on a real character.
  auto matchAt = [&](int first) {
    if (t[first].skip) return -1;
    size_t p = 0;
    int u = first;
    while (p < pat.size()) {
      if (u >= static_cast<int>(t.size())) return -1;
      if (t[u].skip && u > first) {
        ++u;
        continue;
      }
      // Keys are compared whole, so a two-byte character of the text cannot match half of a
      // pattern character.
      if (pat.compare(p, t[u].key.size(), t[u].key) != 0) return -1;
      p += t[u].key.size();
      ++u;
    }
    return u;
  };
  const bool forward = options & SearchForward;
  // Forward walks units from the start and backward from the end, so the first hit accepted is the
  // nearest to from.
  for (int n = static_cast<int>(t.size()), k = 0; k < n; ++k) {
    const int first = forward ? k : n - 1 - k;
    // Forward hits must start at or after from; backward ones must start before it and, checked
    // below, end at or before it.
    if (forward ? t[first].start < from : t[first].start >= from) continue;
    const int e = matchAt(first);
    if (e <= first) continue;
    const int start = t[first].start, end = t[e - 1].end;
    if (options & SearchWholeWord) {
      // A whole-word hit is rejected when its first byte and the character before it are both
      // letters, digits or underscores, or when its last character's first byte and the byte after
      // it are; lead bytes never count.
      if (start > 0 && word(start) && word(PanePrevCharStart(text, start))) continue;
      if (end < static_cast<int>(text.size()) && word(t[e - 1].start) && word(end)) continue;
    }
    // Example: "ab ab ab" backward from 7: the hit at 6 ends at 8 and is passed over, the units at
    // 5 and 4 do not match, and 3 gives the hit {3, 2}.
    if (forward ? start < from : end > from) continue;
    hit = {start, end - start};
    return true;
  }
  return false;
}

// Every place on a character, pattern and option against the whole-text
// rule, through a pane. The texts hold letters of both cases and
// widths, blanks, breaks and empty lines; no folding of widths is asked
// here, which the whole-text rule above leaves out.
TEST(PaneSearch, LineAtATimeFindsWhatTheWholeTextRuleFinds) {
  const std::string texts[] = {
      "ab Ab aB\r\nab_ab (ab)\r\n\r\nxab",
      SJ("ａｂ ab　a b\r\nｶﾞab ガab\r\n a\tb "),
      "a\r\nb a\r\n\r\nb\r\n",
      "",
  };
  const std::string patterns[] = {"ab", "a b", "b\r\na", "B", SJ("ａｂ")};
  const uint16_t optionSets[] = {0, SearchMatchCase, SearchWholeWord, SearchIgnoreLineBreaks | SearchIgnoreSpaces,
                                 SearchWholeWord | SearchIgnoreLineBreaks | SearchIgnoreSpaces};
  for (const std::string& text : texts) {
    PaneCore core;
    core.SetText(text);
    for (const std::string& pattern : patterns)
      for (uint16_t set : optionSets)
        for (uint16_t direction : {uint16_t(0), SearchForward})
          for (int from = 0; from <= static_cast<int>(text.size()); ++from) {
            const uint16_t options = set | direction;
            const std::string what =
                U8(text) + " / " + U8(pattern) + " / " + std::to_string(options) + " / " + std::to_string(from);
            // The pane searches from places on a character.
            core.SetSelStart(from);
            // Places inside a two-byte character or a break are moved by SetSelStart and are
            // skipped rather than searched from.
            if (core.SelStart() != from) continue;
            SearchHit expected;
            const bool found = WholeTextFind(text, pattern, options, from, expected);
            // ASSERT stops at the first difference, and the message names its text, pattern,
            // options and start.
            ASSERT_EQ(core.Search(pattern, options), found) << what;
            if (found) {
              ASSERT_EQ(std::pair(core.SelStart(), core.SelLength()), std::pair(expected.start, expected.length))
                  << what;
            }
          }
  }
}

// A search reads the lines between its start and its hit, not the text.
TEST(PaneSearch, ReadsOnlyTheLinesItPasses) {
  class TCountedLines : public TSearchLines {
   public:
    int Count() const override { return 10000; }
    std::string_view Line(int i) const override {
      // Line is const, so the count of reads is kept in a mutable field.
      ++reads;
      return i == 5000 || i == 4990 ? "a x" : "a b";
    }
    int Start(int i) const override { return i * 5; }
    mutable int reads = 0;
  };
  TCountedLines lines;
  SearchHit hit;
  ASSERT_TRUE(FindInLines(lines, "x", SearchForward | SearchWholeWord, {4995, 1}, hit));
  EXPECT_EQ(hit.start, 5000 * 5 + 2);
  EXPECT_LE(lines.reads, 10);
  lines.reads = 0;
  ASSERT_TRUE(FindInLines(lines, "x", SearchWholeWord, {4999, 1}, hit));
  EXPECT_EQ(hit.start, 4990 * 5 + 2);
  EXPECT_LE(lines.reads, 20);
  lines.reads = 0;
  EXPECT_FALSE(FindInLines(lines, "x", SearchForward, {5001, 0}, hit));
  EXPECT_EQ(lines.reads, 10000 - 5001);
}

}  // namespace
}  // namespace editor
