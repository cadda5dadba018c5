// Number texts: accepted forms, loose conversions, 18-digit output, exact reading and writing as the run time's.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/LibConv.h"
#include "tests/support/TestSupport.h"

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
      {"\xB1"
       "7",
       "7"},  // a half-width katakana is dropped
      {"\x81"
       "57",
       "7"},           // a lead byte takes the next byte with it
      {"5\x81", "5"},  // a lone lead byte at the end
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
      {" 12  ", true, 12},   {"+7", true, 7},        {"-2.5e-3", true, -2.5e-3L},
      {"0.1", true, 0.1L},   {"5.", true, 5},        {".5", true, 0.5L},
      {".", true, 0},        {"-.", true, 0},        {"1e", true, 1},
      {"1E+", true, 1},      {"1e0004", true, 1e4L}, {"1e4931", true, 1e4931L},
      {"1e-4999", true, 0},  // underflow to zero is no error
      {"1e4933", false, 0},  // overflow
      {"1e5000", false, 0},  // the exponent stops at 500 and a digit is left
      {"1e-5000", false, 0}, {"1.2.3", false, 0},    {"E5", false, 0},
      {"+", false, 0},       {"", false, 0},         {"   ", false, 0},
      {SJ("１"), false, 0},  {"1 2", false, 0},      {"\t1", false, 0},
      {"1,000", false, 0},   {"1e5x", false, 0},     {"0x10", false, 0},
      {"inf", false, 0},     {"nan", false, 0},
  };
  for (const auto& c : cases) {
    long double v = -99;
    EXPECT_EQ(IsFloatStr(c.in, v), c.ok) << U8(c.in);
    if (c.ok) {
      EXPECT_EQ(v, c.value) << U8(c.in);
    }
  }
}

// The written decimals come with the reading for plain decimals of at most
// 18 digits, the value being the same as without them.
TEST(LibConv, IsFloatStrGivesTheWrittenDecimalsOfShortPlainDecimals) {
  const std::pair<const char*, int32_t> cases[] = {
      {"12", 0},
      {"0.500", 1},
      {"5.", 0},
      {".25", 2},
      {" -0.50 ", 1},
      {"100.0", 0},
      {"0.0", 0},
      {"1.05", 2},
      {"0.000012", 6},
      {"1e5", -1},
      {"1.5e-3", -1},
      {".", -1},
      {"123456789012345678", 0},
      {"12345678901234567.8", 1},
      {"123456789012345678.9", -1},
      {"0.00000000000000001", 17},
      {"1234567890123456789", -1},
  };
  for (const auto& [text, written] : cases) {
    long double value = 0, plain = 0;
    int32_t got = -99;
    ASSERT_TRUE(IsFloatStr(text, value, got)) << text;
    EXPECT_EQ(got, written) << text;
    ASSERT_TRUE(IsFloatStr(text, plain));
    EXPECT_EQ(value, plain) << text;
  }
  int32_t got = -99;
  long double value = 0;
  EXPECT_FALSE(IsFloatStr("1.2.3", value, got));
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

TEST(LibConv, StrToFloatLooseReadsEveryDigit) {
  struct Case {
    std::string in;
    long double want;
  };
  const Case cases[] = {
      {"11.0", 11},
      {"Ver 12.0", 12},
      {"Ver 12.0 SP2", 12.02L},                // every digit counts
      {"LibreOffice 7.4.7.2 40(Build:2)", 0},  // several points: refused
      {"abc", 0},
      {"", 0},
      {"1.2.3", 0},
      {"-2.5", -2.5L},
      {"1-2", 0},           // a sign after a digit
      {SJ("１２．５"), 0},  // full-width characters are two-byte characters
      {SJ("約3.5倍"), 3.5L},
      {"1e3", 13},  // the letter is dropped before the conversion
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloatLoose(c.in), c.want) << U8(c.in);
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
    // Into a buffer: written when it fits, its length either way, and not a
    // character written beyond a buffer too short.
    std::string buf(c.want.size() + 1, '#');
    EXPECT_EQ(FloatToText18(c.value, buf.data(), buf.size()), c.want.size());
    EXPECT_EQ(buf, c.want + "#");
    std::string shorter(c.want.size() - 1, '#');
    EXPECT_EQ(FloatToText18(c.value, shorter.data(), shorter.size()), c.want.size());
    EXPECT_EQ(shorter, std::string(c.want.size() - 1, '#'));
  }
}

