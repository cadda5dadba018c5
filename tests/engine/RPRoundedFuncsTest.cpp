// The correctly rounded functions: hard cases with their bits, the table of results against working each out, and
// MPFR's thread settings left alone.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/LibRPCore.h"
#include "engine/number/RPRoundedFuncs.h"
#include "tests/engine/EngineRecording.h"
#include "tests/engine/EngineTestUtil.h"

namespace {

// The value of the last statement of a note, on a fresh engine.
long double NoteValue(const char* utf8) {
  TRPCore engine;
  ParsedNote note(engine, utf8);
  long double value = 0;
  int32_t code = note.ParseCode;
  for (int i = 0; i < note.Lines.Count() && code == 0; ++i)
    code = engine.CalcLine(note.Items, *note.Lines.GetLinks(i), value);
  EXPECT_EQ(code, 0) << utf8;
  return value;
}

// Results near a halfway point between two 80-bit values, where the C
// library's x87 versions miss the nearest value on one processor or another.
// The bits were worked out at 400 bits and rounded once; "x87" is what the C
// library gave on the processor where these were found.
TEST(RPRoundedFuncsTest, HardCasesGiveTheNearestValue) {
  struct Case {
    const char* note;
    const char* bits;
  };
  const Case cases[] = {
      // 0.544068044350275635 at 18 digits; x87 ...636 on one processor.
      {"-3.5 = x\nlog(-x) = r", "3ffe8b480b194879fd7f"},
      // 0.881373587019543025 at 18 digits; x87 ...024 on another.
      {"arcsinh(0.999999999999999999) = r", "3ffee1a1b30bcea13654"},
      {"log(0.75) = r", "bffbffdfe15de3c01bac"},  // x87 ...bad
      {"log(1.5) = r", "3ffcb451445b05bfe15b"},   // x87 ...15c
      {"ln(7) = r", "3ffff913957192d2baa3"},      // x87 ...aa4
      {"ln(0.9) = r", "bffbd7c74108520aeb77"},    // x87 ...b76
      {"exp(1) = r", "4000adf85458a2bb4a9b"},
      {"sin(30) = r", "3ffe8000000000000000"},
      {"cos(60) = r", "3ffe8000000000000000"},
      {"tan(60) = r", "3fffddb3d742c265539d"},        // x87 ...39c
      {"tan(1000) = r", "c001b57b2402b509b24d"},      // x87 ...24c
      {"arcsin(0.5) = r", "4003f000000000000000"},    // 30 after the degrees
      {"arccos(0.7) = r", "4004b64abf76951d066e"},    // x87 ...66f
      {"arctan(1e99) = r", "4005b400000000000000"},   // 90
      {"sinh(0.1) = r", "3ffbcd24399bdacd96b9"},      // x87 ...6b8
      {"cosh(2.5) = r", "4001c43bb72598551b35"},      // x87 ...b34
      {"tanh(0.25) = r", "3ffcfacbf534d0e42f8a"},     // x87 ...f89
      {"arcsinh(0.4) = r", "3ffdc7b2b59d6676b233"},   // x87 ...234
      {"arccosh(1.5) = r", "3ffef661657628b04ca6"},   // x87 ...ca7
      {"arctanh(0.25) = r", "3ffd82c577d408a28d39"},  // x87 ...d3a
      {"2.5 ^ 3.3 = r", "4003a48c3b04957e0d77"},      // x87 ...d78
      {"cbr(10) = r", "400089e24209c3827655"},        // x87 ...654
      {"2 ^ 0.5 = r", "3fffb504f333f9de6484"},
      // Subnormal results: the format's fewer bits there, rounded once.
      {"exp(-11355) = r", "000192cf78ab801959c5"},    // x87 ...9c4
      {"0.5 ^ 16444.5 = r", "00000000000000000001"},  // 1.41 of the least subnormal
      {"sinh(1e-4940) = r", "00000000000663278e62"},  // the argument itself
  };
  for (const Case& c : cases) EXPECT_EQ(ValueHex(NoteValue(c.note)), c.bits) << c.note;
}

// The arguments the tests below ask for: each function over ordinary, tiny,
// large and signed-zero arguments, the power with its second operand.
struct Call {
  TRPMathFn fn;
  long double x, y;
};

std::vector<Call> Calls() {
  const TRPMathFn unary[] = {TRPMathFn::Log10,   TRPMathFn::Ln,      TRPMathFn::Exp,    TRPMathFn::Sin,
                             TRPMathFn::Cos,     TRPMathFn::Tan,     TRPMathFn::ArcSin, TRPMathFn::ArcCos,
                             TRPMathFn::ArcTan,  TRPMathFn::Sinh,    TRPMathFn::Cosh,   TRPMathFn::Tanh,
                             TRPMathFn::ArcSinh, TRPMathFn::ArcCosh, TRPMathFn::ArcTanh};
  const long double xs[] = {0.0L, -0.0L, 0.1L, -0.3L, 0.5L, 0.75L, 1.0L, 1.5L, 3.5L, 10.0L, 1e-30L, 1e-4940L, 123.25L};
  std::vector<Call> calls;
  for (TRPMathFn fn : unary)
    for (long double x : xs) calls.push_back({fn, x, 0});
  for (long double x : {0.5L, 2.0L, 2.5L, 10.0L})
    for (long double y : {0.5L, -0.5L, 1.0L / 3.0L, 3.3L, 1e-5L}) calls.push_back({TRPMathFn::Pow, x, y});
  return calls;
}

// A result from the table is the result worked out afresh, bit for bit:
// the first time, from the table, a signed zero and NaN included.
TEST(RPRoundedFuncsTest, TheTableGivesTheBitsOfWorkingOut) {
  TRPRoundedMemo memo;
  const std::vector<Call> calls = Calls();
  for (int round = 0; round < 2; ++round)
    for (const Call& c : calls)
      ASSERT_EQ(ValueHex(memo.Value(c.fn, c.x, c.y)), ValueHex(RPRoundedValue(c.fn, c.x, c.y)))
          << "round " << round << " fn " << static_cast<int>(c.fn) << " x " << static_cast<double>(c.x);
  // Asked again, nothing is added; the second operand counts for the power only.
  TRPRoundedMemo small;
  small.Value(TRPMathFn::Sin, 0.5L);
  small.Value(TRPMathFn::Sin, 0.5L, 7.0L);
  small.Value(TRPMathFn::Sin, 0.5L);
  EXPECT_EQ(small.Count(), 1u);
  small.Value(TRPMathFn::Pow, 2.0L, 0.5L);
  small.Value(TRPMathFn::Pow, 2.0L, 1.5L);
  EXPECT_EQ(small.Count(), 3u);
  EXPECT_NE(ValueHex(memo.Value(TRPMathFn::Sin, -0.0L)), ValueHex(memo.Value(TRPMathFn::Sin, 0.0L)));
}

// Distinct arguments of ln, one for each I.
long double LnArgument(uint32_t i) { return 1.0L + static_cast<long double>(i) / 65536.0L; }

// A note's calls walked again in the same order, more distinct ones than
// 65,536: every result of the first walk is found, none worked out again.
TEST(RPRoundedFuncsTest, TheTableHoldsEveryDistinctCallOfANote) {
  TRPRoundedMemo memo;
  const uint32_t calls = 70000;
  for (uint32_t i = 0; i < calls; ++i) memo.Value(TRPMathFn::Ln, LnArgument(i));
  EXPECT_EQ(memo.Count(), calls);
  memo.BeginEvaluation();
  const uint32_t slots = memo.Slots();
  for (uint32_t i = 0; i < calls; ++i) {
    const long double found = memo.Value(TRPMathFn::Ln, LnArgument(i));
    if (i % 97 == 0) {
      ASSERT_EQ(ValueHex(found), ValueHex(RPRoundedValue(TRPMathFn::Ln, LnArgument(i)))) << i;
    }
  }
  EXPECT_EQ(memo.Count(), calls) << "a result worked out again is kept again";
  memo.BeginEvaluation();
  EXPECT_EQ(memo.Slots(), slots) << "a table in use keeps its size";
  EXPECT_LE(memo.Bytes(), 64 * calls) << "room grows with the calls, not beyond";
}

// At its bound the table keeps what it has and adds nothing: a walk over more
// distinct calls finds the kept ones every time. The next evaluation makes
// room by keeping only the results the last one used.
TEST(RPRoundedFuncsTest, AFullTableKeepsItsResultsAndMakesRoomBetweenEvaluations) {
  constexpr uint32_t kSlots = 1024;
  constexpr uint32_t kBound = TRPRoundedMemo::MaxCount(kSlots);
  TRPRoundedMemo memo(kSlots);
  auto walk = [&](uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i)
      ASSERT_EQ(ValueHex(memo.Value(TRPMathFn::Ln, LnArgument(i))),
                ValueHex(RPRoundedValue(TRPMathFn::Ln, LnArgument(i))))
          << i;
  };
  walk(0, 2 * kSlots);
  EXPECT_EQ(memo.Count(), kBound);
  EXPECT_EQ(memo.Slots(), kSlots);
  memo.BeginEvaluation();
  walk(0, 2 * kSlots);
  EXPECT_EQ(memo.Count(), kBound);
  memo.BeginEvaluation();
  // The first hundred were kept, so this evaluation found them; the rest
  // cannot be kept, the table being full.
  walk(0, 100);
  walk(kBound, kBound + 100);
  memo.BeginEvaluation();
  EXPECT_EQ(memo.Count(), 100u) << "only what the last evaluation found stays";
  walk(kBound, kBound + 100);
  EXPECT_EQ(memo.Count(), 200u);
}

