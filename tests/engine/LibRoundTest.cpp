// RoundValue in each mode, decided on the shown digits: midpoints, zero, unknown modes, large values, overflow.
#include "engine/number/LibRound.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "foundation/LibConv.h"

namespace {

struct RoundCase {
  int16_t digits;
  int16_t mode;
  long double value;
  const char* expected;  // the result's 18-significant-digit text
};

void ExpectRounds(const RoundCase& c) {
  EXPECT_EQ(FloatToText18(RoundValue(c.digits, c.mode, c.value)), c.expected)
      << "digits " << c.digits << ", mode " << c.mode << ", value " << FloatToText18(c.value);
}

// 2.345, 1.005, 0.285 and 1.115 all lie just below their decimal midpoint in
// binary; the shown digits decide.
TEST(LibRound, HalfAwayFromZero) {
  const RoundCase cases[] = {
      {2, ROUND_HALF_UP, 1.005L, "1.01"},    {2, ROUND_HALF_UP, -1.005L, "-1.01"},
      {2, ROUND_HALF_UP, 2.345L, "2.35"},    {2, ROUND_HALF_UP, -2.345L, "-2.35"},
      {2, ROUND_HALF_UP, 0.285L, "0.29"},    {2, ROUND_HALF_UP, 1.115L, "1.12"},
      {2, ROUND_HALF_UP, 0.125L, "0.13"},    {2, ROUND_HALF_UP, 2.3449L, "2.34"},
      {2, ROUND_HALF_UP, 1.2L, "1.2"},                                         // fewer decimals: unchanged
      {1, ROUND_HALF_UP, 9.96L, "10"},                                         // carry into a new integer digit
      {1, ROUND_HALF_UP, -9.96L, "-10"},     {2, ROUND_HALF_UP, 0.995L, "1"},  // sum becomes a whole number
      {1, ROUND_HALF_UP, 99.96L, "100"},     {17, ROUND_HALF_UP, 1.0L / 3, "0.33333333333333333"},
      {0, ROUND_HALF_UP, 2.5L, "3"},         {0, ROUND_HALF_UP, -2.5L, "-3"},
      {0, ROUND_HALF_UP, 2.4999L, "2"},      {0, ROUND_HALF_UP, 2.345L, "2"},
      {0, ROUND_HALF_UP, 0.5L, "1"},         {0, ROUND_HALF_UP, -0.4L, "0"},
      {-1, ROUND_HALF_UP, 23.45L, "20"},     {-1, ROUND_HALF_UP, 25, "30"},
      {-2, ROUND_HALF_UP, 1250, "1300"},     {-2, ROUND_HALF_UP, -1250, "-1300"},
      {-2, ROUND_HALF_UP, 1249.99L, "1200"}, {-3, ROUND_HALF_UP, 499, "0"},
      {-3, ROUND_HALF_UP, 1005, "1000"},
  };
  for (const auto& c : cases) ExpectRounds(c);
}

TEST(LibRound, TowardZero) {
  const RoundCase cases[] = {
      {2, ROUND_DOWN, 1.999L, "1.99"},
      {2, ROUND_DOWN, -1.999L, "-1.99"},
      {2, ROUND_DOWN, 2.345L, "2.34"},
      {2, ROUND_DOWN, 1.005L, "1"},
      {2, ROUND_DOWN, -1.005L, "-1"},
      {3, ROUND_DOWN, 2.345L, "2.345"},  // the cut of the shown digits, not of 2.34499...
      {2, ROUND_DOWN, 5, "5"},
      {0, ROUND_DOWN, 2.999L, "2"},
      {0, ROUND_DOWN, -0.9L, "0"},
      {0, ROUND_DOWN, 2.345L, "2"},
      {-1, ROUND_DOWN, -19, "-10"},
      {-1, ROUND_DOWN, 23.45L, "20"},
      {-2, ROUND_DOWN, 1999, "1900"},
  };
  for (const auto& c : cases) ExpectRounds(c);
}

TEST(LibRound, AwayFromZero) {
  const RoundCase cases[] = {
      {2, ROUND_UP, 1.001L, "1.01"}, {2, ROUND_UP, -1.001L, "-1.01"},
      {2, ROUND_UP, 1.01L, "1.01"},  // no further decimals: unchanged
      {2, ROUND_UP, 2.345L, "2.35"}, {2, ROUND_UP, 1.005L, "1.01"},
      {1, ROUND_UP, 9.91L, "10"},    {3, ROUND_UP, 2.345L, "2.345"},
      {0, ROUND_UP, 0.1L, "1"},      {0, ROUND_UP, -0.1L, "-1"},
      {0, ROUND_UP, 2.345L, "3"},    {0, ROUND_UP, 7, "7"},
      {-1, ROUND_UP, 11, "20"},      {-1, ROUND_UP, -11, "-20"},
      {-1, ROUND_UP, 23.45L, "30"},  {-2, ROUND_UP, 1200, "1200"},
  };
  for (const auto& c : cases) ExpectRounds(c);
}

TEST(LibRound, ZeroAndUnknownModes) {
  for (int16_t mode : {ROUND_HALF_UP, ROUND_DOWN, ROUND_UP, int16_t(-1), int16_t(3)}) {
    for (int16_t digits : {int16_t(3), int16_t(0), int16_t(-2)}) {
      for (long double zero : {0.0L, -0.0L}) {
        const long double r = RoundValue(digits, mode, zero);
        EXPECT_EQ(r, 0.0L);
        EXPECT_FALSE(std::signbit(r)) << "mode " << mode << ", digits " << digits;
      }
    }
  }
  for (int16_t mode : {int16_t(-1), int16_t(3), int16_t(100)})
    EXPECT_EQ(RoundValue(2, mode, 1.23456L), 1.23456L) << mode;
}

TEST(LibRound, LargeValuesShowingAnExponent) {
  const long double big = 1e20L;
  EXPECT_EQ(RoundValue(2, ROUND_HALF_UP, big), big);
  EXPECT_EQ(RoundValue(2, ROUND_DOWN, big), big);
  EXPECT_EQ(RoundValue(2, ROUND_UP, big), big);
  // A whole number of 19 digits comes back at 18 significant digits.
  const long double whole19 = 1234567890123456789.0L;
  for (int16_t mode : {ROUND_HALF_UP, ROUND_DOWN, ROUND_UP})
    EXPECT_EQ(RoundValue(0, mode, whole19), 1234567890123456790.0L) << mode;
  EXPECT_EQ(RoundValue(-1, ROUND_HALF_UP, big), big);
}

TEST(LibRound, ResultsOfTheCutCompareEqualToTheWrittenNumber) {
  // 1 - 0.9 shows as 0.1 but is not the 80-bit value nearest to 0.1.
  volatile long double one = 1.0L;
  const long double v = one - 0.9L;
  ASSERT_EQ(FloatToText18(v), "0.1");
  ASSERT_NE(v, 0.1L);
  EXPECT_EQ(RoundValue(5, ROUND_DOWN, v), 0.1L);
  EXPECT_EQ(RoundValue(5, ROUND_HALF_UP, v), v);
  EXPECT_EQ(RoundValue(5, ROUND_UP, v), v);
  // Half-up results are read back from their text: 1.005 gives exactly 1.01.
  EXPECT_EQ(RoundValue(2, ROUND_HALF_UP, 1.005L), 1.01L);
  EXPECT_EQ(RoundValue(-2, ROUND_HALF_UP, 1250), 1300.0L);
}

TEST(LibRound, DigitCountsBeyondTheRangeOverflow) {
  // 10^5000 does not exist in 80 bits.
  EXPECT_THROW(RoundValue(-5000, ROUND_HALF_UP, 1), EMathError);
  // Rounding up to a multiple of 10^4932 leaves the range.
  EXPECT_THROW(RoundValue(-4932, ROUND_UP, 1.1e4932L), EMathError);
  // The 18-digit text of the largest value reads back beyond the range.
  EXPECT_THROW(RoundValue(0, ROUND_HALF_UP, LDBL_MAX), EMathError);
  // Enough decimals asked: nothing to compute, no overflow.
  EXPECT_EQ(RoundValue(5000, ROUND_HALF_UP, 0.5L), 0.5L);
  EXPECT_EQ(RoundValue(-4932, ROUND_DOWN, 1.1e4932L), 1e4932L);
}

}  // namespace
