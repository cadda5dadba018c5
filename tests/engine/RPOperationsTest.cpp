// Operations and functions: exact and transcendental results, refusals, and the if and rounding results.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/EngineTestUtil.h"
#include "foundation/LibConv.h"
#include "engine/LibRPCore.h"

namespace {

struct Outcome {
  int32_t code;
  long double value;
};

// Evaluates every statement of a parsed note in order, stopping at the first failure.
Outcome Evaluate(TRPCore& engine, ParsedNote& note) {
  Outcome out{note.ParseCode, 0};
  for (int i = 0; i < note.Lines.Count() && out.code == 0; ++i)
    out.code = engine.CalcLine(note.Items, *note.Lines.GetLinks(i), out.value);
  return out;
}

const TRPItem* Variable(TRPCore& engine, const char* name) { return engine.VarTable.Find(name); }

struct ValueCase {
  const char* note;
  const char* shown;
};

// Results whose 80-bit value is exact (or must be), shown at 18 significant digits.
TEST(RPOperationsTest, ExactResults) {
  const ValueCase cases[] = {
      // The four basic operations and the signs.
      {"1 + 2 = x", "3"},
      {"5 - 7 = x", "-2"},
      {"2 * 3 = x", "6"},
      {"2 × 3 = x", "6"},
      {"7 ÷ 2 = x", "3.5"},
      {"0 / 7 = x", "0"},
      {"+2 - -3 = x", "5"},
      // Power: zero exponent, zero base, whole exponents by repeated squaring.
      {"2 ^ 10 = x", "1024"},
      {"(-2) ^ 3 = x", "-8"},
      {"-2 ^ 2 = x", "4"},
      {"2 ^ -2 = x", "0.25"},
      {"0 ^ 0 = x", "1"},
      {"0 ^ 5 = x", "0"},
      {"0 ^ 0.5 = x", "0"},
      {"4 ^ 0.5 = x", "2"},
      {"(-1) ^ 2147483647 = x", "-1"},
      {"sqrt(0) = x", "0"},
      {"sqrt(16) = x", "4"},
      {"√(16) = x", "4"},
      {"ln(1) = x", "0"},
      {"exp(0) = x", "1"},
      {"exp(-1e99) = x", "0"},
      {"sin(30) = x", "0.5"},
      {"arccosh(1) = x", "0"},
      {"pai = x", "3.14159265358979324"},
      {"π * 2 = x", "6.28318530717958648"},
      // Whole and fraction parts.
      {"int(-2.5) = x", "-3"},
      {"int(2.5) = x", "2"},
      {"int(-3) = x", "-3"},
      {"int(3000000000.5) = x", "3000000000"},
      {"int(-9223372036854775808) = x", "-9.22337203685477581E18"},
      {"fix(-2.5) = x", "-2"},
      {"fix(2.5) = x", "2"},
      {"frac(2.5) = x", "0.5"},
      {"frac(5) = x", "0"},
      {"frac(-0.25) = x", "-0.25"},
      {"frac(123.456) = x", "0.456"},
      {"frac(-2.75) = x", "-0.75"},
      {"frac(1e20) = x", "0"},
      {"fact(0) = x", "1"},
      {"fact(0.5) = x", "1"},
      {"fact(3.9) = x", "6"},
      {"fact(5) = x", "120"},
      {"abs(-3.5) = x", "3.5"},
      {"abs(2) = x", "2"},
      // The remainder takes the sign of the dividend.
      {"7 mod 3 = x", "1"},
      {"-7 mod 3 = x", "-1"},
      {"7 mod -3 = x", "1"},
      {"-7 mod -3 = x", "-1"},
      {"5 mod -1 = x", "0"},
      {"-9223372036854775808 mod 3 = x", "-2"},
      // Rounding; the digit count is truncated and only its low 32 bits count.
      {"round(2.5, 0) = x", "3"},
      {"round(-2.5, 0) = x", "-3"},
      {"round(1234.5, -2) = x", "1200"},
      {"round(1234.5, -2.9) = x", "1200"},
      {"round(1.005, 2) = x", "1.01"},
      {"round(1.005, 2.9) = x", "1.01"},
      {"round(1.005, 4294967298) = x", "1.01"},
      {"roundup(1.001, 2) = x", "1.01"},
      {"roundup(11, -1) = x", "20"},
      {"rounddown(-1.999, 2) = x", "-1.99"},
      {"rounddown(-19, -1) = x", "-10"},
      // The condition: any non-zero value is true.
      {"if(1, 2, 3) = x", "2"},
      {"if(0, 2, 3) = x", "3"},
      {"if(0.0001, 2, 3) = x", "2"},
      {"if(-1, 2, 3) = x", "2"},
      // Comparisons are exact; 0.1 + 0.2 is 0.3 in 80-bit arithmetic. An "=" with
      // more than names to its right compares.
      {"1 = 1 = x", "1"},
      {"(0.1 + 0.2) = 0.3 = x", "1"},
      {"2 <> 2 = x", "0"},
      {"2 != 2 = x", "0"},
      {"1 < 2 = x", "1"},
      {"1 > 2 = x", "0"},
      {"2 <= 2 = x", "1"},
      {"2 >= 3 = x", "0"},
      // "&" and "|" truncate first.
      {"3 & 2 = x", "1"},
      {"1 & 2 = x", "0"},
      {"0.5 & 1 = x", "0"},
      {"-1 & 1 = x", "1"},
      {"0 | 0.9 = x", "0"},
      {"0 | 2 = x", "1"},
  };
  for (const ValueCase& c : cases) {
    TRPCore engine;
    ParsedNote note(engine, c.note);
    Outcome out = Evaluate(engine, note);
    ASSERT_EQ(out.code, 0) << c.note;
    EXPECT_EQ(FloatToText18(out.value), c.shown) << c.note;
  }
}

// Results of the transcendental functions, shown with 15 significant digits.
TEST(RPOperationsTest, TranscendentalResults) {
  const ValueCase cases[] = {
      {"sqrt(2) = x", "1.4142135623731"},
      {"sqrt(9.99e99) = x", "9.99499874937461E49"},
      {"2 ^ 0.5 = x", "1.4142135623731"},
      {"2 ^ -0.5 = x", "0.707106781186548"},
      {"cbr(27) = x", "3"},
      {"3√(8) = x", "2"},
      {"log(2) = x", "0.301029995663981"},
      {"log(1000) = x", "3"},
      {"ln(10) = x", "2.30258509299405"},
      {"ln(9.99e99) = x", "230.257508799071"},
      {"exp(1) = x", "2.71828182845905"},
      {"exp(-1) = x", "0.367879441171442"},
      {"exp(230.2585092) = x", "9.99999900595437E99"},
      {"sin(-45) = x", "-0.707106781186548"},
      {"cos(60) = x", "0.5"},
      {"tan(45) = x", "1"},
      {"tan(-30) = x", "-0.577350269189626"},
      {"arcsin(1) = x", "90"},
      {"arcsin(0.5) = x", "30"},
      {"arccos(-1) = x", "180"},
      {"arctan(1) = x", "45"},
      {"sinh(1) = x", "1.1752011936438"},
      {"sinh(230.2585092) = x", "4.99999950297718E99"},
      {"cosh(1) = x", "1.54308063481524"},
      {"tanh(0.5) = x", "0.46211715726001"},
      {"arcsinh(1) = x", "0.881373587019543"},
      {"arcsinh(4.9e99) = x", "230.238306592087"},
      {"arccosh(2) = x", "1.31695789692482"},
      {"arctanh(0.5) = x", "0.549306144334055"},
      {"deg(1) = x", "57.2957795130823"},
      {"deg(pai) = x", "180"},
      {"rad(180) = x", "3.14159265358979"},
      {"grad(90) = x", "100"},
      {"fact(170) = x", "7.257415615308E306"},
  };
  for (const ValueCase& c : cases) {
    TRPCore engine;
    ParsedNote note(engine, c.note);
    Outcome out = Evaluate(engine, note);
    ASSERT_EQ(out.code, 0) << c.note;
    EXPECT_EQ(engine.FormatValue(out.value), c.shown) << c.note;
  }
}

// No exact values are forced: pi in 80 bits is not pi.
TEST(RPOperationsTest, SineAndTangentOfHalfTurnAreTinyNotZero) {
  for (const char* text : {"sin(180) = x", "tan(180) = x"}) {
    TRPCore engine;
    ParsedNote note(engine, text);
    Outcome out = Evaluate(engine, note);
    ASSERT_EQ(out.code, 0) << text;
    EXPECT_NE(out.value, 0) << text;
    EXPECT_LT(std::fabs(out.value), 1e-19L) << text;
  }
}

// Each refusal: its code, the token it is pinned to and the message with the
// line of that token. An operand that is an intermediate result is no token,
// so the operator is named instead.
TEST(RPOperationsTest, RefusalsCodesTokensAndMessages) {
  struct Case {
    const char* note;
    int32_t code;
    const char* errorToken;
    const char* message;
  };
  const Case cases[] = {
      {"7 / 0 = x", -8, "0", "ゼロ除算(1行目)"},
      // Power, in the order of its steps.
      {"(-8) ^ (1/3) = x", -9, "^", "演算異常(1行目)"},
      {"0 ^ -1 = x", -8, "^", "ゼロ除算(1行目)"},
      {"0 ^ -0.5 = x", -8, "^", "ゼロ除算(1行目)"},
      {"10 ^ 5000 = x", -9, "^", "演算異常(1行目)"},
      {"1e3000 ^ -2 = x", -9, "^", "演算異常(1行目)"},
      {"(-1) ^ 2147483648 = x", -9, "^", "演算異常(1行目)"},
      // Range limits of the functions, each naming its argument.
      {"1 = a\n-1 = m\nsqrt(m) = x", -9, "m", "演算異常(3行目)"},
      {"sqrt(1e100) = x", -9, "1e100", "演算異常(1行目)"},
      {"cbr(1e100) = x", -9, "1e100", "演算異常(1行目)"},
      {"-8 = m\ncbr(m) = x", -9, "cbr", "演算異常(2行目)"},
      {"log(0) = x", -9, "0", "演算異常(1行目)"},
      {"log(1e100) = x", -9, "1e100", "演算異常(1行目)"},
      {"-1 = m\nln(m) = x", -9, "m", "演算異常(2行目)"},
      {"exp(230.2585093) = x", -9, "230.2585093", "演算異常(1行目)"},
      {"-1e100 = m\nexp(m) = x", -9, "m", "演算異常(2行目)"},
      {"sin(4.5e10) = x", -9, "4.5e10", "演算異常(1行目)"},
      {"-4.5e10 = m\ncos(m) = x", -9, "m", "演算異常(2行目)"},
      {"tan(90) = x", -9, "90", "演算異常(1行目)"},
      {"-90 = m\ntan(m) = x", -9, "m", "演算異常(2行目)"},
      {"tan(270) = x", -9, "270", "演算異常(1行目)"},
      // A whole multiple of 90 beyond the 64-bit range fails in the test itself.
      {"tan(9e20) = x", -9, "tan", "演算異常(1行目)"},
      {"arcsin(1.0000001) = x", -9, "1.0000001", "演算異常(1行目)"},
      {"-1.5 = m\narccos(m) = x", -9, "m", "演算異常(2行目)"},
      {"arctan(1e100) = x", -9, "1e100", "演算異常(1行目)"},
      {"sinh(230.2585093) = x", -9, "230.2585093", "演算異常(1行目)"},
      {"-230.2585093 = m\ncosh(m) = x", -9, "m", "演算異常(2行目)"},
      {"tanh(1e100) = x", -9, "1e100", "演算異常(1行目)"},
      {"arcsinh(5e99) = x", -9, "5e99", "演算異常(1行目)"},
      {"arccosh(0.999) = x", -9, "0.999", "演算異常(1行目)"},
      {"arccosh(5e99) = x", -9, "5e99", "演算異常(1行目)"},
      {"arctanh(1) = x", -9, "1", "演算異常(1行目)"},
      {"-1 = m\narctanh(m) = x", -9, "m", "演算異常(2行目)"},
      {"deg(1e4931) = x", -9, "deg", "演算異常(1行目)"},
      // Truncation to 64 bits.
      {"int(1e19) = x", -9, "int", "演算異常(1行目)"},
      {"fix(9223372036854775808) = x", -9, "fix", "演算異常(1行目)"},
      {"1e19 & 1 = x", -9, "&", "演算異常(1行目)"},
      {"0 | 1e19 = x", -9, "|", "演算異常(1行目)"},
      // Factorial limits.
      {"-1 = m\nfact(m) = x", -9, "m", "演算異常(2行目)"},
      {"fact(171) = x", -15, "171", "桁あふれ(1行目)"},
      {"fact(170.5) = x", -15, "170.5", "桁あふれ(1行目)"},
      // Remainder: fractions are refused operand by operand, the left one
      // before the right one is even looked up.
      {"7.5 mod 2 = x", -9, "7.5", "演算異常(1行目)"},
      {"7 mod 2.5 = x", -9, "2.5", "演算異常(1行目)"},
      {"7.5 mod undefined = x", -9, "7.5", "演算異常(1行目)"},
      {"1e19 mod 2 = x", -9, "mod", "演算異常(1行目)"},
      // The two 64-bit divisions that do not exist are failures of no known kind.
      {"1 = a\n7 mod 0 = x", -1, "mod", "未定義異常(2行目)"},
      {"-9223372036854775808 mod -1 = x", -1, "mod", "未定義異常(1行目)"},
      // Rounding: the digit count is limited; a failure inside the rounding
      // itself names the digit count.
      {"round(1, 4932) = x", -15, "4932", "桁あふれ(1行目)"},
      {"-4932 = n\nroundup(1, n) = x", -15, "n", "桁あふれ(2行目)"},
      {"rounddown(1, 1e19) = x", -9, "rounddown", "演算異常(1行目)"},
      {"round(1.189731495357231765e4932, 0) = x", -9, "0", "演算異常(1行目)"},
      // All three arguments of if are resolved, whichever branch is taken.
      {"if(1, 2, u) = x", -5, "u", "変数未定義(1行目)"},
      {"if(0, u, 3) = x", -5, "u", "変数未定義(1行目)"},
      // Too few operands: the operation finds the stack short.
      {"if(1, 2) = x", -3, "if", "算式異常(1行目)"},
      {"1 = a\n\n2 ^ = x", -3, "^", "算式異常(3行目)"},
      {"1 mod = x", -3, "mod", "算式異常(1行目)"},
      {"sqrt() = x", -3, "sqrt", "算式異常(1行目)"},
      {"round(1) = x", -3, "round", "算式異常(1行目)"},
  };
  for (const Case& c : cases) {
    TRPCore engine;
    ParsedNote note(engine, c.note);
    Outcome out = Evaluate(engine, note);
    EXPECT_EQ(out.code, c.code) << c.note;
    ASSERT_NE(note.Items.ErrItem, nullptr) << c.note;
    EXPECT_EQ(U8(note.Items.ErrItem->OrgText), c.errorToken) << c.note;
    EXPECT_EQ(U8(TRPCore::ErrorMessage(&note.Items, out.code, true)), c.message) << c.note;
  }
}

// The operations' own exception texts, which the evaluator does not show.
TEST(RPOperationsTest, RefusalsCarryTheirOwnMessages) {
  struct Case {
    TRPProc proc;
    long double operand;
    const char* message;
  };
  const Case cases[] = {
      {&TRPCore::FnSqrt, -1, "浮動小数演算範囲エラー"},
      {&TRPCore::FnFact, -1, "マイナス値のため計算できません。"},
      {&TRPCore::FnFact, 171, "桁あふれ"},
      {&TRPCore::FnFix, 1e19L, "演算異常"},
  };
  for (const Case& c : cases) {
    TRPCore engine;
    TRPItem operand, op;
    operand.Value = c.operand;
    engine.Stack.Push(&operand);
    try {
      (engine.*c.proc)(&op);
      ADD_FAILURE() << c.message;
    } catch (const EMathError& e) {
      EXPECT_EQ(U8(e.what()), c.message);
    }
    EXPECT_EQ(engine.Results.Count(), 0) << "a refused operation makes no result";
  }
  TRPCore engine;
  TRPItem a, b, op;
  a.Value = 7.5L;
  b.Value = 2;
  engine.Stack.Push(&a);
  engine.Stack.Push(&b);
  try {
    engine.OpMod(&op);
    ADD_FAILURE();
  } catch (const EMathError& e) {
    EXPECT_EQ(U8(e.what()), "小数部があるため計算できません。");
  }
}

// The if operator item keeps the condition's value, which decides what the
// reference text hides; its result takes the chosen value and no rounding.
TEST(RPOperationsTest, IfKeepsConditionInItsTokenAndDropsRounding) {
  struct Case {
    const char* note;
    long double condition;
    long double value;
  };
  const Case cases[] = {
      {"if(0.25, round(2.345, 2), 3) = x", 0.25L, 2.35L},
      {"if(1 - 1, 2, round(2.345, 1)) = x", 0, 2.3L},
  };
  for (const Case& c : cases) {
    TRPCore engine;
    ParsedNote note(engine, c.note);
    ASSERT_EQ(Evaluate(engine, note).code, 0) << c.note;
    EXPECT_EQ(FindToken(note.Items, "if")->Value, c.condition) << c.note;
    const TRPItem* x = Variable(engine, "x");
    EXPECT_EQ(FloatToText18(x->Value), FloatToText18(c.value)) << c.note;
    EXPECT_EQ(x->RoundMode, -1) << c.note;
  }
}

// The rounding functions hand their rounding to the result, and the base
// assignment passes it on to the variable, which is rounded again on each read.
TEST(RPOperationsTest, RoundingResultsCarryModeAndDigits) {
  struct Case {
    const char* note;
    int32_t mode;
    int32_t digits;
  };
  const Case cases[] = {
      {"round(2.345, 2) = r", 0, 2},
      {"rounddown(2.345, 1) = r", 1, 1},
      {"roundup(2345, -2) = r", 2, -2},
  };
  for (const Case& c : cases) {
    TRPCore engine;
    ParsedNote note(engine, c.note);
    ASSERT_EQ(Evaluate(engine, note).code, 0) << c.note;
    const TRPItem* r = Variable(engine, "r");
    EXPECT_EQ(r->RoundMode, c.mode) << c.note;
    EXPECT_EQ(r->RoundDigits, c.digits) << c.note;
  }
  // Other results carry none.
  TRPCore engine;
  ParsedNote note(engine, "abs(round(2.345, 2)) = r");
  ASSERT_EQ(Evaluate(engine, note).code, 0);
  EXPECT_EQ(Variable(engine, "r")->RoundMode, -1);
}

// Results point at the operator that made them; a constant adds to the stack.
TEST(RPOperationsTest, ResultsTakeThePositionOfTheirOperator) {
  TRPCore engine;
  ParsedNote note(engine, "1 +\n  sqrt(4) * pai = x");
  ASSERT_EQ(Evaluate(engine, note).code, 0);
  const TRPItem* sqrtToken = FindToken(note.Items, "sqrt");
  const TRPItem* paiToken = FindToken(note.Items, "pai");
  bool sawSqrt = false, sawPai = false;
  for (int i = 0; i < engine.Results.Count(); ++i) {
    const TRPItem* r = engine.Results.GetItem(i);
    if (r->Value == 2) {
      sawSqrt = true;
      EXPECT_EQ(r->Line, sqrtToken->Line);
      EXPECT_EQ(r->Col, sqrtToken->Col);
    }
    if (FloatToText18(r->Value) == "3.14159265358979324") {
      sawPai = true;
      EXPECT_EQ(r->Line, paiToken->Line);
      EXPECT_EQ(r->Col, paiToken->Col);
    }
  }
  EXPECT_TRUE(sawSqrt);
  EXPECT_TRUE(sawPai);
  EXPECT_EQ(engine.FormatValue(Variable(engine, "x")->Value), "7.28318530717959");
}

}  // namespace
