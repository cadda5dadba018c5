// The tokenizer: splits, joins and kinds, trail bytes inside characters, folded texts, numbers, spans and empty lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/EngineTestUtil.h"
#include "engine/LibRPCore.h"
#include "engine/RPTokenPasses.h"

namespace {

// The tokens of a note, each as "[as typed]" and what describe gives, blank-separated.
template <class Describe>
std::string Tokens(std::string_view note, Describe describe) {
  TRPCore engine;
  TRPItems items;
  engine.Tokenize(NoteLines(note), items);
  std::string out;
  for (int i = 0; i < items.Count(); ++i) {
    const TRPItem* t = items.GetItem(i);
    if (i) out += ' ';
    out += "[" + U8(t->OrgText) + "]" + describe(*t);
  }
  return out;
}

// Tokens as "[as typed]kind@line:col".
std::string Kinds(std::string_view note) {
  return Tokens(note, [](const TRPItem& t) {
    return std::to_string(t.Kind) + "@" + std::to_string(t.Line) + ":" + std::to_string(t.Col);
  });
}

// Tokens as "[as typed]kind/mark".
std::string Marks(std::string_view note) {
  return Tokens(note, [](const TRPItem& t) { return std::to_string(t.Kind) + "/" + std::to_string(t.Mark); });
}

struct TokenCase {
  const char* note;
  const char* tokens;
};

TEST(RPTokenizerTest, SplitsJoinsAndClassifies) {
  const TokenCase cases[] = {
      // Full-width and half-width mixed; positions are byte offsets.
      {"ＡＢＣ＋abc×Sqrt（２）",
       "[ＡＢＣ]10@0:0 [＋]3@0:6 [abc]10@0:8 [×]3@0:11 [Sqrt]7@0:13 [（]5@0:17 [２]9@0:19 [）]6@0:21 []17@0:23"},
      // Signed exponents become one number; other signs stay apart.
      {"1e+5", "[1e+5]9@0:0 []17@0:4"},
      {"2.5E-3", "[2.5E-3]9@0:0 []17@0:6"},
      {"3e", "[3e]9@0:0 []17@0:2"},
      {"2-1", "[2]9@0:0 [-]3@0:1 [1]9@0:2 []17@0:3"},
      {"1e+5+2", "[1e+5]9@0:0 [+]3@0:4 [2]9@0:5 []17@0:6"},
      // Malformed numbers, names and the two forms of the root signs.
      {"1.5.2 12abc abc12 .",
       "[1.5.2]19@0:0 [ ]0@0:5 [12abc]19@0:6 [ ]0@0:11 [abc12]10@0:12 [ ]0@0:17 [.]9@0:18 []17@0:19"},
      {"√2 √ 2", "[√2]10@0:0 [ ]0@0:3 [√]7@0:4 [ ]0@0:6 [2]9@0:7 []17@0:8"},
      {"3√8 3√(8)", "[3√8]19@0:0 [ ]0@0:4 [3√]7@0:5 [(]5@0:8 [8]9@0:9 [)]6@0:10 []17@0:11"},
      // Two-character operators join only when written together.
      {"a>=b", "[a]10@0:0 [>=]8@0:1 [b]10@0:3 []17@0:4"},
      {"a> =b", "[a]10@0:0 [>]8@0:1 [ ]0@0:2 [=]2@0:3 [b]10@0:4 []17@0:5"},
      {"a<>b!=c", "[a]10@0:0 [<>]8@0:1 [b]10@0:3 [!=]8@0:4 [c]10@0:6 []17@0:7"},
      // Stray delimiters are one-character names.
      {"?:;~\\`!", "[?]10@0:0 [:]10@0:1 [;]10@0:2 [~]10@0:3 [\\]10@0:4 [`]10@0:5 [!]10@0:6 []17@0:7"},
      // Blanks and ideographic spaces run together; a tab stands alone.
      {"a  　 b", "[a]10@0:0 [  　 ]0@0:1 [b]10@0:6 []17@0:7"},
      {"a\t\tb", "[a]10@0:0 [\t]0@0:1 [\t]0@0:2 [b]10@0:3 []17@0:4"},
      // Page breaks: one byte between < and >, after folding.
      {"<P>", "[<P>]13@0:0 []17@0:3"},
      {"＜Ｐ＞", "[＜Ｐ＞]13@0:0 []17@0:6"},
      {"<x>", "[<x>]13@0:0 []17@0:3"},
      {"<表>", "[<]8@0:0 [表]10@0:1 [>]8@0:3 []17@0:4"},
      // The folded text decides: ア folds to one byte, ガ to two.
      {"<ア>", "[<ア>]13@0:0 []17@0:4"},
      {"<ガ>", "[<]8@0:0 [ガ]10@0:1 [>]8@0:3 []17@0:4"},
      // Lines: every line ends in an end-of-line item at its byte length.
      {"a = 1\n\n  b", "[a]10@0:0 [ ]0@0:1 [=]2@0:2 [ ]0@0:3 [1]9@0:4 []17@0:5 []17@1:0 [  ]0@2:0 [b]10@2:2 []17@2:3"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Kinds(c.note), c.tokens) << c.note;
}

// The short ways: a line is joined only when one of its tokens may join
// (every pair or triple that joins has such a token, as the first of the pair
// or as a sign written right after the first), and a token is classified
// straight as an entry, number or name only when it can open nothing.
TEST(RPTokenizerTest, TheShortWaysMissNoJoinAndNoSpan) {
  const std::string_view texts[] = {"<", ">", "!", "=",  "+",  "-",  "1", "1e", "2.5E", "e",
                                    "a", "p", " ", "  ", "<=", ">=", "(", "",   ".",    "12"};
  int joins = 0;
  for (std::string_view a : texts)
    for (std::string_view b : texts)
      for (std::string_view next : texts)
        for (bool atEnd : {false, true}) {
          bool pageBreak = false;
          if (rptokens::JoinCount(a, b, atEnd ? nullptr : &next, pageBreak) == 0) continue;
          ++joins;
          EXPECT_TRUE(rptokens::MayJoin(a, true) || rptokens::MayJoin(b, false)) << a << "|" << b << "|" << next;
        }
  EXPECT_GT(joins, 0);
  // Tokens that open spans or statements never take the classification's short way.
  for (const std::string& t : {RPOpenQuote(), RPCloseQuote(), std::string("\""), std::string("#"), std::string("@"),
                               std::string("$"), std::string(" "), std::string("\t")})
    EXPECT_FALSE(rptokens::kOwnStart[static_cast<unsigned char>(t[0])]) << t;
  // A sign after blanks joins nothing.
  EXPECT_FALSE(rptokens::MayJoin("+", true));
  EXPECT_TRUE(rptokens::MayJoin("+", false));
}

TEST(RPTokenizerTest, TrailBytesThatLookLikeDelimitersStayInsideTheirCharacter) {
  // Each of these characters has a second byte equal to a one-byte delimiter
  // or span mark: 表 and ソ 0x5C "\", － 0x7C "|", ＋ 0x7B "{", × 0x7E "~",
  // ～ 0x60 "`", the ideographic space 0x40 "@"; and, in characters that are
  // no delimiters themselves, 院 0x40 "@", タ 0x5E "^", ポ 0x7C "|", ミ 0x7E "~".
  const TokenCase cases[] = {
      {"院タポミ表+1", "[院タポミ表]10@0:0 [+]3@0:10 [1]9@0:11 []17@0:12"},
      {"表示=1", "[表示]10@0:0 [=]2@0:4 [1]9@0:5 []17@0:6"},
      {"ソフト+1", "[ソフト]10@0:0 [+]3@0:6 [1]9@0:7 []17@0:8"},
      {"a－b", "[a]10@0:0 [－]3@0:1 [b]10@0:3 []17@0:4"},
      {"a＋b", "[a]10@0:0 [＋]3@0:1 [b]10@0:3 []17@0:4"},
      {"2×3", "[2]9@0:0 [×]3@0:1 [3]9@0:3 []17@0:4"},
      {"a～b", "[a～b]10@0:0 []17@0:4"},
      {"x　y", "[x]10@0:0 [　]0@0:1 [y]10@0:3 []17@0:4"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Kinds(c.note), c.tokens) << c.note;
  // No at span opens on a second byte "@".
  EXPECT_EQ(Marks("x　y"), "[x]10/0 [　]0/0 [y]10/0 []17/0");
  EXPECT_EQ(Marks("院 1"), "[院]10/0 [ ]0/0 [1]9/0 []17/0");
}

TEST(RPTokenizerTest, FoldedTexts) {
  TRPCore engine;
  TRPItems items;
  engine.Tokenize(NoteLines("ＡＢＣ＋abc×Sqrt（２）ｓｑｒｔ　ABC"), items);
  const char* folded[] = {"abc", "+", "abc", "×", "sqrt", "(", "2", ")", "sqrt", " ", "abc", ""};
  ASSERT_EQ(items.Count(), 12);
  for (int i = 0; i < items.Count(); ++i) EXPECT_EQ(items.GetItem(i)->Text, SJ(folded[i])) << i;
  // Full-width katakana fold to half-width: the name is one variable however typed.
  engine.Tokenize(NoteLines("ソ ｿ"), items);
  EXPECT_EQ(items.GetItem(0)->Text, items.GetItem(2)->Text);
  // Table entries are found through the folded text.
  TRPFunc* sqrt = engine.Funcs.Find("sqrt");
  engine.Tokenize(NoteLines("SQRT Sqrt ｓｑｒｔ"), items);
  for (int i : {0, 2, 4}) EXPECT_EQ(items.GetItem(i)->Func, sqrt) << i;
}

TEST(RPTokenizerTest, NumberTokensCarryValueAndWrittenDecimals) {
  struct Case {
    const char* text;
    long double value;
    int32_t digits;
  };
  const Case cases[] = {
      {"1e+5", 100000.0L, 0},
      {"2.5E-3", 0.0025L, 4},
      {"3e", 3.0L, 0},
      {"1E-3", 0.001L, 3},
      {"1.50", 1.5L, 1},
      {"0.001", 0.001L, 3},
      {".", 0.0L, 0},
      {"12", 12.0L, 0},
      // Plain decimals of up to 18 significant digits show their own
      // decimals; longer ones the decimals of their 18-digit text.
      {"0.000120", 0.00012L, 5},
      {"007.250", 7.25L, 2},
      {".5", 0.5L, 1},
      {"5.", 5.0L, 0},
      {"100.0", 100.0L, 0},
      {"1234567890123456.7", 1234567890123456.7L, 1},
      {"0.0000000000000010", 0.000000000000001L, 15},
      {"12345678901234567.8", 12345678901234567.8L, 1},
      {"123456789.1234567891", 123456789.1234567891L, 9},
      {"1.0000000000000000001", 1.0000000000000000001L, 0},
      {"0.1000000000000000000001", 0.1000000000000000000001L, 1},
  };
  TRPCore engine;
  TRPItems items;
  for (const Case& c : cases) {
    engine.Tokenize(NoteLines(c.text), items);
    ASSERT_EQ(items.Count(), 2) << c.text;
    const TRPItem* t = items.GetItem(0);
    EXPECT_EQ(t->Kind, rkNumber) << c.text;
    EXPECT_EQ(t->Value, c.value) << c.text;
    EXPECT_EQ(t->RoundMode, 0) << c.text;
    EXPECT_EQ(t->RoundDigits, c.digits) << c.text;
    EXPECT_EQ(t->State, 1) << c.text;
    EXPECT_EQ(t->Func, engine.Funcs.Find("")) << c.text;
  }
}

TEST(RPTokenizerTest, SpansMarkWhatTheyHold) {
  const TokenCase cases[] = {
      // A # inside a note takes the comment's kind but closes nothing.
      {"\"a#b\" c", "[\"]14/14 [a]14/14 [#]15/15 [b]14/14 [\"]14/14 [ ]0/0 [c]10/0 []17/0"},
      // A $ inside a comment is a statement mark that stays hidden.
      {"# a $ #", "[#]15/15 [ ]15/15 [a]15/15 [ ]15/15 [$]1/15 [ ]15/15 [#]15/15 []17/0"},
      {"“a” “b”", "[“]14/14 [a]14/14 [”]14/14 [ ]0/0 [“]14/14 [b]14/14 [”]14/14 []17/0"},
      // An unclosed note ends with its line.
      {"1 \"a b\n2", "[1]9/0 [ ]0/0 [\"]14/14 [a]14/14 [ ]14/14 [b]14/14 []17/0 [2]9/0 []17/0"},
      // What lies between @ marks is evaluated but not printed.
      {"@ 5 @ 6", "[@]16/16 [ ]0/16 [5]9/16 [ ]0/16 [@]16/16 [ ]0/0 [6]9/0 []17/0"},
      {"＠\"n\"＠", "[＠]16/16 [\"]14/16 [n]14/16 [\"]14/16 [＠]16/16 []17/0"},
      {"@1\n2", "[@]16/16 [1]9/16 []17/0 [2]9/0 []17/0"},
      {"＄ｘ", "[＄]1/0 [ｘ]10/0 []17/0"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Marks(c.note), c.tokens) << c.note;
}

TEST(RPTokenizerTest, NextTokenScansAndContinues) {
  TRPCore engine;
  std::vector<std::string> tokens{U8(engine.NextToken(SJ("ab+ 　c×d")))};
  for (std::string t; !(t = engine.NextToken("")).empty();) tokens.push_back(U8(t));
  EXPECT_EQ(tokens, (std::vector<std::string>{"ab", "+", " 　", "c", "×", "d"}));
  EXPECT_EQ(engine.NextToken(""), "");
  // A new text starts a new scan.
  EXPECT_EQ(engine.NextToken("x y"), "x");
  EXPECT_EQ(engine.NextToken(""), " ");

  // TokenizeLine starts at the offset it is given and hands back the one after the line.
  TRPItems items;
  int32_t col = 5;
  engine.TokenizeLine(SJ("表=1"), items, col, 2);
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items.GetItem(1)->Col, 7);
  EXPECT_EQ(items.GetItem(1)->Line, 2);
  EXPECT_EQ(items.GetItem(1)->Kind, rkBlank);
  EXPECT_EQ(col, 9);
}

TEST(RPTokenizerTest, EmptyLinesAndEmptyNote) {
  EXPECT_EQ(Kinds(""), "[]17@0:0");
  TRPCore engine;
  TRPItems items;
  EXPECT_EQ(engine.Tokenize({}, items), 0);
  // Tokenizing again empties the list first.
  EXPECT_EQ(engine.Tokenize(NoteLines("a\nb"), items), 4);
  EXPECT_EQ(engine.Tokenize(NoteLines("a"), items), 2);
}

}  // namespace