// A note that became small: once the last kRecentEvaluations evaluations used
// a quarter of the room or less, the table is cut down to their results. A
// large note read every few evaluations (the add-in's cells reading several
// notes) keeps its results.
TEST(RPRoundedFuncsTest, TheTableShrinksToWhatRecentEvaluationsUse) {
  constexpr uint32_t kLarge = 20000, kSmall = 10;
  TRPRoundedMemo memo;
  auto walk = [&](uint32_t from, uint32_t to) {
    memo.BeginEvaluation();
    for (uint32_t i = from; i < to; ++i) memo.Value(TRPMathFn::Ln, LnArgument(i));
  };
  walk(0, kLarge);
  const uint32_t large = memo.Slots();
  for (int round = 0; round <= 40; ++round)
    walk(round % 8 == 0 ? 0 : kLarge, round % 8 == 0 ? kLarge : kLarge + kSmall);
  EXPECT_EQ(memo.Slots(), large);
  EXPECT_EQ(memo.Count(), kLarge + kSmall);
  for (uint32_t round = 0; round < TRPRoundedMemo::kRecentEvaluations; ++round) walk(kLarge, kLarge + kSmall);
  EXPECT_EQ(memo.Slots(), large) << "the large note's evaluation is still recent";
  walk(kLarge, kLarge + kSmall);
  memo.BeginEvaluation();
  EXPECT_EQ(memo.Count(), kSmall);
  EXPECT_LT(memo.Slots(), large / 64);
  walk(0, kSmall);
  EXPECT_EQ(memo.Count(), 2 * kSmall);
}

