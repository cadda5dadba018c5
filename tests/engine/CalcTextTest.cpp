// CalcText: results and messages, settings at work, and the one pass against the full steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/LibINI.h"
#include "engine/LibTabuloCalc.h"
#include "engine/number/RPRoundedFuncs.h"
#include "foundation/LineSplit.h"
#include "tests/engine/EngineRecording.h"
#include "tests/support/TestSupport.h"

namespace {

struct Outcome {
  bool ok;
  std::string result;  // UTF-8, line ends as "\n"
  std::string error;   // UTF-8
};

std::string WithLf(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
  return out;
}

// The facade on the process-wide objects, with the current note's settings set
// to a plain record for each test and restored afterwards.
class CalcTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Saved = INIDoc;
    INIDoc = TINIDoc();
    INIDoc.UmeZeroClm = 3;
    INIDoc.StrFixedCnt = 10;
    CreateCalcEngine();
  }
  void TearDown() override {
    FreeCalcEngine();
    INIDoc = Saved;
  }
  // Changes the note's settings the way the main window does: the record,
  // then the engine's table.
  void Settings(const std::function<void(TINIDoc&)>& change) {
    change(INIDoc);
    CalcEngine->ApplyDisplaySettings();
  }
  static Outcome Calc(std::string_view utf8, bool print = false, int width = 1000) {
    std::string result, error;
    bool ok = CalcText(SJ(utf8), result, error, print, width);
    return {ok, WithLf(U8(result)), U8(error)};
  }

  TINIDoc Saved;
};

TEST_F(CalcTextTest, ResultAndMessageOfTheLastFailingStep) {
  struct Case {
    const char* note;
    const char* result;  // null: not checked
    const char* error;
  };
  const Case cases[] = {
      {"", "", ""},
      {"\r\n", "\n", ""},
      {"5 = x\r\n", "5 = x\n", ""},
      {"5 = x\r\n\r\n", "5 = x\n\n", ""},
      {"1 = a\r2 = b\n3 = c", "1 = a\n2 = b\n3 = c\n", ""},
      {"5", "5\n", "算式異常(1行目)"},
      {"1 = a\n2 + a = b\nc + 1 = d\n4 = e", "1 = a\n2 + 1 = 3\n0 + 1 = 0\n4 = e\n", "変数未定義(3行目)"},
      {"1 = a\n2 + 3) = b\n4 = c", nullptr, "括弧不整合(2行目)"},
      // Evaluation fails in line 1, then hiding fails in line 2 (int without brackets).
      {"1 / 0 = x\nint 2.5 = z", nullptr, "算式異常(2行目)"},
      // Hiding fails in line 1, evaluation in line 2: hiding's message still wins.
      {"int 2.5 = z\n1 / 0 = x", nullptr, "算式異常(1行目)"},
      {"int 2.5 = z\n2 = y", nullptr, "算式異常(1行目)"},
      // Both fail in the same statement.
      {"int 1 / 0 = z", nullptr, "算式異常(1行目)"},
      {"1 / 0 = x\n2 = y", "1 / 0 = 0\n2 = y\n", "ゼロ除算(1行目)"},
      {"1e18 + 1 = x", "1e18 + 1 = 0\n", "桁あふれ(1行目)"},
  };
  Settings([](TINIDoc& d) { d.NoDispINT = true; });
  for (const Case& c : cases) {
    Outcome out = Calc(c.note);
    EXPECT_EQ(out.ok, *c.error == 0) << c.note;
    EXPECT_EQ(out.error, c.error) << c.note;
    if (c.result) {
      EXPECT_EQ(out.result, c.result) << c.note;
    }
  }
}

TEST_F(CalcTextTest, EveryLineEndsWithCrLf) {
  std::string result, error;
  ASSERT_TRUE(CalcText(SJ("1 = a\n\na * 2 = b\n"), result, error, false, 1000));
  EXPECT_EQ(result, "1 = a\r\n\r\n1 * 2 = 2\r\n");
}

