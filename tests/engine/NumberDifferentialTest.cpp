// The value texts and the rounding against the frozen copy of the engine
// (tests/engine/frozen) value by value: the same texts, digits and bits over
// random 80-bit values, note-like decimals and the ties of the 15th and 18th
// digit. Goes with the frozen copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "documents/LibINI.h"
#include "engine/LibRPSF.h"
#include "engine/number/LibRound.h"
#include "engine/number/RPSFFormat.h"
#include "foundation/LibConv.h"
#include "tests/engine/frozen/LibRPSF.h"
#include "tests/engine/frozen/LibRound.h"
#include "tests/engine/frozen/RPSFFormat.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes the 10 bytes of the extended value from the highest byte down as 20 hex digits, so the
// sign and exponent come first, followed by a double approximation for reading.
std::string Bits(long double v) {
  unsigned char b[10];
  std::memcpy(b, &v, 10);
  std::string s;
  for (int k = 9; k >= 0; --k) {
    static const char hex[] = "0123456789abcdef";
    s += hex[b[k] >> 4];
    s += hex[b[k] & 15];
  }
  return s + " (" + std::to_string(static_cast<double>(v)) + ")";
}

// Assembles an extended value: the 64-bit mantissa with its explicit integer bit goes into bytes 0
// to 7, and the sign and exponent go into bytes 8 and 9.
long double FromBits(uint64_t mantissa, uint16_t signExp) {
  long double v = 0;
  std::memcpy(&v, &mantissa, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &signExp, 2);
  return v;
}

// Every kind of value the texts and the rounding meet.
std::vector<long double> Values() {
  // The list starts with zeros of both signs, the infinities, NaN, the extremes, and values just
  // below a rounding step at the 15th and 18th digit.
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     std::numeric_limits<long double>::infinity(),
                                     -std::numeric_limits<long double>::infinity(),
                                     std::numeric_limits<long double>::quiet_NaN(),
                                     std::numeric_limits<long double>::max(),
                                     -std::numeric_limits<long double>::max(),
                                     std::numeric_limits<long double>::min(),
                                     std::numeric_limits<long double>::denorm_min(),
                                     1e18L,
                                     999999999999999999.5L,
                                     999999999999999.5L,
                                     0.00009999999999999995L,
                                     1e15L,
                                     1e-5L};
  // A fixed seed, so every run tests the same values.
  XorShift64 next(0xA0761D6478BD642Full);
  // Texts of 1 to 20 significant digits around the 15th and 18th digit's
  // ties ("...5", "...49", "...50"), at every magnitude from 1e-8 to 1e20.
  for (int n = 0; n < 6000; ++n) {
    std::string t = next() % 3 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(next() % 20);
    std::string d;
    for (int k = 0; k < digits; ++k) d += static_cast<char>('0' + next() % 10);
    // Half the time, a text of more than 15 digits is cut to 15 or 16 digits with its 15th digit
    // set to 5, giving a tie or a value just above one.
    if (next() % 2 && digits > 15) d[14] = '5', d.resize(15 + next() % 2);
    if (next() % 3 == 0 && digits > 17) d[17] = '5', d.resize(18);
    // Replacing the last digit with 9999 puts the value just below a tie, as in "...49999".
    if (next() % 4 == 0) d.replace(d.size() - 1, 1, "9999");
    // The exponent subtracts the digit count, so the value is 0.d times 10^(r-8) for r from 0 to
    // 28. For example, d = "125" and r = 10 give "125e-1", which is 12.5.
    t += d + "e" + std::to_string(static_cast<int>(next() % 29) - 8 - static_cast<int>(d.size()));
    long double v;
    // Only texts accepted by IsFloatStr add a value; the others are dropped.
    if (IsFloatStr(t, v)) values.push_back(v);
  }
  // Random bit patterns from subnormal to the largest values, and note-like
  // short decimals with their quotients and products.
  for (int n = 0; n < 6000; ++n) {
    const uint64_t m = next();
    // One pattern in five takes any exponent below 0x7FFF, which excludes infinities and NaNs. The
    // rest stay between 2^-80 and 2^79.
    const uint16_t exponent = static_cast<uint16_t>(n % 5 == 0 ? next() % 0x7FFF : 16383 - 80 + next() % 160);
    // Exponent 0 gets a mantissa with its top bit clear, which makes a subnormal. Any other
    // exponent gets the integer bit set, the normal form. The sign bit is random.
    values.push_back(FromBits(exponent == 0 ? m >> 1 : m | uint64_t{1} << 63,
                              static_cast<uint16_t>(exponent | (next() % 2 ? 0x8000 : 0))));
    // a runs from -10000 to 9999.99 in hundredths, and b from 0.125 to 124.875 in eighths, so
    // their quotients and products look like note results.
    const long double a = static_cast<long double>(static_cast<int64_t>(next() % 2000000) - 1000000) / 100;
    const long double b = static_cast<long double>(1 + next() % 999) / 8;
    values.push_back(a / b);
    values.push_back(a * b * 1.08L);
  }
  return values;
}