// IsFloatStr as it was before its one-pass reading of short decimals: every
// text goes through the general scan.
bool OldIsFloatStr(std::string_view s, long double& value) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  const size_t start = i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t mantissaStart = i;
  bool anyDigit = false;
  while (i < n && isDigit(s[i])) ++i, anyDigit = true;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && isDigit(s[i])) ++i, anyDigit = true;
  }
  if (i == mantissaStart) return false;
  size_t numberEnd = i;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    int exponent = 0;
    bool expDigit = false;
    while (i < n && isDigit(s[i]) && exponent < 500) exponent = exponent * 10 + (s[i++] - '0'), expDigit = true;
    if (expDigit) numberEnd = i;
  }
  while (i < n && s[i] == ' ') ++i;
  if (i != n) return false;
  if (!anyDigit) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  // Plain decimals of up to 38 digits were converted exactly, the rest by
  // strtold; both round as strtold does.
  const std::string number(s.substr(start, numberEnd - start));
  char* end = nullptr;
  const long double v = std::strtold(number.c_str(), &end);
  if (end != number.c_str() + number.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Texts of every shape around the short form: blanks, signs, points, 18 to
// 20 digits, exponents, letters. Accepted or refused as before, and to the
// same bits.
TEST(LibConv, IsFloatStrAcceptsAndReadsAsBefore) {
  const char* const pieces[] = {
      " ", "  ", "+",  "-",   ".",    "0",    "00", "5", "9",  "1234567", "99999999",
      "e", "E",  "e5", "e-3", "E+20", "e500", "x",  ",", "\t", "1e4000",  "18446744073709551615"};
  XorShift64 next(0x853C49E6748FEA9Bull);
  std::vector<std::string> texts = {"1234567890123456789",
                                    "12345678901234567890",
                                    "123456789012345678",
                                    "-0.0000000000000000001",
                                    "9999999999999999999",
                                    ".1234567890123456789",
                                    " -.5 ",
                                    "+.",
                                    "-",
                                    "",
                                    " ",
                                    "1 2",
                                    "0.5e",
                                    "5e+",
                                    "1e-4950",
                                    "1e-5000"};
  for (int n = 0; n < 200000; ++n) {
    std::string t;
    const int count = 1 + static_cast<int>(next() % 6);
    for (int k = 0; k < count; ++k) t += pieces[next() % std::size(pieces)];
    texts.push_back(t);
    // Plain decimals of 17 to 21 digits with blanks and a sign.
    std::string d = next() % 2 ? " " : "";
    d += next() % 3 == 0 ? "-" : (next() % 5 == 0 ? "+" : "");
    const int digits = 17 + static_cast<int>(next() % 5);
    const int point = static_cast<int>(next() % static_cast<uint64_t>(digits + 2)) - 1;
    for (int k = 0; k < digits; ++k) {
      if (k == point) d += '.';
      d += static_cast<char>('0' + next() % 10);
    }
    if (next() % 2) d += ' ';
    texts.push_back(d);
  }
  for (const std::string& t : texts) {
    long double got = 12345, want = 12345;
    const bool ok = IsFloatStr(t, got);
    ASSERT_EQ(ok, OldIsFloatStr(t, want)) << "[" << t << "]";
    if (!ok) continue;
    ASSERT_EQ(std::memcmp(&got, &want, 10), 0) << "[" << t << "]";
  }
}

// Exact halves between two 64-bit mantissas, and one unit of the last
// decimal to either side: to the even mantissa, and away from the half, as
// strtold rounds the number's text.
TEST(LibConv, DecimalToFloatRoundsHalvesAsTheRunTime) {
  XorShift64 next(0xDA942042E4DD58B5ull);
  auto text = [](unsigned __int128 n, int decimals) {
    std::string digits;
    do {
      digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
      n /= 10;
    } while (n);
    if (decimals > 0) {
      if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
      digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    }
    return digits;
  };
  for (int n = 0; n < 20000; ++n) {
    // (2q + 1) / 2^d = (2q + 1) x 5^d / 10^d lies halfway between q and q + 1
    // units of 2^(1-d); for d up to 20 the numerator stays below 2^112.
    const uint64_t q = next() | uint64_t{1} << 63;
    const int decimals = static_cast<int>(next() % 21);
    unsigned __int128 half = (static_cast<unsigned __int128>(q) * 2 + 1);
    for (int k = 0; k < decimals; ++k) half *= 5;
    for (unsigned __int128 m : {half - 1, half, half + 1, static_cast<unsigned __int128>(next()) << 40 | next()}) {
      const bool negative = next() % 2;
      const long double got = DecimalToFloat(negative, m, decimals);
      const std::string t = (negative ? "-" : "") + text(m, decimals);
      const long double want = std::strtold(t.c_str(), nullptr);
      ASSERT_EQ(std::memcmp(&got, &want, 10), 0) << t;
    }
  }
  // Mantissas up to 2^128 - 1 and up to 27 decimals.
  for (int n = 0; n < 20000; ++n) {
    const unsigned __int128 m = (static_cast<unsigned __int128>(next()) << 64 | next()) >> (next() % 64);
    const int decimals = static_cast<int>(next() % 28);
    const long double got = DecimalToFloat(false, m, decimals);
    const long double want = std::strtold(text(m, decimals).c_str(), nullptr);
    ASSERT_EQ(std::memcmp(&got, &want, 10), 0) << text(m, decimals);
  }
}

// The digits come from exact integer arithmetic for everyday magnitudes and
// from the run time's conversion elsewhere; both must give the same digits as
// the run time's 18-digit scientific text, ties included.
TEST(LibConv, FloatDigits18AgreesWithTheRunTime) {
  auto reference = [](long double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
    std::string sci(buf, r.ptr);
    size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits + "e" + std::to_string(std::stoi(sci.substr(e + 1)) + 1);
  };
  std::vector<long double> values = {
      1,
      0.5L,
      0.1L,
      1e17L,
      1e18L,
      1e19L,
      1e-21L,
      1e-22L,
      1e38L,
      1e39L,
      1.0L / 3,
      2.0L / 3,
      1234567890123456.125L,  // an exact tie at the 18th digit: to the even one
      1234567890123456.375L,
      1000000000000000005.0L,  // a whole-number tie
      1000000000000000015.0L,
      999999999999999999.5L,  // carries into 1E18
      0.99999999999999999990L,
      9.2233720368547758e18L,
      std::numeric_limits<long double>::max(),
      std::numeric_limits<long double>::min(),
      std::numeric_limits<long double>::denorm_min(),
  };
  for (int k = -40; k <= 45; ++k) {
    long double p = std::pow(10.0L, static_cast<long double>(k));
    values.push_back(p);
    values.push_back(std::nextafter(p, 0.0L));
    values.push_back(std::nextafter(p, 1e4000L));
  }
  XorShift64 next(0x9E3779B97F4A7C15ull);
  for (int n = 0; n < 20000; ++n) {
    // Random mantissas over binary exponents from about 1e-30 to 1e45.
    long double v =
        std::ldexp(static_cast<long double>(next() | (uint64_t{1} << 63)), static_cast<int>(next() % 250) - 164);
    values.push_back(v);
    // Short decimals, the values a note holds.
    values.push_back(static_cast<long double>(next() % 100000000) /
                     std::pow(10.0L, static_cast<long double>(next() % 12)));
  }
  for (long double v : values) {
    char digits[18];
    int exponent = 0;
    int count = FloatDigits18(v, digits, exponent);
    ASSERT_EQ(std::string(digits, static_cast<size_t>(count)) + "e" + std::to_string(exponent), reference(v))
        << static_cast<double>(v);
    ASSERT_EQ(FloatDigits18(-v, digits, exponent), count);
  }
  char digits[18];
  int exponent = 7;
  EXPECT_EQ(FloatDigits18(0, digits, exponent), 0);
  EXPECT_EQ(exponent, 0);
}

// Plain decimals of up to 38 significant digits are converted by exact integer
// arithmetic; the value must be the one strtold gives, ties to even included.
TEST(LibConv, IsFloatStrRoundsPlainDecimalsAsTheRunTime) {
  std::vector<std::string> texts = {
      "0.1",
      "0.2",
      "0.3",
      "-0.0",
      "0",
      "1",
      "-1",
      "3.14159265358979323846",
      "0.30000000000000000000",
      "9223372036854775808.5",  // a tie between 2^63 and 2^63 + 1: to the even one
      "9223372036854775809.5",
      "18446744073709551617",  // a tie between 2^64 and 2^64 + 2
      "18446744073709551619",
      "99999999999999999999999999999999999999",
      "0.000000000000000000000000001",
      "0.0000000000000000000000000001",
      "12345678901234567890.123456789012345678",
      "1000000000000000000",
      "999999999999999999.9999999999",
      "  42.5000  ",
      "+7",
      "007.0700",
      ".5",
      "5.",
      "1e",
      "1e+",
      "2.5e3",
  };
  XorShift64 next(0x2545F4914F6CDD1Dull);
  for (int n = 0; n < 20000; ++n) {
    std::string t = next() % 4 == 0 ? "-" : "";
    const int intDigits = static_cast<int>(next() % 24), fracDigits = static_cast<int>(next() % 30);
    for (int k = 0; k < intDigits; ++k) t += static_cast<char>('0' + next() % 10);
    if (fracDigits || intDigits == 0) t += '.';
    for (int k = 0; k < fracDigits; ++k) t += static_cast<char>('0' + next() % 10);
    if (t == "." || t == "-.") t += '5';
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    long double got = -1;
    ASSERT_TRUE(IsFloatStr(t, got)) << t;
    std::string plain;
    for (char c : t)
      if (c != ' ' && c != '+') plain += c;
    if (plain.back() == 'e' || plain.back() == '+') plain.erase(plain.find('e'));
    const long double want = std::strtold(plain.c_str(), nullptr);
    ASSERT_EQ(std::memcmp(&got, &want, 10), 0) << t << ": " << static_cast<double>(got);
  }
}

}  // namespace