TEST_F(CalcTextTest, Statements) {
  struct Case {
    const char* note;
    const char* result;
  };
  const Case cases[] = {
      {"2 * 3 = a", "2 * 3 = 6\n"},
      {"2 * 3 = a = b\na + b = c", "2 * 3 = 6 = 6\n6 + 6 = 12\n"},
      {"(1 + 2) * 3 = a", "(1 + 2) * 3 = 9\n"},
      {"$ a = 2 * 3\na * 2 = b", " a = 2 * 3\n6 * 2 = 12\n"},
      {"5 = x\nx + 1 = x\nx * 2 = y", "5 = x\n5 + 1 = 6\n6 * 2 = 12\n"},
      {"１０ × ２ ÷ ４ ＝ 長さ", "１０ × ２ ÷ ４ ＝ 5\n"},
      {"10 = %rate\n%rate / 100 = x", "10 = %rate\n10 / 100 = 0.1\n"},
  };
  for (const Case& c : cases) {
    Outcome out = Calc(c.note);
    EXPECT_TRUE(out.ok) << c.note << ": " << out.error;
    EXPECT_EQ(out.result, c.result) << c.note;
  }
}

TEST_F(CalcTextTest, EachNoteStartsWithoutVariables) {
  EXPECT_TRUE(Calc("5 = a").ok);
  Outcome out = Calc("a + 1 = b");
  EXPECT_EQ(out.error, "変数未定義(1行目)");
  EXPECT_EQ(CalcEngine->FindVar("a"), nullptr);
}

TEST_F(CalcTextTest, ArithmeticModes) {
  struct Case {
    const char* note;
    const char* decimal;
    const char* binary;
  };
  const Case cases[] = {
      {"0.1 + 0.2 = x", "0.1 + 0.2 = 0.3\n", "0.1 + 0.2 = 0.3\n"},
      {"1 / 3 * 3 = x", "1 / 3 * 3 = 0.999999999999999999\n", "1 / 3 * 3 = 1\n"},
      {"2 / 3 = x", "2 / 3 = 0.666666666666666667\n", "2 / 3 = 0.666666666666667\n"},
      {"1e15 + 1 = x", "1e15 + 1 = 1000000000000001\n", "1e15 + 1 = 1E15\n"},
      {"0.00001 * 1 = x", "0.00001 * 1 = 0.00001\n", "0.00001 * 1 = 1E-5\n"},
  };
  for (const Case& c : cases) {
    Settings([](TINIDoc& d) { d.SisuFlg = false; });
    EXPECT_EQ(Calc(c.note).result, c.decimal) << c.note;
    Settings([](TINIDoc& d) { d.SisuFlg = true; });
    EXPECT_EQ(Calc(c.note).result, c.binary) << c.note;
  }
}

// A variable read without rounding gives its value, a negative zero as zero,
// as a rounded read gives it: in binary arithmetic the sign would pass on.
TEST_F(CalcTextTest, AVariableReadsANegativeZeroAsZero) {
  Settings([](TINIDoc& d) { d.SisuFlg = true; });
  ASSERT_TRUE(Calc("$ c = -0\nc * 1 = d\n$ e = -0.5\ne * 1 = f").ok);
  ASSERT_NE(CalcEngine->FindVar("c"), nullptr);
  EXPECT_TRUE(std::signbit(CalcEngine->FindVar("c")->Value));
  EXPECT_FALSE(std::signbit(CalcEngine->FindVar("d")->Value));
  EXPECT_EQ(CalcEngine->FindVar("f")->Value, -0.5L);
}

TEST_F(CalcTextTest, AutomaticRoundingRoundsEveryRead) {
  CalcEngine->RoundMode = 0;
  CalcEngine->RoundDigits = 2;
  // c keeps the pair of its literal and reads unchanged; d takes the note's.
  EXPECT_EQ(Calc("10 / 3 = a\na * 3 = b\n1.23456 = c\nc * 1 = d").result,
            "10 / 3 = 3.33\n3.33 * 3 = 9.99\n1.23456 = c\n1.23456 * 1 = 1.23\n");
  CalcEngine->RoundMode = -1;
  EXPECT_EQ(Calc("10 / 3 = a\na * 3 = b").result,
            "10 / 3 = 3.33333333333333333\n3.33333333333333333 * 3 = 9.99999999999999999\n");
}

