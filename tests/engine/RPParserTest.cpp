// The parser: reverse-Polish statements with their marks, comparisons, signs, bracket and parse errors.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/EngineTestUtil.h"
#include "engine/LibRPCore.h"

namespace {

// Statements in reverse-Polish order, each item as typed; a "=" that became a
// comparison is written "=?", a unary sign "±" before its text, an item shown by
// name "'" after it.
std::string Parsed(std::string_view note, int32_t* code = nullptr) {
  TRPCore engine;
  ParsedNote parsed(engine, note);
  if (code) *code = parsed.ParseCode;
  std::string out;
  for (int s = 0; s < parsed.Lines.Count(); ++s) {
    if (s) out += " | ";
    const TRPLinks& st = *parsed.Lines.GetLinks(s);
    for (int i = 0; i < st.Count(); ++i) {
      const TRPItem* t = st.GetItem(i);
      if (i) out += ' ';
      if (t->Kind == rkUnary) out += "±";
      out += U8(t->OrgText);
      if (t->Kind == rkCompare && t->Text == "=") out += "?";
      if (t->Mark == rmByName) out += "'";
    }
  }
  return out;
}

struct ParseCase {
  const char* note;
  const char* statements;
};

TEST(RPParserTest, ReversePolishStatementsAndMarks) {
  const ParseCase cases[] = {
      // The result stands on the right; a lone value shows its target by name.
      {"1 + 2 = x", "1 2 + x ="},
      {"5 = x", "5 x' ="},
      {"a = b", "a b' ="},
      {"1 = a = b", "1 a' = b' ="},
      // Anything but names right of "=" makes it a comparison.
      {"x = 5", "x 5 =?"},
      {"x = y = 3", "x y =? 3 =?"},
      // "$" writes the target first.
      {"$ y = 1 + 2", "1 2 + y' ="},
      {"$ y = 1 + 2 = z", "1 2 + y' = z ="},
      {"$ y = a", "a y' ="},
      {"$ y =", "y' ="},
      // Every "$" opens a statement.
      {"$$ y =", " | y' ="},
      // Priorities: left association, signs above "^", functions take one operand.
      {"2^3^2", "2 3 ^ 2 ^"},
      {"-2^2", "2 ±- 2 ^"},
      {"2^-3", "2 3 ±- ^"},
      {"--3", "3 ±- ±-"},
      {"2 - -3", "2 3 ±- -"},
      {"sqrt 4 + 5", "4 sqrt 5 +"},
      {"(1 + 2) * 3", "1 2 + ) ( 3 *"},
      {"round(a, b)", "a b , ) ( round"},
      {"+5 = x", "5 ±+ x' ="},
      {"(-1) = x", "1 ±- ) ( x ="},
      // Where statements end: two operands, an operand then a function or
      // a bracket, a closing bracket then an operand.
      {"a b", "a | b"},
      {"1 sin 2", "1 | 2 sin"},
      {"2 (3)", "2 | 3 ) ("},
      {"(1) 2", "1 ) ( | 2"},
      // A statement runs over line ends when the next line starts with an operator.
      {"1 + 2 = x\n+ 5", "1 2 x =? + 5 +"},
      {"1 + 2 = x\n- 3 = y", "1 2 + x = | 3 ±- y' ="},
      {"$ y = 5\n- 3", "5 y' = | 3 ±-"},
      {"1 + 2\n- 3 = y", "1 2 + 3 - y ="},
      // Comments, notes and page breaks belong to no statement.
      {"# note # \"text\"\n<P>", ""},
      {"# $ #", ""},
      {"1 @ + 2 @ = x", "1 2 + x ="},
  };
  for (const ParseCase& c : cases) {
    int32_t code = -100;
    EXPECT_EQ(Parsed(c.note, &code), c.statements) << c.note;
    EXPECT_EQ(code, 0) << c.note;
  }
}

TEST(RPParserTest, StatementMarkInACommentOpensAStatement) {
  TRPCore engine;
  ParsedNote alone(engine, "1 = a # $ #");
  ASSERT_EQ(alone.Lines.Count(), 2);
  EXPECT_EQ(StatementText(*alone.Lines.GetLinks(0)), "1 a =");
  EXPECT_EQ(alone.Lines.GetLinks(1)->Count(), 0);
  // What follows it joins that statement, as after any "$".
  ParsedNote joined(engine, "# $ #\nb = 1");
  ASSERT_EQ(joined.Lines.Count(), 1);
  EXPECT_EQ(StatementText(*joined.Lines.GetLinks(0)), "1 b =");
}

TEST(RPParserTest, ComparisonTakesTheComparisonEntry) {
  TRPCore engine;
  ParsedNote note(engine, "x = 5");
  TRPItem* eq = FindToken(note.Items, "=");
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->Kind, rkCompare);
  EXPECT_EQ(eq->Func, engine.Funcs.Find("=="));
  EXPECT_EQ(eq->Text, "=");
  EXPECT_EQ(FindToken(note.Items, "x")->Mark, rmNone);
}

TEST(RPParserTest, UnarySignTakesTheSignEntry) {
  TRPCore engine;
  ParsedNote note(engine, "-3 + ＋4 = x");
  EXPECT_EQ(FindToken(note.Items, "-")->Func, engine.Funcs.Find("--"));
  EXPECT_EQ(FindToken(note.Items, "＋")->Func, engine.Funcs.Find("++"));
  EXPECT_EQ(FindToken(note.Items, "+")->Kind, rkBinary);
}

