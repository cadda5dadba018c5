#include <gtest/gtest.h>

#include <limits>

#include "LibConv.h"
#include "TestSupport.h"

namespace {

TEST(LibConv, NumericCharsKeepsSingleByteNumberCharacters) {
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"", "0"},
      {SJ("１２"), "0"},
      {"-1.5kg", "-1.5"},
      {"1.2.3", "1.2.3"},
      {SJ("1,234円"), "1234"},
      {"\xB1" "7", "7"},          // a half-width katakana is dropped
      {"\x81" "57", "7"},         // a lead byte takes the next byte with it
      {"5\x81", "5"},             // a lone lead byte at the end
      {"1e+3 px", "1+3"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumericChars(c.in), c.want) << U8(c.in);
}

TEST(LibConv, IsFloatStrAcceptsExactlyTheNumberForm) {
  struct Case {
    std::string in;
    bool ok;
    long double value;
  };
  const Case cases[] = {
      {" 12  ", true, 12},
      {"+7", true, 7},
      {"-2.5e-3", true, -2.5e-3L},
      {"0.1", true, 0.1L},
      {"5.", true, 5},
      {".5", true, 0.5L},
      {".", true, 0},
      {"-.", true, 0},
      {"1e", true, 1},
      {"1E+", true, 1},
      {"1e0004", true, 1e4L},
      {"1e4931", true, 1e4931L},
      {"1e-4999", true, 0},  // underflow to zero is no error
      {"1e4933", false, 0},  // overflow
      {"1e5000", false, 0},  // the exponent stops at 500 and a digit is left
      {"1e-5000", false, 0},
      {"1.2.3", false, 0},
      {"E5", false, 0},
      {"+", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {SJ("１"), false, 0},
      {"1 2", false, 0},
      {"\t1", false, 0},
      {"1,000", false, 0},
      {"1e5x", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
  };
  for (const auto& c : cases) {
    long double v = -99;
    EXPECT_EQ(IsFloatStr(c.in, v), c.ok) << U8(c.in);
    if (c.ok) {
      EXPECT_EQ(v, c.value) << U8(c.in);
    }
  }
}

TEST(LibConv, StrToIntLooseNeverFails) {
  struct Case {
    std::string in;
    int32_t want;
  };
  const Case cases[] = {
      {"12.7", 12},
      {"-12.7", -12},
      {SJ("1,234円"), 1234},
      {"12 px", 12},
      {"abc", 0},
      {"", 0},
      {"1-2", 0},
      {"1e3", 13},
      {SJ("１２"), 0},
      {"-0.5", 0},
      {"+7", 7},
      {"2147483648", -2147483647 - 1},  // low 32 bits
      {"4294967297", 1},
      {"9223372036854775807", -1},  // the largest 64-bit value, low 32 bits
      // At or beyond 2^63 the truncation has no 64-bit value.
      {"9223372036854775808", 0},
      {"-9223372036854775809", 0},
      {"123456789012345678901234567890", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToIntLoose(c.in), c.want) << U8(c.in);
}

TEST(LibConv, IntToText) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-42), "-42");
  EXPECT_EQ(IntToText(2147483647), "2147483647");
  EXPECT_EQ(IntToText(-2147483647 - 1), "-2147483648");
}

TEST(LibConv, FloatToText18) {
  struct Case {
    long double value;
    std::string want;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {0.1L, "0.1"},
      {-2.5L, "-2.5"},
      {123.456L, "123.456"},
      {0.000123456L, "0.000123456"},
      {1.0L / 3, "0.333333333333333333"},
      {2.0L / 3, "0.666666666666666667"},
      {1e-5L, "0.00001"},
      {1.5e-30L, "0." + std::string(29, '0') + "15"},
      {1200, "1200"},
      {-5, "-5"},
      {999999999999999999.0L, "999999999999999999"},
      {0.99999999999999999990L, "1"},  // rounding carries into a whole number
      {1e18L, "1E18"},
      {1000000000000000001.0L, "1E18"},
      {1.5e20L, "1.5E20"},
      {-1e20L, "-1E20"},
      {123456789012345678901.0L, "1.23456789012345679E20"},
      {std::numeric_limits<long double>::max(), "1.18973149535723177E4932"},
      {std::numeric_limits<long double>::min(), "0." + std::string(4931, '0') + "336210314311209351"},
      {std::numeric_limits<long double>::denorm_min(), "0." + std::string(4950, '0') + "36451995318824746"},
  };
  for (const auto& c : cases) {
    const std::string got = FloatToText18(c.value);
    EXPECT_EQ(got, c.want);
    EXPECT_LE(got.size(), 5000u);
  }
}

}  // namespace
