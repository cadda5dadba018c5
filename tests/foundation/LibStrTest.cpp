// The Shift_JIS string routines on texts whose trail bytes look like ASCII delimiters, and the width and case mapping.
#include <gtest/gtest.h>

#include "foundation/LibStr.h"
#include "tests/support/TestSupport.h"

namespace {

// Two-byte characters whose trail byte equals an ASCII delimiter.
const std::string kHyo = "\x95\x5C";        // 表, trail "\"
const std::string kSo = "\x83\x5C";         // ソ, trail "\"
const std::string kMinus = "\x81\x7C";      // －, trail "|"
const std::string kPlus = "\x81\x7B";       // ＋, trail "{"
const std::string kTimes = "\x81\x7E";      // ×, trail "~"
const std::string kWave = "\x81\x60";       // ～, trail "`"
const std::string kIdeoSpace = "\x81\x40";  // ideographic space, trail "@"

TEST(LibStr, CharacterPositionsAndCounts) {
  const std::string aAb =
      "a\x82\xA0"
      "b";  // a, あ, b
  struct Case {
    std::string s;
    int length;
    int n;  // character number for SjisBytePos
    int bytePos;
  };
  const Case cases[] = {
      {aAb, 3, 3, 4},     {aAb, 3, 1, 1},         {aAb, 3, 0, 1}, {aAb, 3, 4, 5},  // one past the last character
      {aAb, 3, 9, 5},                                                              // stops at the end
      {"", 0, 3, 1},      {kHyo + "\\", 2, 2, 3},  // the trail byte is no character of its own
      {"x\x95", 2, 2, 2},                          // a lone lead byte at the end is one character
      {"x\x95", 2, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SjisLength(c.s), c.length) << U8(c.s);
    EXPECT_EQ(SjisBytePos(c.s, c.n), c.bytePos) << U8(c.s) << " n=" << c.n;
  }

  struct CountCase {
    std::string s;
    int from, n, bytes;
  };
  const CountCase counts[] = {
      {aAb, 1, 2, 3}, {aAb, 2, 1, 2},  {aAb, 1, 9, 4},     {aAb, 5, 1, 0},
      {aAb, 1, 0, 0}, {aAb, 1, -1, 0}, {"x\x95", 2, 1, 1},  // only the byte that exists
  };
  for (const auto& c : counts)
    EXPECT_EQ(SjisByteCount(c.s, c.from, c.n), c.bytes) << U8(c.s) << " from=" << c.from << " n=" << c.n;
}

TEST(LibStr, CopiesNeverSplitACharacter) {
  const std::string aAb =
      "a\x82\xA0"
      "b";
  const std::string s = kSo + "x" + kHyo;  // ソx表
  struct Case {
    const char* what;
    std::string got, want;
  };
  const Case cases[] = {
      {"Copy middle", SjisCopy(s, 2, 1), "x"},
      {"Copy to end", SjisCopy(s, 2, 9), "x" + kHyo},
      {"Copy after end", SjisCopy(s, 4, 1), ""},
      {"Copy two-byte", SjisCopy(s, 1, 1), kSo},
      {"Left 2", SjisLeft(s, 2), kSo + "x"},
      {"Left past end", SjisLeft(s, 9), s},
      {"Left 0", SjisLeft(s, 0), ""},
      {"Right 1", SjisRight(s, 1), kHyo},
      {"Right 2", SjisRight(s, 2), "x" + kHyo},
      {"Right of abc, 5", SjisRight("abc", 5), "abc"},
      {"Right 0", SjisRight("abc", 0), ""},
      {"LeftBytes 2", SjisLeftBytes(aAb, 2), "a"},
      {"LeftBytes 3", SjisLeftBytes(aAb, 3), "a\x82\xA0"},
      {"LeftBytes of あ, 1", SjisLeftBytes("\x82\xA0", 1), ""},
      {"LeftBytes 0", SjisLeftBytes(aAb, 0), ""},
      {"LeftBytes past end", SjisLeftBytes(aAb, 10), aAb},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(c.got), U8(c.want)) << c.what;
}

TEST(LibStr, DeleteRemovesWholeCharacters) {
  const std::string s = kSo + "x" + kHyo + "y";  // ソx表y
  struct Case {
    int i, n;
    std::string want;
  };
  const Case cases[] = {
      {1, 1, "x" + kHyo + "y"},
      {3, 1, kSo + "xy"},
      {2, 9, kSo},  // up to the end
      {5, 1, s},    // after the last character: nothing
      {2, 0, s},
  };
  for (const auto& c : cases) {
    std::string t = s;
    SjisDelete(t, c.i, c.n);
    EXPECT_EQ(U8(t), U8(c.want)) << "i=" << c.i << " n=" << c.n;
  }
}

TEST(LibStr, CharacterSetsMatchWholeCharactersOnly) {
  struct Case {
    std::string s, set;
    int posOfAny;
    int countLeading;
    std::string removed;
  };
  const Case cases[] = {
      // A trail byte never matches the one-byte character it equals...
      {kHyo, "\\", 0, 0, kHyo},
      {kSo + "\\", "\\", 2, 0, kSo},
      {kMinus + "|", "|", 2, 0, kMinus},
      {kPlus + "{", "{", 2, 0, kPlus},
      {kTimes + "~", "~", 2, 0, kTimes},
      {kWave + "`", "`", 2, 0, kWave},
      {kIdeoSpace + "@", "@", 2, 0, kIdeoSpace},
      // ...nor does a one-byte character match the trail byte of one in the set.
      {"\\" + kHyo, kHyo, 2, 0, "\\"},
      {"|", kMinus, 0, 0, "|"},
      // Two-byte characters of the set match as a whole.
      {"  " + kIdeoSpace + "x", " " + kIdeoSpace, 1, 3, "x"},
      {"x" + kIdeoSpace, kIdeoSpace, 2, 0, "x"},
      {"a%b%", "%", 2, 0, "ab"},
      {"abc", "", 0, 0, "abc"},
      {"", "abc", 0, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SjisPosOfAny(c.s, c.set), c.posOfAny) << U8(c.s) << " / " << U8(c.set);
    EXPECT_EQ(SjisCountLeading(c.s, c.set), c.countLeading) << U8(c.s) << " / " << U8(c.set);
    EXPECT_EQ(U8(SjisRemoveChars(c.s, c.set)), U8(c.removed)) << U8(c.s) << " / " << U8(c.set);
  }
}

TEST(LibStr, RepeatAndSpaces) {
  EXPECT_EQ(RepeatStr("ab", 3), "ababab");
  EXPECT_EQ(RepeatStr(kHyo, 2), kHyo + kHyo);
  EXPECT_EQ(RepeatStr("ab", 0), "");
  EXPECT_EQ(RepeatStr("ab", -2), "");
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(Spaces(-1), "");
}

TEST(LibStr, MapStringFoldsWidthAndCase) {
  constexpr uint32_t kFold = LCMAP_HALFWIDTH | LCMAP_LOWERCASE;
  struct Case {
    const char* in;
    uint32_t flags;
    const char* want;
  };
  const Case cases[] = {
      {"ＡＢｃ１", kFold, "abc1"},
      {"Ｘ＋Ｙ－Ｚ＝１．５", kFold, "x+y-z=1.5"},
      {"　a　", kFold, " a "},
      {"ガパヴ", kFold, "ｶﾞﾊﾟｳﾞ"},
      {"テスト・ー", kFold, "ﾃｽﾄ･ｰ"},
      {"ABC表ソ", kFold, "abc表ｿ"},
      // No half-width form: unchanged.
      {"×÷√π漢字ひらがなヵヶ①", kFold, "×÷√π漢字ひらがなヵヶ①"},
      // Case alone: full-width letters keep their width.
      {"ＡｂC表", LCMAP_LOWERCASE, "ａｂc表"},
      {"ＡｂcＸ.kqL", LCMAP_UPPERCASE, "ＡＢCＸ.KQL"},
      {"ＡＢ１ガ", LCMAP_HALFWIDTH, "AB1ｶﾞ"},
      // Half-width katakana have no case.
      {"ｱｲｳ", LCMAP_UPPERCASE, "ｱｲｳ"},
      // Lower and upper case together is no valid mapping: the text comes back.
      {"ＡｂC", LCMAP_LOWERCASE | LCMAP_UPPERCASE, "ＡｂC"},
      {"", kFold, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(MapString(SJ(c.in), c.flags)), c.want) << c.in;
}

TEST(LibStr, MapStringKeepsBrokenPairsAndLoneLeadBytes) {
  const std::string s = "A\x82";  // a lone lead byte at the end
  EXPECT_EQ(MapString(s, LCMAP_HALFWIDTH | LCMAP_LOWERCASE), "a\x82");
  const std::string bad =
      "\x81\x7F"
      "B";  // 0x7F is no trail byte
  EXPECT_EQ(MapString(bad, LCMAP_LOWERCASE),
            "\x81\x7F"
            "b");
}

}  // namespace