// Calls aimed at one narrow band of slots, as a note written against a known
// key would aim them: each call still visits at most kWalk slots, the table
// keeps only what fits there, and every result is right.
TEST(RPRoundedFuncsTest, CallsAimedAtOneBandWalkABoundedWay) {
  constexpr uint32_t kSlots = 1024, kBand = 8, kCalls = 100000;
  const TRPRoundedMemo::TKey key{0x0123456789abcdefull, 0xfedcba9876543210ull};
  TRPRoundedMemo memo(kSlots, &key);
  std::vector<long double> aimed;
  for (uint32_t k = 1; aimed.size() < kCalls; ++k)
    if (memo.HomeSlot(TRPMathFn::Ln, k) < kBand) aimed.push_back(k);
  for (int round = 0; round < 2; ++round) {
    memo.BeginEvaluation();
    for (long double x : aimed) {
      const uint64_t visited = memo.SlotsVisited(), lookups = memo.Lookups();
      const long double found = memo.Value(TRPMathFn::Ln, x);
      ASSERT_LE(memo.SlotsVisited() - visited, TRPRoundedMemo::kWalk) << static_cast<double>(x);
      ASSERT_EQ(memo.Lookups() - lookups, 1u);
      ASSERT_EQ(ValueHex(found), ValueHex(RPRoundedValue(TRPMathFn::Ln, x))) << static_cast<double>(x);
    }
    EXPECT_GT(memo.Count(), kBand) << "round " << round;
    EXPECT_LT(memo.Count(), kBand + TRPRoundedMemo::kWalk) << "round " << round;
  }
}

// Each table draws its own key: the same calls land elsewhere in another
// table, and the key reaches no result.
TEST(RPRoundedFuncsTest, EachTableDrawsItsOwnKey) {
  TRPRoundedMemo one, other;
  const TRPRoundedMemo::TKey fixed{1, 2};
  TRPRoundedMemo keyed(TRPRoundedMemo::kMaxSlots, &fixed), keyedAgain(TRPRoundedMemo::kMaxSlots, &fixed);
  int sameHome = 0, sameFixedHome = 0;
  for (int k = 1; k <= 16; ++k) {
    sameHome += one.HomeSlot(TRPMathFn::Sin, k) == other.HomeSlot(TRPMathFn::Sin, k);
    sameFixedHome += keyed.HomeSlot(TRPMathFn::Sin, k) == keyedAgain.HomeSlot(TRPMathFn::Sin, k);
    EXPECT_EQ(ValueHex(one.Value(TRPMathFn::Sin, k)), ValueHex(other.Value(TRPMathFn::Sin, k)));
    EXPECT_EQ(ValueHex(one.Value(TRPMathFn::Sin, k)), ValueHex(keyed.Value(TRPMathFn::Sin, k)));
  }
  EXPECT_LT(sameHome, 16);
  EXPECT_EQ(sameFixedHome, 16);
}

// Whoever else uses MPFR in the process (the add-in's host) keeps its
// exponent range and flags.
TEST(RPRoundedFuncsTest, LeavesTheThreadsMpfrSettingsAsTheyWere) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(-100);
  mpfr_set_emax(100);
  mpfr_clear_flags();
  mpfr_set_divby0();
  EXPECT_EQ(ValueHex(RPRoundedValue(TRPMathFn::Exp, -11355.0L)), "000192cf78ab801959c5");
  EXPECT_EQ(mpfr_get_emin(), -100);
  EXPECT_EQ(mpfr_get_emax(), 100);
  EXPECT_EQ(mpfr_flags_save(), MPFR_FLAGS_DIVBY0);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  mpfr_clear_flags();
}

}  // namespace