TEST_F(CalcTextTest, DisplaySettings) {
  struct Case {
    std::function<void(TINIDoc&)> settings;
    const char* result;
  };
  const char* note = "1234567.5 * 1 = x";
  const Case cases[] = {
      {[](TINIDoc&) {}, "1234567.5 * 1 = 1234567.5\n"},
      {[](TINIDoc& d) { d.KanmaFlg = true; }, "1234567.5 * 1 = 1,234,567.5\n"},
      {[](TINIDoc& d) { d.UmeZeroFlg = true; }, "1234567.5 * 1 = 1234567.500\n"},
      {[](TINIDoc& d) { d.SisuFlg = true; }, "1234567.5 * 1 = 1234567.5\n"},
      {[](TINIDoc& d) { d.StrFixedFlg = true; }, "1234567.5 * 1 = 1234567.5 \n"},
      {[](TINIDoc& d) {
         d.StrFixedFlg = d.StrRightFlg = true;
         d.StrFixedCnt = 12;
       },
       "1234567.5 * 1 =    1234567.5\n"},
      {[](TINIDoc& d) {
         d.KanmaFlg = d.UmeZeroFlg = d.StrFixedFlg = d.StrRightFlg = true;
         d.StrFixedCnt = 13;
       },
       "1234567.5 * 1 = 1,234,567.500\n"},
  };
  for (const Case& c : cases) {
    INIDoc = TINIDoc();
    INIDoc.UmeZeroClm = 3;
    INIDoc.StrFixedCnt = 10;
    Settings(c.settings);
    EXPECT_EQ(Calc(note).result, c.result) << c.result;
  }
  // Exponent display: never grouped or zero-filled.
  INIDoc = TINIDoc();
  INIDoc.UmeZeroClm = 3;
  Settings([](TINIDoc& d) { d.SisuFlg = d.KanmaFlg = d.UmeZeroFlg = true; });
  EXPECT_EQ(Calc("1e20 * 1 = x\n1234.5 * 1 = y").result, "1e20 * 1 = 1E20\n1234.5 * 1 = 1,234.500\n");
}