TEST(NumberDifferential, ValueTextsAndDigitsAsBefore) {
  frozen::TRPCore oldCore;
  TRPCore core;
  for (long double v : Values()) {
    ASSERT_EQ(RPGeneralText(v), frozen::RPGeneralText(v)) << Bits(v);
    // The qualified calls reach each base class's own FormatValue without virtual dispatch.
    ASSERT_EQ(core.TRPCore::FormatValue(v), oldCore.frozen::TRPCore::FormatValue(v)) << Bits(v);
    for (bool grouping : {false, true}) {
      // Minimum decimal counts below 0 and above 18 are compared as well.
      for (int minDecimals : {-1, 0, 3, 18, 25}) {
        ASSERT_EQ(RPPatternText(v, grouping, minDecimals), frozen::RPPatternText(v, grouping, minDecimals)) << Bits(v);
        ASSERT_EQ(RPGeneralPatternText(v, grouping, minDecimals),
                  frozen::RPGeneralPatternText(v, grouping, minDecimals))
            << Bits(v);
      }
    }
    TRPPatternDigits d;
    frozen::TRPPatternDigits old;
    // The return values must agree first, then the digits, exponent and sign.
    ASSERT_EQ(RPPatternDigits(v, d), frozen::RPPatternDigits(v, old)) << Bits(v);
    // Coef must equal the digit string read as an integer; the leading "0" makes a count of 0 read
    // as 0.
    ASSERT_EQ(d.Coef, std::stoull("0" + std::string(d.Digits, static_cast<size_t>(d.Count)))) << Bits(v);
    ASSERT_EQ(
        std::string(d.Digits, static_cast<size_t>(d.Count)) + "e" + std::to_string(d.Exp) + (d.Negative ? "-" : ""),
        std::string(old.Digits, static_cast<size_t>(old.Count)) + "e" + std::to_string(old.Exp) +
            (old.Negative ? "-" : ""))
        << Bits(v);
  }
}

// The note engine's value text under every combination of the display
// settings, out-of-range ones included.
TEST(NumberDifferential, FormatValueUnderEverySetting) {
  const std::vector<long double> all = Values();
  TINIDoc doc, oldDoc;
  TRPSF engine(doc);
  frozen::TRPSF oldEngine(oldDoc);
  int combination = 0;
  // Bits 0 to 31 cover every on/off combination of the five flags. With five zero counts and six
  // widths, that makes 960 combinations, including negative and oversized values.
  for (int bits = 0; bits < 32; ++bits) {
    for (int32_t zeros : {0, 3, 18, 30, -2}) {
      for (int32_t width : {0, 7, 30, 100, 150, -3}) {
        doc.SisuFlg = bits & 1;
        doc.UmeZeroFlg = bits & 2;
        doc.KanmaFlg = bits & 4;
        doc.StrFixedFlg = bits & 8;
        doc.StrRightFlg = bits & 16;
        doc.UmeZeroClm = zeros;
        doc.StrFixedCnt = width;
        // Both engines were built before the loop. The settings change in place, and oldDoc
        // receives the same values each time.
        oldDoc = doc;
        // A sample of the values per combination, all of them over the run.
        for (size_t k = static_cast<size_t>(combination++) % 97; k < all.size(); k += 97) {
          char buf[RP_VALUE_TEXT_SIZE];
          const std::string want = oldEngine.FormatValue(all[k]);
          ASSERT_EQ(engine.FormatValue(all[k]), want) << Bits(all[k]);
          // The free function writes into buf and returns the text's length; the result must match
          // the engine object's text.
          ASSERT_EQ(std::string(buf, RPFormatValueText(doc, all[k], buf)), want) << Bits(all[k]);
        }
      }
    }
  }
}

TEST(NumberDifferential, RoundValueAsBefore) {
  const std::vector<long double> all = Values();
  // The counts include both int16_t extremes.
  const int16_t digitCounts[] = {-30, -19, -18, -17, -5, -2, -1, 0,  1,    2,    3,     5,     10,
                                 15,  17,  18,  19,  20, 26, 27, 28, 4931, 5000, -5000, 32767, -32768};
  XorShift64 next(0x1234567ull);
  for (long double v : all) {
    for (int pick = 0; pick < 6; ++pick) {
      // Draws six count-and-mode pairs per value from a fixed seed, so any failure repeats on the
      // next run.
      const int16_t digits = digitCounts[next() % std::size(digitCounts)];
      const int16_t mode = static_cast<int16_t>(next() % 4);  // 3: no rounding
      long double got = 0, want = 0;
      bool threw = false, oldThrew = false;
      try {
        got = RoundValue(digits, mode, v);
      } catch (const ERoundOverflow&) {
        threw = true;
      }
      try {
        want = frozen::RoundValue(digits, mode, v);
      } catch (const frozen::ERoundOverflow&) {
        oldThrew = true;
      }
      // Both versions must throw the overflow, or neither; results are compared only when neither
      // threw.
      ASSERT_EQ(threw, oldThrew) << Bits(v) << " digits " << digits << " mode " << mode;
      if (threw) continue;
      // The bytes are compared, so 0 and -0 differ, while two NaNs pass whatever their payloads.
      ASSERT_TRUE(std::memcmp(&got, &want, 10) == 0 || (std::isnan(got) && std::isnan(want)))
          << Bits(v) << " digits " << digits << " mode " << mode << ": " << Bits(got) << " / " << Bits(want);
    }
  }
}

}  // namespace
