// The hiding step: what hidden calls leave, nested calls' commas, misplaced calls, and the branch an if shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/EngineTestUtil.h"
#include "documents/LibINI.h"
#include "engine/LibRPCore.h"

namespace {

// A note taken the whole way: tokenized, parsed, evaluated statement by
// statement up to the first failure, hidden and written out.
struct Reference {
  int32_t CalcCode = 0;
  int32_t MarkCode = 0;
  std::string ErrToken;            // as typed, of the error recorded by the hiding step
  std::vector<std::string> Lines;  // UTF-8
};

Reference RunNote(std::string_view note, std::initializer_list<const char*> hidden) {
  TRPCore engine;
  for (const char* name : hidden) engine.Funcs.Find(name)->Disp = false;
  ParsedNote parsed(engine, note);
  EXPECT_EQ(parsed.ParseCode, 0) << note;
  Reference r;
  for (int i = 0; i < parsed.Lines.Count() && r.CalcCode == 0; ++i) {
    long double value;
    r.CalcCode = engine.CalcLine(parsed.Items, *parsed.Lines.GetLinks(i), value);
  }
  parsed.Items.SetError(0);
  r.MarkCode = engine.MarkLines(parsed.Items, parsed.Lines);
  if (parsed.Items.ErrItem) r.ErrToken = U8(parsed.Items.ErrItem->OrgText);
  std::vector<std::string> lines;
  engine.MakeDispLines(lines, parsed.Items, 1000, false);
  for (const std::string& line : lines) r.Lines.push_back(U8(line));
  return r;
}

TEST(RPHidingTest, HiddenCallsLeaveTheArgumentThatMakesTheResult) {
  struct Case {
    const char* hidden;
    const char* note;
    const char* shown;
  };
  const Case cases[] = {
      // if: the branch not taken goes with the condition; blanks inside the
      // hidden stretches go with them.
      {"if", "if(1, 10, 20) = x", " 10 = 10"},
      {"if", "if(0, 10, 20) = x", " 20 = 20"},
      {"if", "if(0.5 > 1, 10, 20) = x", " 20 = 20"},
      {"round", "round(1.234, 2) = y", "1.234 = 1.23"},
      {"roundup", "roundup(1.231, 2) = y", "1.231 = 1.24"},
      {"rounddown", "rounddown(1.239, 2) = y", "1.239 = 1.23"},
      {"int", "int(2.5) = z", "2.5 = 2"},
      {"fix", "fix(-2.5) = z", "-2.5 = -2"},
      {"frac", "frac(2.75) = z", "2.75 = 0.75"},
      {"abs", "abs(-3) = z", "-3 = 3"},
      {"abs", "abs((-3)) = z", "(-3) = 3"},  // only the call's own brackets go
      // Shown functions stay whole.
      {"if", "round(1.234, 2) = y", "round(1.234, 2) = 1.23"},
      {"round", "sqrt(4) + 1 = w", "sqrt(4) + 1 = 3"},
  };
  for (const Case& c : cases) {
    Reference r = RunNote(c.note, {c.hidden});
    EXPECT_EQ(r.CalcCode, 0) << c.note;
    EXPECT_EQ(r.MarkCode, 0) << c.note;
    EXPECT_EQ(r.Lines, std::vector<std::string>{c.shown}) << c.note;
  }
}

// The table of hidden functions decides what each hides: every row names an
// entry of the operator table, and a call of it keeps what the row says. A
// function the table does not list is never hidden.
TEST(RPHidingTest, EveryRowOfTheHiddenFunctionsTableHidesItsCalls) {
  for (const TNoDispFunc& row : NoDispFuncs) {
    const std::string f = row.Func;
    SCOPED_TRACE(f);
    ASSERT_NE(TRPCore().Funcs.Find(f), nullptr);
    std::string note, kept;
    switch (row.Keeps) {
      case TNoDispKeeps::Branch:
        note = f + "(1, 10, 20) = x";
        kept = " 10 = ";
        break;
      case TNoDispKeeps::FirstArgument:
        note = f + "(2.5, 0) = x";
        kept = "2.5 = ";
        break;
      case TNoDispKeeps::Argument:
        note = f + "(2.5) = x";
        kept = "2.5 = ";
        break;
    }
    Reference r = RunNote(note, {row.Func});
    EXPECT_EQ(r.MarkCode, 0);
    ASSERT_EQ(r.Lines.size(), 1u);
    EXPECT_EQ(r.Lines[0].substr(0, kept.size()), kept);
  }
  Reference r = RunNote("sqrt(4) = w", {"sqrt"});
  EXPECT_EQ(r.Lines, std::vector<std::string>{"sqrt(4) = 2"});
}

// A call inside another one: each hidden call hides only its own name, its own
// brackets and its own argument separators, whether the inner call is hidden
// or shown and in whichever argument it stands.
TEST(RPHidingTest, NestedCallsKeepTheirOwnCommas) {
  struct Case {
    std::initializer_list<const char*> hidden;
    const char* note;
    const char* shown;
  };
  const Case cases[] = {
      {{"if"}, "if(1, 2, round(2.5, 0)) = x", " 2 = 2"},
      {{"if"}, "if(0, 2, round(2.5, 0)) = x", " round(2.5, 0) = 3"},
      {{"if"}, "if(0, 2, if(1, 3, 4)) = x", "  3 = 3"},
      {{"if"}, "if(1, round(2.5, 0), 9) = x", " round(2.5, 0) = 3"},
      {{"round"}, "round(if(1, 2.345, 0), 2) = y", "if(1, 2.345, 0) = 2.35"},
      {{"if", "round"}, "if(0, 2, round(2.567, 2)) = x", " 2.567 = 2.57"},
      {{"if"}, "if(1, if(0, 1, 2), 3) = x", "  2 = 2"},
      {{"if"}, "if(1, (2), 3) = x", " (2) = 2"},
  };
  for (const Case& c : cases) {
    Reference r = RunNote(c.note, c.hidden);
    EXPECT_EQ(r.CalcCode, 0) << c.note;
    EXPECT_EQ(r.MarkCode, 0) << c.note;
    EXPECT_EQ(r.Lines, std::vector<std::string>{c.shown}) << c.note;
  }
}

TEST(RPHidingTest, CallWithoutItsBracketsOrCommasFails) {
  struct Case {
    const char* hidden;
    const char* note;
    int32_t calcCode;
    const char* errToken;
  };
  const Case cases[] = {
      {"int", "int 2.5 = z", 0, "int"},  // evaluated (z receives 2), but cannot be hidden
      {"round", "round(2.5) = y", -3, "round"},
      {"if", "if(1, 2) = x", -3, "if"},
      // The brackets before the call belong to another group, not to the call.
      {"int", "(1) + int 2.5 = z", 0, "int"},
  };
  for (const Case& c : cases) {
    Reference r = RunNote(c.note, {c.hidden});
    EXPECT_EQ(r.CalcCode, c.calcCode) << c.note;
    EXPECT_EQ(r.MarkCode, -3) << c.note;
    EXPECT_EQ(r.ErrToken, c.errToken) << c.note;
  }
}

TEST(RPHidingTest, FailureKeepsEarlierMarksAndEndsTheWalk) {
  Reference r = RunNote("int(2.5) = a\nint 2.5 = b\nint(3.5) = c", {"int"});
  EXPECT_EQ(r.CalcCode, 0);
  EXPECT_EQ(r.MarkCode, -3);
  EXPECT_EQ(r.Lines, (std::vector<std::string>{"2.5 = 2", "int 2.5 = 2", "int(3.5) = 3"}));
}

// The evaluator stops at the first failing statement; an if it did not reach
// holds 0 and shows its third argument, and unassigned targets show 0.
TEST(RPHidingTest, UnreachedStatementShowsTheThirdArgument) {
  Reference r = RunNote("1 / 0 = a\nif(1, 10, 20) = b", {"if"});
  EXPECT_EQ(r.CalcCode, -8);
  EXPECT_EQ(r.MarkCode, 0);
  EXPECT_EQ(r.Lines, (std::vector<std::string>{"1 / 0 = 0", " 20 = 0"}));
}

// The branch is chosen by the value the if token holds, whatever set it.
TEST(RPHidingTest, BranchFollowsTheIfTokensValue) {
  for (long double condition : {1.0L, 0.0L}) {
    TRPCore engine;
    engine.Funcs.Find("if")->Disp = false;
    ParsedNote parsed(engine, "if(a, b, c) = x");
    FindToken(parsed.Items, "if")->Value = condition;
    ASSERT_EQ(engine.MarkLines(parsed.Items, parsed.Lines), 0);
    EXPECT_EQ(FindToken(parsed.Items, "b")->Mark == rmHidden, condition == 0);
    EXPECT_EQ(FindToken(parsed.Items, "c")->Mark == rmHidden, condition != 0);
    EXPECT_EQ(FindToken(parsed.Items, "a")->Mark, rmHidden);
  }
}

}  // namespace