TEST_F(CalcTextTest, OperatorReplacements) {
  Settings([](TINIDoc& d) {
    d.ReplaceAdd = SJ("＋");
    d.ReplaceSub = SJ("－");
    d.ReplaceMul = SJ("×");
    d.ReplaceDiv = SJ("÷");
    d.ReplaceEql = SJ("＝");
    d.ReplacePai = SJ("π");
    d.ReplaceSqr = SJ("√");
  });
  struct Case {
    const char* note;
    const char* result;
  };
  const Case cases[] = {
      {"2 * 3 + 1 = x", "2 × 3 ＋ 1 ＝ 7\n"},
      {"8 / 2 - 1 = x", "8 ÷ 2 － 1 ＝ 3\n"},
      // Unary signs and the comparison keep their typed form.
      {"-2 - -3 = x", "-2 － -3 ＝ 1\n"},
      {"1 = 1", "1 = 1\n"},
      {"sqrt(4) * pai = x", "√(4) × π ＝ 6.28318530717958648\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Calc(c.note).result, c.result) << c.note;
}

TEST_F(CalcTextTest, HiddenFunctions) {
  struct Case {
    std::function<void(TINIDoc&)> settings;
    const char* note;
    const char* result;
  };
  const Case cases[] = {
      {[](TINIDoc& d) { d.NoDispIF = true; }, "if(1, 10, 20) = x", " 10 = 10\n"},
      {[](TINIDoc& d) { d.NoDispIF = true; }, "if(0, 10, 20) = x", " 20 = 20\n"},
      {[](TINIDoc& d) { d.NoDispIF = false; }, "if(0, 10, 20) = x", "if(0, 10, 20) = 20\n"},
      {[](TINIDoc& d) { d.NoDispROUND = true; }, "round(1.234, 2) = y", "1.234 = 1.23\n"},
      {[](TINIDoc& d) { d.NoDispROUND = false; }, "round(1.234, 2) = y", "round(1.234, 2) = 1.23\n"},
      {[](TINIDoc& d) { d.NoDispROUNDUP = true; }, "roundup(1.231, 2) = y", "1.231 = 1.24\n"},
      {[](TINIDoc& d) { d.NoDispROUNDDOWN = true; }, "rounddown(1.239, 2) = y", "1.239 = 1.23\n"},
      {[](TINIDoc& d) { d.NoDispINT = true; }, "int(2.5) = z", "2.5 = 2\n"},
      {[](TINIDoc& d) { d.NoDispFIX = true; }, "fix(-2.5) = z", "-2.5 = -2\n"},
      {[](TINIDoc& d) { d.NoDispFRAC = true; }, "frac(2.25) = z", "2.25 = 0.25\n"},
      {[](TINIDoc& d) { d.NoDispABS = true; }, "abs(-3) = z", "-3 = 3\n"},
      {[](TINIDoc& d) { d.NoDispABS = false; }, "abs(-3) = z", "abs(-3) = 3\n"},
  };
  for (const Case& c : cases) {
    Settings(c.settings);
    Outcome out = Calc(c.note);
    EXPECT_TRUE(out.ok) << c.note << ": " << out.error;
    EXPECT_EQ(out.result, c.result) << c.note;
  }
}

TEST_F(CalcTextTest, CommentsNotesAndSpans) {
  struct Case {
    const char* note;
    const char* result;
  };
  const Case cases[] = {
      {"1 + 2 = x #sum#", "1 + 2 = 3 \n"},
      {"#only a comment#\n1 = a", "1 = a\n"},
      {"\"Total\" 1 + 2 = x", "Total 1 + 2 = 3\n"},
      {"“合計” 1 + 2 = x", "“合計” 1 + 2 = 3\n"},
      {"@1 + 2 = x@\nx * 2 = y", "3 * 2 = 6\n"},
      // Computed but not printed.
      {"1 + 2 @* 10@ = x", "1 + 2  = 21\n"},
  };
  for (const Case& c : cases) {
    Outcome out = Calc(c.note);
    EXPECT_TRUE(out.ok) << c.note << ": " << out.error;
    EXPECT_EQ(out.result, c.result) << c.note;
  }
}

TEST_F(CalcTextTest, PageBreaksAndWidth) {
  struct Case {
    const char* note;
    bool print;
    int width;
    const char* result;
  };
  const Case cases[] = {
      {"1 = a\n<P>\n2 = b", false, 1000, "1 = a\n2 = b\n"},
      {"1 = a\n<P>\n2 = b", true, 1000, "1 = a\n<p>\n2 = b\n"},
      {"1 = a<P>2 = b", true, 1000, "1 = a\n<p>\n2 = b\n"},
      {"\"abcdefghijklmnopqrstuvwxy\"", false, 10, "abcdefghij\nklmnopqrst\nuvwxy\n"},
      // The two-byte character that would straddle the 10th byte moves whole.
      {"\"abcdefghiあいう\"", false, 10, "abcdefghi\nあいう\n"},
      {"\"abcdefghij\"", false, 10, "abcdefghij\n"},
  };
  for (const Case& c : cases) {
    Outcome out = Calc(c.note, c.print, c.width);
    EXPECT_TRUE(out.ok) << c.note << ": " << out.error;
    EXPECT_EQ(out.result, c.result) << c.note;
  }
}

TEST_F(CalcTextTest, ErrorPositionAndVariablesOfTheLastText) {
  Outcome out = Calc("1 = ＡＢＣ\n2 = %p\nabc + 未定 = x");
  EXPECT_EQ(out.error, "変数未定義(3行目)");
  int32_t pos, len;
  ASSERT_TRUE(CalcEngine->GetErrorPos(*CalcItems, pos, len));
  EXPECT_EQ(pos, 10 + 2 + 6 + 2 + 6);
  EXPECT_EQ(len, 4);
  ASSERT_NE(CalcEngine->FindVar("abc"), nullptr);
  EXPECT_EQ(CalcEngine->FindVar("abc")->Value, 1);
  EXPECT_NE(CalcEngine->FindVar(SJ("％Ｐ")), nullptr);
  EXPECT_EQ(CalcEngine->FindVar("x"), nullptr);

  ASSERT_TRUE(Calc("1 = a").ok);
  EXPECT_FALSE(CalcEngine->GetErrorPos(*CalcItems, pos, len));
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(len, -1);
}

TEST_F(CalcTextTest, ReferenceTextBuiltAlongTheEvaluationIsThatOfTheFinishedNote) {
  // CalcText builds each line's text as soon as the statements reaching it
  // are evaluated and marked; the text must equal the one built from the
  // finished note: hidden calls over line ends, several statements on a
  // line, continued statements, and failures of either step.
  const char* notes[] = {
      "if(1,\n10,\n20) = x\n5 = y",
      "1 = a if(a, 2, 3) = b round(b, 0) = c\nint(2.5) = d",
      "1 + 2\n- 3 = y\nif(y, 1, 2)\n= z",
      "1 / 0 = x\nif(1,\n2, 3) = y\nround(y, 2) = z",
      "int 2.5 = z\nif(1, 2, 3) = y\n1 / 0 = x\nabs(-1) = w",
      "\"a\" if(0, 1, 2) # c # = x <P>\n$ q = round(1.25, 1)\n\n(1] = e",
  };
  Settings([](TINIDoc& d) { d.NoDispIF = d.NoDispROUND = d.NoDispINT = d.NoDispABS = true; });
  for (const char* note : notes) {
    for (bool print : {false, true}) {
      SCOPED_TRACE(note);
      std::string result, error, afterError;
      const bool ok = CalcText(SJ(note), result, error, print, 12);
      EXPECT_EQ(EvaluateNote(SJ(note), afterError), ok);
      EXPECT_EQ(afterError, error);
      std::vector<std::string> lines;
      CalcEngine->MakeDispLines(lines, *CalcItems, 12, print);
      std::string after;
      for (const std::string& line : lines) after += line + "\r\n";
      EXPECT_EQ(U8(result), U8(after));
    }
  }
}

// A note that evaluates is evaluated in one pass: its variables are at hand
// at once, its tokens and statements are made when they are first reached,
// as the settings were when the note was evaluated, whatever changed since.
TEST_F(CalcTextTest, ItemsOfAOnePassEvaluationAreMadeWhenReached) {
  const std::string note = SJ("0.1 = a\na + 0.2 = b\nround(b * 11, 1) = c\n$ d = if(c > 3, 1, 0)\n5 = %p");
  Settings([](TINIDoc& d) { d.NoDispROUND = true; });
  std::string expectedError;
  ASSERT_TRUE(EvaluateNote(note, expectedError));
  std::vector<std::string> expected;
  CalcEngine->MakeDispLines(expected, *CalcItems, 1000, false);
  const int itemCount = CalcItems->Count();
  const int statementCount = CalcLines->Count();
  const long double b = CalcEngine->FindVar("b")->Value;
  const long double c = CalcEngine->FindVar("c")->Value;

  std::string result, error;
  ASSERT_TRUE(CalcText(note, result, error, false, 1000));
  ASSERT_TRUE(CalcEngine->HasPending());
  // The variables are read without the items being made.
  EXPECT_EQ(CalcEngine->Vars.Count(), 4);
  EXPECT_EQ(CalcEngine->PctVars.Count(), 1);
  EXPECT_EQ(CalcEngine->FindVar("c")->Value, c);
  EXPECT_TRUE(CalcEngine->HasPending());

  // Settings changed after the evaluation do not reach its items.
  Settings([](TINIDoc& d) {
    d.SisuFlg = true;
    d.NoDispROUND = false;
  });
  CalcEngine->RoundMode = 1;
  CalcEngine->RoundDigits = 0;
  EXPECT_EQ(CalcItems->Count(), itemCount);
  EXPECT_FALSE(CalcEngine->HasPending());
  EXPECT_EQ(CalcLines->Count(), statementCount);
  EXPECT_EQ(CalcEngine->FindVar("b")->Value, b) << "decimal arithmetic, no automatic rounding";
  EXPECT_EQ(CalcEngine->Vars.Count(), 4);
  EXPECT_EQ(CalcEngine->RoundMode, 1) << "making the items leaves the engine's settings as they are";
  EXPECT_TRUE(CalcEngine->Funcs.Find("round")->Disp);
  // The items name the engine's own entries of the operator table.
  const TRPFunc* round = CalcEngine->Funcs.Find("round");
  int rounds = 0;
  for (int i = 0; i < CalcItems->Count(); ++i) rounds += CalcItems->Get(i)->Func == round;
  EXPECT_EQ(rounds, 1);
  EXPECT_TRUE(INIDoc.SisuFlg);
  INIDoc.SisuFlg = false;
  INIDoc.NoDispROUND = true;
  CalcEngine->ApplyDisplaySettings();
  std::vector<std::string> lines;
  CalcEngine->MakeDispLines(lines, *CalcItems, 1000, false);
  EXPECT_EQ(lines, expected) << "the hidden parts marked as they were";
}

// The items made on demand after a one-pass calculation are the full steps
// run again on an engine object of their own, which keeps its function
// results in the calculation's table: their values are those of the full
// steps on an engine that shares nothing, bit for bit; no result is worked
// out again; and what they work out goes into the calculation's table.
TEST_F(CalcTextTest, ItemsMadeOnDemandShareTheCalculationsFunctionResults) {
  const std::string note =
      SJ("sin(30.5) = a\n2.5 ^ 3.3 + ln(a + 1) = b\ncbr(b) * arctan(7) = c\nexp(c / 100) - tanh(0.3) = d");
  TRPSF own(INIDoc);
  own.ApplyDocSettings();
  TRPItems ownItems;
  TRPLines ownLines;
  ASSERT_EQ(own.TokenizeAndParse(SplitLines(note), ownItems, ownLines), 0);
  long double last = 0;
  ASSERT_EQ(own.Calc(ownItems, ownLines, last), 0);

  std::string result, error;
  ASSERT_TRUE(CalcText(note, result, error, false, 1000)) << U8(error);
  ASSERT_TRUE(CalcEngine->HasPending());
  const uint32_t results = CalcEngine->FunctionResults().Count();
  EXPECT_EQ(results, 7u);
  ASSERT_EQ(CalcItems->Count(), ownItems.Count());
  EXPECT_EQ(CalcEngine->FunctionResults().Count(), results) << "every result was found in the table";
  for (int i = 0; i < ownItems.Count(); ++i)
    EXPECT_EQ(ValueHex(CalcItems->Get(i)->Value), ValueHex(ownItems.Get(i)->Value))
        << i << " " << ownItems.Get(i)->OrgText;

  ASSERT_TRUE(CalcText(note, result, error, false, 1000)) << U8(error);
  const auto fresh = std::make_shared<TRPRoundedMemo>();
  CalcEngine->UseFunctionResults(fresh);
  ASSERT_EQ(CalcItems->Count(), ownItems.Count());
  EXPECT_EQ(fresh->Count(), results) << "the items' engine worked its results into the calculation's table";
}

// Notes evaluated one after another, each with as many variables as the one
// before, names in a new order or new names: the variables are in name order
// every time.
TEST_F(CalcTextTest, EachNotesVariablesAreInNameOrder) {
  const struct {
    const char* note;
    std::vector<std::string> vars;
  } cases[] = {
      {"1 = b\n2 = a\n3 = c\n4 = %y\n5 = %x", {"a", "b", "c"}},
      {"1 = b\n2 = a\n3 = c\n4 = %y\n5 = %x", {"a", "b", "c"}},
      {"1 = a\n2 = c\n3 = b\n4 = %x\n5 = %y", {"a", "b", "c"}},
      {"1 = d\n2 = c\n3 = b\n4 = %x\n5 = %w", {"b", "c", "d"}},
      {"1 = ab\n2 = a\n3 = abc\n4 = %w\n5 = %x", {"a", "ab", "abc"}},
      {"1 = ab\n2 = a\n3 = abc\n4 = %w", {"a", "ab", "abc"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Calc(c.note).ok) << c.note;
    std::vector<std::string> vars;
    for (int i = 0; i < CalcEngine->Vars.Count(); ++i) vars.push_back(CalcEngine->Vars.Get(i)->Text);
    EXPECT_EQ(vars, c.vars) << c.note;
    std::vector<std::string> percent;
    for (int i = 0; i < CalcEngine->PctVars.Count(); ++i) percent.push_back(CalcEngine->PctVars.Get(i)->Text);
    EXPECT_TRUE(std::is_sorted(percent.begin(), percent.end())) << c.note;
  }
}

// The objects of a calculation taken in one pass are whole however they are
// reached, with no call to make them first.
TEST_F(CalcTextTest, TheObjectsOfAOnePassEvaluationAreWholeWhenRead) {
  std::string result, error;
  ASSERT_TRUE(CalcText(SJ("1 = a\na + 1 = b"), result, error, false, 1000));
  ASSERT_TRUE(CalcEngine->HasPending());
  TRPItems* items = CalcItems;
  EXPECT_GT(items->Count(), 0);
  EXPECT_EQ(CalcLines->Count(), 2);
  EXPECT_EQ(CalcLines->GetLinks(1)->GetItem(0)->OrgText, "a");
  EXPECT_EQ(CalcLines->GetLinks(1)->GetItem(0)->Value, 1);

  // The variables of the last calculation are known to the next one, as
  // Calc takes them from Vars and PctVars.
  ASSERT_TRUE(CalcText(SJ("3 = d\n7 = %e"), result, error, false, 1000));
  ASSERT_TRUE(CalcEngine->HasPending());
  TRPItems own;
  TRPLines statements;
  ASSERT_EQ(CalcEngine->TokenizeAndParse({"d + %e = q"}, own, statements), 0);
  long double value = 0;
  ASSERT_EQ(CalcEngine->Calc(own, statements, value), 0);
  EXPECT_EQ(value, 10);
  ASSERT_NE(CalcEngine->FindVar("q"), nullptr);
  EXPECT_EQ(CalcEngine->FindVar("q")->Value, 10);
  // ...and the items of the note are still those of "3 = d".
  ASSERT_EQ(CalcLines->Count(), 2);
  EXPECT_EQ(CalcLines->GetLinks(0)->GetItem(1)->OrgText, "d");
  EXPECT_EQ(CalcEngine->FindVar("d")->Value, 3) << "making the items leaves the variables as they are";
  EXPECT_NE(CalcEngine->FindVar("q"), nullptr);
}

// The identifiers of the statements, each spelling once in the order the
// statements give them, are the same whether or not the tokens are at hand.
TEST_F(CalcTextTest, IdentifiersOfTheLastCalculation) {
  const char* notes[] = {
      "1 = Ab\nab + 1 = c\nAB * c = d # e # \"f\" g = h",
      "$ y = x + 1\n2 = x",
      "if(1,\nk, 3) = m\n@ m = n @\nＡＢ + 1 = p",
      "1 = a\nz + 1 = b\na + 2 = c",
  };
  for (const char* note : notes) {
    SCOPED_TRACE(note);
    std::string result, error;
    CalcText(SJ(note), result, error, false, 1000);
    ASSERT_TRUE(CalcEngine->HasPending());
    std::vector<std::string> fromNote, fromItems;
    ForEachCalcIdentifier([&](std::string_view name) { fromNote.push_back(U8(std::string(name))); });
    EXPECT_TRUE(CalcEngine->HasPending()) << "the tokens are not made for the names";
    CalcEngine->CompletePending();
    ForEachCalcIdentifier([&](std::string_view name) { fromItems.push_back(U8(std::string(name))); });
    EXPECT_EQ(fromNote, fromItems);
    EXPECT_FALSE(fromNote.empty());
  }
  std::string result, error;
  CalcText(SJ("1 = Ab\nab + 1 = c\nAB * c = d"), result, error, false, 1000);
  std::vector<std::string> names;
  ForEachCalcIdentifier([&](std::string_view name) { names.emplace_back(name); });
  EXPECT_EQ(names, (std::vector<std::string>{"Ab", "ab", "c", "AB", "d"}));
  // EvaluateNote keeps no identifiers: they come from the statements.
  ASSERT_TRUE(EvaluateNote(SJ("1 = Ab\nab + 1 = c\nAB * c = d"), error));
  names.clear();
  ForEachCalcIdentifier([&](std::string_view name) { names.emplace_back(name); });
  EXPECT_EQ(names, (std::vector<std::string>{"Ab", "ab", "c", "AB", "d"}));
}

TEST_F(CalcTextTest, ANewEvaluationReplacesItemsNotMadeYet) {
  std::string result, error;
  ASSERT_TRUE(CalcText(SJ("1 = a"), result, error, false, 1000));
  ASSERT_TRUE(EvaluateNote(SJ("2 = b"), error));
  EXPECT_EQ(CalcEngine->FindVar("a"), nullptr);
  ASSERT_NE(CalcEngine->FindVar("b"), nullptr);

  ASSERT_TRUE(CalcText(SJ("1 = a"), result, error, false, 1000));
  // A statement that fails to evaluate is found in one pass too; where it
  // failed is made when asked for.
  EXPECT_FALSE(CalcText(SJ("1 = a\nx + 1 = y"), result, error, false, 1000));
  EXPECT_EQ(U8(error), "変数未定義(2行目)");
  EXPECT_TRUE(CalcEngine->HasPending());
  int32_t pos, len;
  ASSERT_TRUE(CalcEngine->GetErrorPos(*CalcItems, pos, len));
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(len, 1);
  ASSERT_NE(CalcEngine->FindVar("a"), nullptr);
  // A statement that cannot be converted leaves the note to the full steps.
  EXPECT_FALSE(CalcText(SJ("1 = a\n2) = b"), result, error, false, 1000));
  EXPECT_FALSE(CalcEngine->HasPending());
}

// A long note, so that the one-pass evaluation drops the lines it has
// written while it goes, with tokens of every kind: folded names (capitals,
// full-width letters), joined operators and exponents, hidden calls and spans,
// printed notes, comments, page breaks and a "$" statement.
TEST_F(CalcTextTest, ALongNoteInOnePassGivesTheTextOfTheFullSteps) {
  std::string note;
  for (int i = 0; i < 400; ++i) {
    const std::string n = std::to_string(i);
    note += "1.5 = Ａ" + n + "\nＡ" + n + " * 2 = B" + n + "\nif(b" + n + " >= 3, b" + n + ", 0) = c" + n +
            "\nround(c" + n + " / 3, 2) = d" + n + "\n“注記” d" + n + " + 1E+2 = e" + n + "\n@ e" + n + " - 1 = f" + n +
            " @\n<P>\n# コメント # $ g" + n + " = f" + n + " ＋ １\n";
  }
  Settings([](TINIDoc& d) { d.NoDispROUND = d.NoDispIF = true; });
  for (const int width : {1000, 17}) {
    for (const bool print : {false, true}) {
      std::string result, error;
      ASSERT_TRUE(CalcText(SJ(note), result, error, print, width)) << U8(error);
      ASSERT_TRUE(CalcEngine->HasPending());
      std::vector<std::string> lines;
      CalcEngine->MakeDispLines(lines, *CalcItems, width, print);
      std::string full;
      for (const std::string& line : lines) full += line + "\r\n";
      EXPECT_EQ(result, full) << "width " << width << ", print " << print;
    }
  }
}

// Blanks take part in every step: spans, hidden calls, page breaks and the
// cutting of long lines must treat them in one pass as in the full steps.
TEST_F(CalcTextTest, BlanksInOnePassGiveTheTextOfTheFullSteps) {
  const char* notes[] = {
      "  1 =  a  \n   \n\n a  +  2 = b   ",
      "# a  comment #  1 = a # open  ",
      "“a  note”  2 = a  \"  x  \"  ",
      "@ 1  +  2 = a @  a  *  2 = b  @  tail",
      "abs( int( -2.5 ) ) = a\nif( a > 1 ,  a ,  0 ) = b\nround( b / 3 ,  2 )  = c",
      "1 = a\n< >\n  < >  \n<  >\n2 = b",
      "1 E + 2 = a\n1E+2 = b\n$  c = a  +  b",
      "１　＝　ａ\nａ　 + 1 = b",
      "     \n  #  #  \n    x",
  };
  Settings([](TINIDoc& d) { d.NoDispROUND = d.NoDispIF = true; });
  for (const char* note : notes) {
    for (const int width : {1000, 4, 2}) {
      for (const bool print : {false, true}) {
        std::string result, error;
        CalcText(SJ(note), result, error, print, width);
        if (!CalcEngine->HasPending()) continue;  // taken by the full steps
        std::vector<std::string> lines;
        CalcEngine->MakeDispLines(lines, *CalcItems, width, print);
        std::string full;
        for (const std::string& line : lines) full += line + "\r\n";
        EXPECT_EQ(result, full) << note << ": width " << width << ", print " << print;
      }
    }
  }
}

// A statement may run over lines: the lines after its first one, long ones
// among them, come in while it is open, and the lines written before it are
// dropped while it is open too.
TEST_F(CalcTextTest, StatementsOverSeveralLinesInOnePassGiveTheTextOfTheFullSteps) {
  std::string note;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    note += "(1 +\n2 *\n" + std::string(static_cast<size_t>(i % 7) * 9, ' ') +
            "3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12" + std::string(static_cast<size_t>(i % 5) * 40, ' ') + ") =\na" +
            n + "\nround(a" + n + " / 7,\n2) = b" + n + "\nb" + n + "\n- 1 = c" + n + "\n";
  }
  Settings([](TINIDoc& d) { d.NoDispROUND = true; });
  std::string result, error;
  ASSERT_TRUE(CalcText(SJ(note), result, error, false, 1000)) << U8(error);
  ASSERT_TRUE(CalcEngine->HasPending());
  std::vector<std::string> lines;
  CalcEngine->MakeDispLines(lines, *CalcItems, 1000, false);
  std::string full;
  for (const std::string& line : lines) full += line + "\r\n";
  EXPECT_EQ(result, full);
  EXPECT_NE(result.find("- 1 = 10.29\r\n"), std::string::npos);
}

TEST(CalcTextLifecycleTest, WithoutEngineObjectsCalcTextFails) {
  FreeCalcEngine();
  std::string result = "old", error;
  EXPECT_FALSE(CalcText("1 = a", result, error, false, 1000));
  EXPECT_EQ(result, "");
  EXPECT_NE(error, "");
  CreateCalcEngine();
  EXPECT_NE(CalcEngine, nullptr);
  EXPECT_TRUE(CalcText("1 = a", result, error, false, 1000));
  FreeCalcEngine();
  EXPECT_EQ(CalcEngine, nullptr);
  EXPECT_EQ(CalcItems, nullptr);
  EXPECT_EQ(CalcLines, nullptr);
}

}  // namespace