TEST(RPParserTest, BracketErrors) {
  struct Case {
    const char* note;
    int32_t code;
    const char* errorItem;  // as typed
    const char* statements;
  };
  const Case cases[] = {
      {"(1 + 2]", -6, "]", "1 2 +"},
      {"1 + 2)", -6, ")", "1 2 +"},
      // Later statements are not converted.
      {"1 = a\n(2]\n3 = b", -6, "]", "1 a' = | 2"},
      // An opening bracket alone is left to the evaluator.
      {"(1 + 2", 0, nullptr, "1 2 + ("},
      // The ")" right of "=" makes it a comparison, so nothing is unmatched.
      {"(a = b)", 0, nullptr, "a b =? ) ("},
      {"{1 = x}", 0, nullptr, "1 x =? } {"},
  };
  for (const Case& c : cases) {
    TRPCore engine;
    ParsedNote note(engine, c.note);
    EXPECT_EQ(note.ParseCode, c.code) << c.note;
    EXPECT_EQ(note.Items.ErrCode, c.code) << c.note;
    if (c.errorItem) {
      ASSERT_NE(note.Items.ErrItem, nullptr) << c.note;
      EXPECT_EQ(note.Items.ErrItem, FindToken(note.Items, c.errorItem)) << c.note;
    } else {
      EXPECT_EQ(note.Items.ErrItem, nullptr) << c.note;
    }
    EXPECT_EQ(Parsed(c.note), c.statements) << c.note;
  }
}

TEST(RPParserTest, TokenizeAndParseMatchesTheTwoSteps) {
  // Splitting each line as it is tokenized must give what tokenizing the
  // whole note and then parsing gives: statements over line ends, "$",
  // spans, and the failures of each phase.
  const char* notes[] = {
      "1 + 2 = x\n+ 5",
      "1 + 2 = x\n- 3 = y",
      "$ y = 5\n- 3",
      "1 + 2\n- 3 = y",
      "# note # \"text\"\n<P>\n2 (3)",
      "round(a, b) = c\n\n$$ y =",
      "(1]\n1 = x",
      "1 = x\n(2 + 3",
      "",
      "\n\n",
      "a b\n1 sin 2\n(1) 2",
  };
  for (const char* note : notes) {
    SCOPED_TRACE(note);
    TRPCore apart, together;
    TRPItems itemsApart, itemsTogether;
    TRPLines linesApart, linesTogether;
    const std::vector<std::string> lines = NoteLines(note);
    apart.Tokenize(lines, itemsApart);
    const int32_t codeApart = apart.Parse(itemsApart, linesApart);
    const int32_t codeTogether = together.TokenizeAndParse(std::vector<std::string_view>(lines.begin(), lines.end()),
                                                           itemsTogether, linesTogether);
    EXPECT_EQ(codeTogether, codeApart);
    ASSERT_EQ(itemsTogether.Count(), itemsApart.Count());
    EXPECT_EQ(itemsTogether.IndexOf(itemsTogether.ErrItem), itemsApart.IndexOf(itemsApart.ErrItem));
    for (int i = 0; i < itemsApart.Count(); ++i) {
      EXPECT_EQ(itemsTogether.GetItem(i)->OrgText, itemsApart.GetItem(i)->OrgText);
      EXPECT_EQ(itemsTogether.GetItem(i)->Kind, itemsApart.GetItem(i)->Kind);
      EXPECT_EQ(itemsTogether.GetItem(i)->Mark, itemsApart.GetItem(i)->Mark);
    }
    ASSERT_EQ(linesTogether.Count(), linesApart.Count());
    for (int s = 0; s < linesApart.Count(); ++s) {
      const TRPLinks& a = *linesApart.GetLinks(s);
      const TRPLinks& t = *linesTogether.GetLinks(s);
      ASSERT_EQ(t.Count(), a.Count());
      for (int i = 0; i < a.Count(); ++i)
        EXPECT_EQ(itemsTogether.IndexOf(t.GetItem(i)), itemsApart.IndexOf(a.GetItem(i)));
    }
  }
}

TEST(RPParserTest, ParseClearsAnEarlierError) {
  TRPCore engine;
  TRPItems items;
  TRPLines lines;
  engine.Tokenize(NoteLines("(1]"), items);
  EXPECT_EQ(engine.Parse(items, lines), -6);
  engine.Tokenize(NoteLines("1 = x"), items);
  EXPECT_EQ(engine.Parse(items, lines), 0);
  EXPECT_EQ(items.ErrCode, 0);
  EXPECT_EQ(items.ErrItem, nullptr);
  EXPECT_EQ(lines.Count(), 1);
}

TEST(RPParserTest, StatementItemWithoutTableEntryGivesParseError) {
  // The tokenizer never leaves a statement item without an entry; a token
  // list changed by hand must still end in a code, not a crash.
  TRPCore engine;
  TRPItems items;
  TRPLines lines;
  engine.Tokenize(NoteLines("1 + 2 = x"), items);
  TRPItem* plus = FindToken(items, "+");
  plus->Func = nullptr;
  EXPECT_EQ(engine.Parse(items, lines), -2);
  EXPECT_EQ(items.ErrItem, plus);
}

}  // namespace
