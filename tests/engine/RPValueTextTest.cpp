// The general value text, an item's value under its own rounding (remembered, against working it out), its text
// through the engine's formatting, and the memo that keeps such results per value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LibRPCore.h"
#include "engine/RPValueMemo.h"
#include "engine/number/LibRound.h"
#include "tests/engine/EngineRecording.h"

namespace {

TEST(RPValueTextTest, GeneralTextWithFifteenSignificantDigits) {
  struct Case {
    long double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0L, "0"},
      {-0.0L, "0"},
      {0.3L, "0.3"},
      {0.1L + 0.2L, "0.3"},
      {-2.5L, "-2.5"},
      {123456.789L, "123456.789"},
      {1200.0L, "1200"},
      {0.0001L, "0.0001"},
      {0.00012L, "0.00012"},
      {0.00001L, "1E-5"},
      {-0.000015L, "-1.5E-5"},
      {1e20L, "1E20"},
      {1234567890123456.0L, "1.23456789012346E15"},
      {999999999999999.0L, "999999999999999"},
      {999999999999999.9L, "1E15"},
      {1.0L / 3.0L, "0.333333333333333"},
      {2.0L / 3.0L, "0.666666666666667"},
      // Halves at the 16th digit go away from zero, also where the value is
      // an exact binary tie or lies just below the half that its digits show.
      {123456789012344.5L, "123456789012345"},
      {-123456789012344.5L, "-123456789012345"},
      {1000000000000005.0L, "1.00000000000001E15"},
      {999999999999999.5L, "1E15"},
      {0.3000000000000005L, "0.300000000000001"},
      {2.000000000000005L, "2.00000000000001"},
      {0.3000000000000004L, "0.3"},
  };
  TRPCore engine;
  for (const Case& c : cases) EXPECT_EQ(engine.FormatValue(c.value), c.text) << c.text;
}

// The value of an item under its own rounding pair, and its text through the
// engine's (possibly replaced) formatting.
TEST(RPValueTextTest, ItemValueAppliesTheItemsRounding) {
  struct Case {
    int32_t mode;
    int32_t digits;
    long double value;
    long double expected;
  };
  const Case cases[] = {
      {-1, 2, 1.005L, 1.005L},    // no rounding
      {0, 2, 1.005L, 1.01L},      // half away from zero on the digits shown
      {1, 0, -2.9L, -2.0L},       // toward zero
      {2, -2, 1201.0L, 1300.0L},  // away from zero, to hundreds
      {7, 2, 1.005L, 1.005L},     // an unknown mode leaves the value
      {0, 4932, 1.5L, 1.5L},      // a failing rounding gives the stored value
  };
  TRPCore engine;
  for (const Case& c : cases) {
    TRPItem item;
    item.RoundMode = c.mode;
    item.RoundDigits = c.digits;
    item.Value = c.value;
    EXPECT_EQ(engine.ItemValue(&item), c.expected) << c.mode << " " << c.digits;
    EXPECT_EQ(engine.RawValue(&item), c.value);
  }
}

TEST(RPValueTextTest, ValueTextFormatsTheRoundedValue) {
  struct Bracketing : TRPCore {
    std::string FormatValue(long double Value) override { return "[" + TRPCore::FormatValue(Value) + "]"; }
  };
  Bracketing engine;
  TRPItem item;
  item.RoundMode = 0;
  item.RoundDigits = 1;
  item.Value = 2.25L;
  EXPECT_EQ(engine.ValueText(&item), "[2.3]");
  EXPECT_EQ(engine.ValueText(nullptr), "");
}

// An empty memo finds nothing, not even the value whose key is all zero
// bits, and a value kept under one extra key is not found under another.
TEST(RPValueTextTest, MemoFindsOnlyWhatWasKept) {
  TRPValueMemo<int, 4> memo;
  EXPECT_EQ(memo.Find(RPValueKey(0.0L)), nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(memo.Find(RPValueKey(i + 0.25L)), nullptr);
  memo.Put(RPValueKey(0.0L), 7);
  memo.Put(RPValueKey(-0.0L), 8);
  ASSERT_NE(memo.Find(RPValueKey(0.0L)), nullptr);
  EXPECT_EQ(*memo.Find(RPValueKey(0.0L)), 7);
  ASSERT_NE(memo.Find(RPValueKey(-0.0L)), nullptr);
  EXPECT_EQ(*memo.Find(RPValueKey(-0.0L)), 8);
  EXPECT_EQ(memo.Find(RPValueKey(0.0L, 1)), nullptr);
}

// RoundCached is RoundValue remembered per value and rounding pair: every
// value under every pair gives RoundValue's bits, asked the first time or
// again, whichever pairs and values asked before it, more values than the
// memo has slots included. A rounding that fails is not kept: it fails again.
TEST(RPValueTextTest, RoundCachedGivesTheBitsOfRoundValue) {
  std::vector<long double> values = {1.005L, -1.005L, 0.0L, -0.0L, 2.5L, -2.5L, 1201.0L, 1e-20L, 0.1L, 123456789.125L};
  for (int i = 0; i < 1500; ++i) values.push_back(static_cast<long double>(i) * 0.37L - 200.0L);
  const struct {
    int16_t digits, mode;
  } pairs[] = {{2, ROUND_HALF_UP},  {3, ROUND_HALF_UP}, {2, ROUND_DOWN},  {2, ROUND_UP}, {0, ROUND_HALF_UP},
               {-2, ROUND_HALF_UP}, {-2, ROUND_UP},     {-1, ROUND_DOWN}, {1, -1},       {1, 7}};
  TRPCore engine;
  for (int round = 0; round < 2; ++round)
    for (long double v : values)
      for (const auto& p : pairs)
        ASSERT_EQ(ValueHex(engine.RoundCached(p.digits, p.mode, v)), ValueHex(RoundValue(p.digits, p.mode, v)))
            << "round " << round << " value " << static_cast<double>(v) << " pair " << p.digits << " " << p.mode;
  EXPECT_THROW(RoundValue(-5000, ROUND_HALF_UP, 1.5L), ERoundOverflow);
  for (int round = 0; round < 2; ++round) EXPECT_THROW(engine.RoundCached(-5000, ROUND_HALF_UP, 1.5L), ERoundOverflow);
}

}  // namespace
