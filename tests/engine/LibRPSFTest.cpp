// The note's engine object: value texts per display setting, both arithmetic modes, rounding, kept variables.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/EngineTestUtil.h"
#include "foundation/LibConv.h"
#include "documents/LibINI.h"
#include "engine/number/LibRPMath.h"
#include "engine/LibRPSF.h"
#include "engine/number/RPSFFormat.h"

namespace {

// A note's settings with every display option off, in decimal mode.
TINIDoc PlainSettings() {
  TINIDoc doc;
  // The column count is set here although zero fill stays off, so a test that only turns on
  // UmeZeroFlg gets three decimals; the "zero fill 3" step of KeptTextsFollowEveryDisplaySetting
  // relies on this value, as the "fixed width" steps rely on StrFixedCnt being set next.
  doc.UmeZeroClm = 3;
  doc.StrFixedCnt = 10;
  return doc;
}

// An engine on its own settings record, evaluating notes as the facade does
// (without clearing the saved variables, so tests can see them carried over).
struct Engine {
  // Doc is declared before Sf, so it is initialized first and is already filled when Sf is built
  // on it. SettingsAreReadAtEachUse changes Doc after construction and expects Sf to follow, so Sf
  // reads this record, not a snapshot, and the two must stay together.
  TINIDoc Doc = PlainSettings();
  TRPSF Sf{Doc};
  TRPItems Items;
  TRPLines Lines;
  long double Value = 0;

  // Items and Lines are members, so after Run the tests can still read the tokens, the statements
  // and ErrItem. A parse failure is recorded but evaluation still runs, and the returned code is
  // Calc's, 0 on success or a negative code.
  int32_t Run(std::string_view utf8) {
    Sf.Tokenize(NoteLines(utf8), Items);
    int32_t parsed = Sf.Parse(Items, Lines);
    EXPECT_EQ(parsed, 0) << utf8;
    return Sf.Calc(Items, Lines, Value);
  }
  // A missing variable records a failure and yields -999, so the calling test keeps running and
  // prints its own message instead of dereferencing null.
  long double Var(std::string_view utf8) {
    const TRPItem* item = Sf.FindVar(SJ(utf8));
    EXPECT_NE(item, nullptr) << utf8;
    return item ? item->Value : -999;
  }
  // Reads the token Calc marked as failing, converted back to UTF-8; "(none)" when no token was
  // marked.
  std::string ErrorToken() const { return Items.ErrItem ? U8(Items.ErrItem->OrgText) : "(none)"; }
};

// Each case builds its own settings and engine, so no case sees the options or kept texts of
// another; umeZero 0 stands for zero fill off.
TEST(LibRPSFTest, DecimalModeValueTexts) {
  struct Case {
    long double value;
    bool kanma;
    int umeZero;  // 0: zero fill off
    const char* text;
  };
  // Worked rounding at the 18th decimal: 2.5e-18 gives ...003 and 1.5e-18 gives ...002, both away
  // from zero, while 4.9e-19 falls below half of 1e-18 and writes as 0 without a sign.
  // 999999999999999999.6 rounds up to 1e18 and so takes the general text.
  const Case cases[] = {
      {1234567.5L, false, 0, "1234567.5"},
      {1234567.5L, true, 0, "1,234,567.5"},
      {1234567.5L, false, 3, "1234567.500"},
      {1234567.5L, true, 3, "1,234,567.500"},
      {2, false, 3, "2.000"},
      {-1234, true, 0, "-1,234"},
      {123, true, 0, "123"},
      {123456, true, 0, "123,456"},
      {0.5L, true, 2, "0.50"},
      {0, false, 0, "0"},
      {-0.0L, false, 0, "0"},
      {0, false, 3, "0.000"},
      // Rounded to zero: no sign, also with zero fill.
      {-0.0000000000000000001L, false, 0, "0"},
      {-0.0000000000000000001L, false, 3, "0.000"},
      // Plain up to 18 decimals and up to 18 significant digits.
      {0.00001L, false, 0, "0.00001"},
      {1.0L / 3, false, 0, "0.333333333333333333"},
      {2.0L / 3, false, 0, "0.666666666666666667"},
      {123456789.123456789L, false, 0, "123456789.123456789"},
      {999999999999999999.0L, true, 0, "999,999,999,999,999,999"},
      {0.1L + 0.2L, false, 0, "0.3"},
      // The longest texts: every integer digit and the full zero fill.
      {1e17L, false, 18, "100000000000000000.000000000000000000"},
      {123456789012345678.0L, true, 18, "123,456,789,012,345,678.000000000000000000"},
      {-0.000001L, false, 18, "-0.000001000000000000"},
      {-0.00000000000000001L, true, 18, "-0.000000000000000010"},
      // The 18th decimal rounds half away from zero on the 18-digit digits.
      {5e-19L, false, 0, "0.000000000000000001"},
      {-5e-19L, false, 0, "-0.000000000000000001"},
      {4.9e-19L, false, 0, "0"},
      {2.5e-18L, false, 0, "0.000000000000000003"},
      {1.5e-18L, false, 0, "0.000000000000000002"},
      // From 1e18 on, the general text.
      {1e18L, true, 3, "1E18"},
      {-1.5e20L, false, 0, "-1.5E20"},
      {999999999999999999.6L, false, 0, "1E18"},
  };
  for (const Case& c : cases) {
    TINIDoc doc = PlainSettings();
    doc.KanmaFlg = c.kanma;
    doc.UmeZeroFlg = c.umeZero > 0;
    doc.UmeZeroClm = c.umeZero;
    TRPSF sf(doc);
    // The value is printed as a double only for the failure message; the comparison itself uses
    // the long double.
    EXPECT_EQ(sf.FormatValue(c.value), c.text) << static_cast<double>(c.value);
  }
}

TEST(LibRPSFTest, ExponentModeValueTexts) {
  struct Case {
    long double value;
    bool kanma;
    int umeZero;
    const char* text;
  };
  // In this mode the texts keep 15 significant digits: 1e15 already switches to "1E15", and below
  // 1e-4 the exponent form is used (0.00001 gives "1E-5", 0.0001 stays plain). Zero fill only
  // pads: 1/3 with three fill columns still shows fifteen decimals.
  const Case cases[] = {
      {1e20L, false, 0, "1E20"},
      {1e20L, true, 3, "1E20"},
      {0.00001L, false, 0, "1E-5"},
      {0.000015L, true, 2, "1.5E-5"},
      {0.0001L, false, 0, "0.0001"},
      {0.00012L, false, 0, "0.00012"},
      {123456.789L, false, 0, "123456.789"},
      {123456.789L, true, 0, "123,456.789"},
      {123456.789L, true, 5, "123,456.78900"},
      {2, false, 3, "2.000"},
      {1.0L / 3, false, 0, "0.333333333333333"},
      {1.0L / 3, false, 3, "0.333333333333333"},
      {-2.0L / 3, true, 0, "-0.666666666666667"},
      {123456789012345.0L, true, 0, "123,456,789,012,345"},
      {1e15L, false, 0, "1E15"},
      {999999999999999.9L, true, 0, "1E15"},
      {-1234567890123456.0L, false, 0, "-1.23456789012346E15"},
      {1.23456789012345678L, false, 0, "1.23456789012346"},
      // The 15th digit is decided on the 18-digit digits (...46500), not on the
      // binary value, which lies just below the half.
      {1.234567890123465L, false, 0, "1.23456789012347"},
      {0, true, 2, "0.00"},
      {-0.0L, false, 0, "0"},
  };
  for (const Case& c : cases) {
    TINIDoc doc = PlainSettings();
    doc.SisuFlg = true;
    doc.KanmaFlg = c.kanma;
    doc.UmeZeroFlg = c.umeZero > 0;
    doc.UmeZeroClm = c.umeZero;
    TRPSF sf(doc);
    EXPECT_EQ(sf.FormatValue(c.value), c.text) << static_cast<double>(c.value);
  }
}

// Decimal + - * / hands the operands to the digit arithmetic as digits; the
// results must be those of their plain 18-decimal texts.
TEST(LibRPSFTest, DecimalOperandsAsDigitsGiveTheResultsOfTheirTexts) {
  std::vector<long double> values = {0,
                                     -0.0L,
                                     1,
                                     -1,
                                     0.1L,
                                     1.0L / 3,
                                     -2.0L / 3,
                                     5e-19L,
                                     -4.9e-19L,
                                     2.5e-18L,
                                     999999999999999999.0L,
                                     -123456789.123456789L,
                                     1e17L,
                                     0.000123L,
                                     0.5L,
                                     12.25L,
                                     -1.08L,
                                     120.5L,
                                     3,
                                     7.5L,
                                     1e-18L,
                                     18446744073.709551615L};
  XorShift64 next(0xD1B54A32D192ED03ull);
  for (int n = 0; n < 300; ++n) {
    // next() >> 11 leaves a 53-bit whole number and the exponent runs from -110 to -1, so the
    // values lie below 2^52, about 4.5e15, and reach far below the 18th decimal, where they write
    // as 0.
    long double v = std::ldexp(static_cast<long double>(next() >> 11), static_cast<int>(next() % 110) - 110);
    values.push_back(next() % 2 ? -v : v);
  }
  std::string (*const textOps[])(std::string_view, std::string_view) = {DecAdd, DecSub, DecMul, DecDiv};
  int directValues = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    // Only every third partner is paired with each value, starting at a different offset per row,
    // which keeps the pair count down while every value still meets all kinds of others.
    for (size_t j = i % 3; j < values.size(); j += 3) {
      TRPPatternDigits a, b;
      ASSERT_TRUE(RPPatternDigits(values[i], a));
      ASSERT_TRUE(RPPatternDigits(values[j], b));
      // These plain 18-decimal texts are the operands the text operations get, so the digit path
      // is judged against what the value shows.
      const std::string ta = RPPatternText(values[i], false, 0), tb = RPPatternText(values[j], false, 0);
      // Only sign, digits, count and exponent are given; CoefGiven and Coef are left out of the
      // braces, so this path works from the digits.
      const TDecOperand da{a.Negative, a.Digits, a.Count, a.Exp}, db{b.Negative, b.Digits, b.Count, b.Exp};
      for (int op = 0; op < 4; ++op) {
        // A count of 0 is the digit form of zero, so that division is left out.
        if (op == 3 && b.Count == 0) continue;
        const std::string text = textOps[op](ta, tb);
        char buffer[DEC_TEXT_SIZE];
        EXPECT_EQ(DecCalc(op, da, db, buffer), text) << ta << " op" << op << " " << tb;
        // The value taken straight from the digits is the text's value, bit for bit.
        long double direct, read;
        // DecCalcValue answers only for some operand pairs; when it does, its value must equal
        // reading the result text back. Only the first ten bytes, the 80-bit value, are compared,
        // which skips the padding of a long double and, unlike ==, tells -0 from 0.
        if (DecCalcValue(op, da, db, direct)) {
          ++directValues;
          ASSERT_TRUE(IsFloatStr(text, read));
          EXPECT_EQ(std::memcmp(&direct, &read, 10), 0) << text;
        }
      }
    }
  }
  EXPECT_GT(directValues, 500);
  TRPPatternDigits d;
  // Pattern digits are refused from 1e18 on, including 999999999999999999.6, whose 18-decimal
  // rounding reaches 1e18.
  EXPECT_FALSE(RPPatternDigits(1e18L, d));
  EXPECT_FALSE(RPPatternDigits(999999999999999999.6L, d));
}

// The value text written from a value's pattern digits is the text written
// from the value, under every form without exponent display.
TEST(LibRPSFTest, ValueTextFromPatternDigitsIsTheValuesText) {
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     -1e-19L,
                                     -4.999999999999999999e-19L,
                                     1e-18L,
                                     0.5L,
                                     -1.08L,
                                     1234567.125L,
                                     1.0L / 3,
                                     -2.0L / 3,
                                     999999999999999999.4L,
                                     123456789012345678.0L,
                                     0.000123L,
                                     1e17L};
  XorShift64 next(0x9E3779B97F4A7C15ull);
  for (int n = 0; n < 200; ++n) {
    long double v = std::ldexp(static_cast<long double>(next() >> 11), static_cast<int>(next() % 110) - 110);
    values.push_back(next() % 2 ? -v : v);
  }
  // 2 × 5 × 5 × 2 = 100 forms; -1 turns zero fill or fixed width off, while 0 and 200 probe the
  // edges of the enabled options.
  for (bool grouping : {false, true})
    for (int zeros : {-1, 0, 3, 18, 40})
      for (int width : {-1, 0, 12, 30, 200})
        for (bool right : {false, true}) {
          TRPTextForm form;
          form.Grouping = grouping;
          form.ZeroFill = zeros >= 0;
          form.MinDecimals = zeros;
          form.Fixed = width >= 0;
          form.FixedWidth = width;
          form.Right = right;
          for (long double v : values) {
            TRPPatternDigits d;
            ASSERT_TRUE(RPPatternDigits(v, d)) << static_cast<double>(v);
            char want[RP_VALUE_TEXT_SIZE], got[RP_VALUE_TEXT_SIZE];
            // RPFormatValueText writes into want and returns the length, which delimits the view.
            const std::string_view wanted(want, RPFormatValueText(form, v, want));
            EXPECT_EQ(std::string_view(got, RPFormatPatternDigits(form, d, got)), wanted)
                << "grouping " << grouping << " zeros " << zeros << " width " << width << " right " << right;
          }
        }
}

// A negative zero, a negative value that rounds to zero where it is shown, and
// an item whose own rounding ends at a negative zero: no display setting may
// write a "-" in front of digits that are all zero.
TEST(LibRPSFTest, NoSettingShowsASignedZero) {
  // True when a "-" is followed by no nonzero digit, as in "-0.000"; "-1E-30" is not a signed zero
  // because its 1 follows the sign.
  auto signedZero = [](const std::string& text) {
    const size_t minus = text.find('-');
    return minus != std::string::npos && text.find_first_of("123456789", minus) == std::string::npos;
  };
  struct Rounded {
    int32_t mode, digits;
    long double value;
  };
  // Pairs of mode and digits as items carry them; (-1, 0) is what ApplyDocSettings sets with
  // CalFlg off, and (0, -3) rounds at a negative digit count, applied to -400.
  const Rounded rounded[] = {{0, 2, -0.004L}, {1, 0, -0.5L}, {2, 3, -0.0L}, {0, -3, -400}, {-1, 0, -0.0L}};
  // The values run from negative zero down to the smallest subnormal long double, all of which
  // write with digits that are all zero under the plain settings.
  const long double values[] = {-0.0L, -1e-19L, -4.9e-19L, -4.999999999999999999e-19L, -1e-30L, -LDBL_TRUE_MIN};
  // 2 × 2 × 3 × 2 = 24 settings; fixed also right-aligns, so with the width of 10 from
  // PlainSettings the padding comes before any sign.
  for (bool sisu : {false, true})
    for (bool kanma : {false, true})
      for (int umeZero : {0, 3, 15})
        for (bool fixed : {false, true}) {
          TINIDoc doc = PlainSettings();
          doc.SisuFlg = sisu;
          doc.KanmaFlg = kanma;
          doc.UmeZeroFlg = umeZero > 0;
          doc.UmeZeroClm = umeZero;
          doc.StrFixedFlg = doc.StrRightFlg = fixed;
          TRPSF sf(doc);
          const std::string setting = std::string(sisu ? "exponent" : "decimal") + (kanma ? " grouped" : "") +
                                      " zero fill " + std::to_string(umeZero) + (fixed ? " fixed" : "");
          for (long double v : values) {
            const std::string text = sf.FormatValue(v);
            EXPECT_FALSE(signedZero(text)) << text << " of " << static_cast<double>(v) << ", " << setting;
          }
          for (const Rounded& r : rounded) {
            TRPItem item;
            item.RoundMode = r.mode;
            item.RoundDigits = r.digits;
            item.Value = r.value;
            // ValueText applies the item's own rounding pair before the display settings, so each
            // case can end at a rounded negative zero.
            const std::string text = sf.ValueText(&item);
            EXPECT_FALSE(signedZero(text)) << text << " of " << static_cast<double>(r.value) << " rounded (" << r.mode
                                           << ", " << r.digits << "), " << setting;
          }
        }
}

// A text longer than the width, such as 123456789 at width 8, is written whole; a width of 0 or
// less adds nothing.
TEST(LibRPSFTest, FixedWidthPadsButNeverCuts) {
  struct Case {
    long double value;
    bool sisu;
    int32_t width;
    bool right;
    std::string text;
  };
  const Case cases[] = {
      {12.5L, false, 8, false, "12.5    "},
      {12.5L, false, 8, true, "    12.5"},
      {123456789, false, 8, false, "123456789"},
      {12345678, false, 8, true, "12345678"},
      {1e20L, true, 6, true, "  1E20"},
      {1, false, 0, false, "1"},
      {1, false, -5, true, "1"},
      // Widths from files and options are not checked: padding stops at 100.
      {1, false, 100000, false, "1" + std::string(99, ' ')},
      {1, false, 150, true, std::string(99, ' ') + "1"},
  };
  for (const Case& c : cases) {
    TINIDoc doc = PlainSettings();
    doc.SisuFlg = c.sisu;
    doc.StrFixedFlg = true;
    doc.StrFixedCnt = c.width;
    doc.StrRightFlg = c.right;
    TRPSF sf(doc);
    // With a width of 100000 or 150 the text has 100 characters in all, so the cap counts the
    // value's own characters as well.
    EXPECT_EQ(sf.FormatValue(c.value), c.text) << c.width;
  }
}

// The same engine changes its text when SisuFlg changes, and its arithmetic too: with SisuFlg on,
// 1 / 3 * 3 gives exactly 1, and after it is turned off it gives 0.999999999999999999.
TEST(LibRPSFTest, SettingsAreReadAtEachUse) {
  Engine e;
  EXPECT_EQ(e.Sf.FormatValue(1e15L), "1000000000000000");
  e.Doc.SisuFlg = true;
  EXPECT_EQ(e.Sf.FormatValue(1e15L), "1E15");
  EXPECT_EQ(e.Run("1 / 3 * 3 = x"), 0);
  EXPECT_EQ(e.Var("x"), 1);
  e.Doc.SisuFlg = false;
  EXPECT_EQ(e.Run("1 / 3 * 3 = x"), 0);
  EXPECT_EQ(e.Sf.FormatValue(e.Var("x")), "0.999999999999999999");
}

// The engine object keeps the texts it has written; a change of any display
// setting between two uses must still give the text a new engine writes.
TEST(LibRPSFTest, KeptTextsFollowEveryDisplaySetting) {
  // The steps build on one another on a single record, so each one checks the kept engine after
  // all earlier changes, for example "right aligned" at fixed width 25 with grouping and zero fill
  // 5.
  struct Step {
    const char* change;
    void (*apply)(TINIDoc&);
  };
  const Step steps[] = {
      {"plain", [](TINIDoc&) {}},
      {"exponent", [](TINIDoc& d) { d.SisuFlg = true; }},
      {"grouping", [](TINIDoc& d) { d.KanmaFlg = true; }},
      {"zero fill 3", [](TINIDoc& d) { d.UmeZeroFlg = true; }},
      {"zero fill 5", [](TINIDoc& d) { d.UmeZeroClm = 5; }},
      {"no exponent", [](TINIDoc& d) { d.SisuFlg = false; }},
      {"fixed width 20", [](TINIDoc& d) { d.StrFixedFlg = true, d.StrFixedCnt = 20; }},
      {"fixed width 25", [](TINIDoc& d) { d.StrFixedCnt = 25; }},
      {"right aligned", [](TINIDoc& d) { d.StrRightFlg = true; }},
      {"no grouping", [](TINIDoc& d) { d.KanmaFlg = false; }},
      {"no zero fill", [](TINIDoc& d) { d.UmeZeroFlg = false; }},
      {"no fixed width", [](TINIDoc& d) { d.StrFixedFlg = false; }},
  };
  const long double values[] = {1234567.125L, 1e20L, -0.5L, 1.0L / 3};
  TINIDoc doc = PlainSettings();
  TRPSF kept(doc);
  for (const Step& step : steps) {
    step.apply(doc);
    // The fresh engine gets a copy made after the change, so it has written no texts before and
    // shares nothing with the kept one.
    TINIDoc copy = doc;
    TRPSF fresh(copy);
    for (long double v : values) EXPECT_EQ(kept.FormatValue(v), fresh.FormatValue(v)) << step.change;
  }
}

// exact -1 marks a case whose value is checked only through its text. 999999999999999999 + 1 may
// produce 1e18 as a result; ResultOfOneEighteenIsRefusedAsOperand shows that such a value is
// refused once it is read as an operand.
TEST(LibRPSFTest, DecimalAndBinaryArithmetic) {
  struct Case {
    const char* note;
    bool sisu;
    const char* shown;  // FormatValue of x in the same mode
    long double exact;  // x's value, when it is checked exactly (else -1)
  };
  const Case cases[] = {
      {"0.1 + 0.2 = x", false, "0.3", 0.3L},
      {"0.1 + 0.2 = x", true, "0.3", -1},
      {"1 / 3 * 3 = x", false, "0.999999999999999999", -1},
      {"1 / 3 * 3 = x", true, "1", 1},
      {"2 / 3 = x", false, "0.666666666666666667", -1},
      {"2 / 3 = x", true, "0.666666666666667", -1},
      {"1e-20 + 1 = x", false, "1", 1},
      {"999999999999999999 + 1 = x", false, "1E18", 1e18L},
      {"1.5 * -2 = x", false, "-3", -3},
      {"0 * -3 = x", false, "0", 0},
      {"-2 - -2 = x", false, "0", 0},
      {"10 / 0.5 = x", false, "20", 20},
      {"1 - 0.9 = x", false, "0.1", 0.1L},
      {"1 / 1e-19 = x", true, "1E19", -1},
      {"3 × 4 ÷ 2 = x", false, "6", 6},
  };
  for (const Case& c : cases) {
    Engine e;
    e.Doc.SisuFlg = c.sisu;
    ASSERT_EQ(e.Run(c.note), 0) << c.note << " " << e.ErrorToken();
    long double x = e.Var("x");
    EXPECT_EQ(e.Sf.FormatValue(x), c.shown) << c.note;
    // 0.3L and 0.1L are the long doubles nearest those decimals, so decimal mode must land exactly
    // on them, not on the binary sum.
    if (c.exact != -1) {
      EXPECT_EQ(x, c.exact) << c.note;
    }
  }
}

// The engine's exact decimal + - * / of any two values is the value of the
// text operation on their pattern texts, bit for bit, whether the operands
// take the short way through small whole numbers (at most 18 decimals) or
// not, and whether their digits are known already or not.
TEST(LibRPSFTest, DecimalCalcIsTheTextOperationOnTheOperandTexts) {
  std::vector<long double> values = {0,
                                     -0.0L,
                                     1,
                                     -1,
                                     0.1L,
                                     1.0L / 3,
                                     5e-19L,
                                     2.5e-18L,
                                     1.23e-17L,
                                     -7e-18L,
                                     12.25L,
                                     120.5L,
                                     1e17L,
                                     999999999999999999.0L,
                                     -123456789.123456789L};
  XorShift64 next(0x9E3779B97F4A7C15ull);
  for (int n = 0; n < 60; ++n) {
    // The exponent here runs from -110 to -11, so the random values stay below 2^42, about 4.4e12,
    // and many vanish at 18 decimals.
    const long double v = std::ldexp(static_cast<long double>(next() >> 11), static_cast<int>(next() % 100) - 110);
    values.push_back(next() % 2 ? -v : v);
  }
  std::string (*const textOps[])(std::string_view, std::string_view) = {DecAdd, DecSub, DecMul, DecDiv};
  TINIDoc doc = PlainSettings();
  TRPSF sf(doc);
  // Two items are reused for every pair with only Value set, so whatever the engine keeps for an
  // item's digits must follow a changed Value.
  TRPItem a, b;
  for (int pass = 0; pass < 2; ++pass) {  // the second finds every value's digits kept
    for (const long double x : values) {
      for (const long double y : values) {
        a.Value = x;
        b.Value = y;
        const std::string tx = RPPatternText(x, false, 0), ty = RPPatternText(y, false, 0);
        for (int op = 0; op < 4; ++op) {
          // A divisor whose text is "0", such as a random value near 2^-110, throws even when the
          // value itself is not zero.
          if (op == 3 && ty == "0") {
            EXPECT_THROW(sf.DecimalCalc(&a, &b, op), EZeroDivide) << tx << " / " << ty;
            continue;
          }
          long double expected;
          // The expected value is the text operation's result read back as a number.
          ASSERT_TRUE(IsFloatStr(textOps[op](tx, ty), expected));
          const long double got = sf.DecimalCalc(&a, &b, op);
          // Ten-byte comparison again, so a result of -0 where the text gives 0, or the reverse,
          // fails.
          ASSERT_EQ(std::memcmp(&got, &expected, 10), 0) << tx << " op" << op << " " << ty;
        }
      }
    }
  }
}

TEST(LibRPSFTest, ArithmeticFailuresNameTheirOperand) {
  struct Case {
    const char* note;
    bool sisu;
    int32_t code;
    const char* errorToken;
  };
  // Codes as these cases show them: -8 for a divisor that is or writes as zero, -15 for an operand
  // of 1e18 or more in decimal mode, -9 when the binary product overflows in exponent mode, -5 for
  // an unknown name, -10 for "1, 2 =". The decimal case names the operand 1e4000, the exponent
  // case the operator.
  const Case cases[] = {
      {"5 / 0 = x", false, -8, "0"},
      {"5 / 0 = x", true, -8, "0"},
      // Not zero, but it writes as 0 at 18 decimals: the digit division
      // cannot take it.
      {"1 / 0.0000000000000000001 = x", false, -8, "0.0000000000000000001"},
      // A divisor that is an intermediate result is no token: the operator is named.
      {"1 / -4e-19 = x", false, -8, "/"},
      {"1e18 + 1 = x", false, -15, "1e18"},
      {"1 - 1e18 = x", false, -15, "1e18"},
      {"1e4000 * 1e4000 = x", false, -15, "1e4000"},
      {"1e4000 * 1e4000 = x", true, -9, "*"},
      {"undefined * 2 = x", false, -5, "undefined"},
      {"1, 2 =", false, -10, "2"},
  };
  for (const Case& c : cases) {
    Engine e;
    e.Doc.SisuFlg = c.sisu;
    EXPECT_EQ(e.Run(c.note), c.code) << c.note;
    EXPECT_EQ(e.ErrorToken(), c.errorToken) << c.note;
  }
}

// x stores 1e18 without error on the first line; reading it on the second (Line counts from 0)
// fails with -15 and marks the token x.
TEST(LibRPSFTest, ResultOfOneEighteenIsRefusedAsOperand) {
  Engine e;
  EXPECT_EQ(e.Run("999999999999999999 + 1 = x\nx + 1 = y"), -15);
  EXPECT_EQ(e.ErrorToken(), "x");
  EXPECT_EQ(e.Items.ErrItem->Line, 1);
}

TEST(LibRPSFTest, AutomaticRoundingOfAssignments) {
  struct Case {
    int32_t mode, digits;    // the engine's automatic rounding
    const char* note;        // assigns a; then b := a * 3 reads a back
    int32_t aMode, aDigits;  // the pair a carries
    long double b;
  };
  // A typed number carries its own decimal count as digits (1.23456 keeps 5, 7 keeps 0), a
  // computed value the engine's pair, "c = a" the pair c carries, and round(…, 4) its 4. b = a * 3
  // shows the rounding took effect, e.g. 3.33 * 3 = 9.99.
  const Case cases[] = {
      {-1, 0, "1 / 3 = a", -1, 0, 0.999999999999999999L},
      {-1, 0, "1.23456 = a", -1, 0, 3.70368L},
      {0, 2, "10 / 3 = a", 0, 2, 9.99L},
      {1, 1, "10 / 3 = a", 1, 1, 9.9L},
      {2, 0, "10 / 3 = a", 2, 0, 12},
      {0, 2, "1.23456 = a", 0, 5, 3.70368L},
      {0, 2, "7 = a", 0, 0, 21},
      {0, 2, "10 / 3 = c\nc = a", 0, 2, 9.99L},
      {0, 2, "round(10 / 3, 4) = a", 0, 4, 9.9999L},
  };
  for (const Case& c : cases) {
    Engine e;
    // The pair is set directly on the engine, bypassing ApplyDocSettings and the document's
    // CalFlg.
    e.Sf.RoundMode = c.mode;
    e.Sf.RoundDigits = c.digits;
    std::string note = std::string(c.note) + "\na * 3 = b";
    ASSERT_EQ(e.Run(note), 0) << c.note << " " << e.ErrorToken();
    const TRPItem* a = e.Sf.FindVar("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->RoundMode, c.aMode) << c.note;
    EXPECT_EQ(a->RoundDigits, c.aDigits) << c.note;
    // Both sides go through FormatValue, so b is compared as shown, not bit for bit against the
    // nearest long double of 9.99.
    EXPECT_EQ(e.Sf.FormatValue(e.Var("b")), e.Sf.FormatValue(c.b)) << c.note;
  }
}

TEST(LibRPSFTest, CalcStopsAtTheFailingStatementAndKeepsEarlierVariables) {
  Engine e;
  // The third statement reads an unknown name; a and b were already saved, while c and d are never
  // assigned.
  EXPECT_EQ(e.Run("1 = a\n2 + a = b\nundefined + b = c\n4 = d"), -5);
  EXPECT_EQ(e.Var("a"), 1);
  EXPECT_EQ(e.Var("b"), 3);
  EXPECT_EQ(e.Sf.FindVar("c"), nullptr);
  EXPECT_EQ(e.Sf.FindVar("d"), nullptr);
  EXPECT_EQ(e.ErrorToken(), "undefined");
}

TEST(LibRPSFTest, SavedVariablesAreKnownToTheNextCalculation) {
  Engine e;
  // The second run reads zz, aa and %p from the first, reassigns aa and adds names that sort
  // before, between and after the known ones.
  ASSERT_EQ(e.Run("3 = zz\n1 = aa\n5 = %p"), 0);
  // Reassigned, new before and after the known names, and read back.
  ASSERT_EQ(e.Run("zz + aa = mm\n10 = aa\nmm * 2 = a0\n1 = zzz\n%p + 1 = %q"), 0);
  EXPECT_EQ(e.Var("aa"), 10);
  EXPECT_EQ(e.Var("mm"), 4);
  EXPECT_EQ(e.Var("a0"), 8);
  EXPECT_EQ(e.Var("zz"), 3);
  EXPECT_EQ(e.Var("zzz"), 1);
  EXPECT_EQ(e.Var("%q"), 6);
  // Five plain names remain (aa, a0, mm, zz, zzz), kept in ascending Text order, while the two
  // %-names sit only in PctVars.
  ASSERT_EQ(e.Sf.Vars.Count(), 5);
  for (int i = 1; i < e.Sf.Vars.Count(); ++i) EXPECT_LT(e.Sf.Vars.GetItem(i - 1)->Text, e.Sf.Vars.GetItem(i)->Text);
  EXPECT_EQ(e.Sf.PctVars.Count(), 2);
  // The saved items are copies: the token list can go.
  e.Items.Clear();
  e.Lines.Clear();
  EXPECT_EQ(U8(e.Sf.FindVar("mm")->OrgText), "mm");
}

TEST(LibRPSFTest, FindVarFoldsNamesAndSeparatesPercentNames) {
  Engine e;
  // Names written in full width, other case or half-width katakana find the same variable; a
  // %-name is found only with its %, and neither a prefix nor an empty name matches.
  ASSERT_EQ(e.Run("1 = abc\n2 = 長さ\n3 = カウント\n4 = %rate\n5 = Ｘ１"), 0);
  struct Case {
    const char* name;
    long double value;  // -1: not found
  };
  const Case cases[] = {
      {"abc", 1},   {"ＡＢＣ", 1},     {"AbC", 1}, {"長さ", 2},  {"ｶｳﾝﾄ", 3}, {"カウント", 3},
      {"%rate", 4}, {"％ＲＡＴＥ", 4}, {"x1", 5},  {"rate", -1}, {"ab", -1},  {"", -1},
  };
  for (const Case& c : cases) {
    const TRPItem* item = e.Sf.FindVar(SJ(c.name));
    if (c.value == -1) {
      EXPECT_EQ(item, nullptr) << c.name;
    } else {
      ASSERT_NE(item, nullptr) << c.name;
      EXPECT_EQ(item->Value, c.value) << c.name;
    }
  }
  EXPECT_EQ(e.Sf.PctVars.Count(), 1);
  EXPECT_EQ(e.Sf.Vars.Count(), 4);
}

TEST(LibRPSFTest, ErrorPositionCountsLineEndsAsTwoBytes) {
  struct Case {
    const char* note;
    int32_t pos, len;  // -1: no error
  };
  // Positions count CP932 bytes and two per line end: "1 = 長さ" is 8 bytes, the line end 2, "長さ + "
  // 7, so 未定 starts at 17 and is 4 bytes long.
  const Case cases[] = {
      {"1 = a\n2 + b = c", 11, 1}, {"1 = 長さ\n長さ + 未定 = x", 8 + 2 + 7, 4},
      {"1 / 0 = x", 4, 1},         {"1 = a\n\n  b + 1", 5 + 2 + 2 + 2, 1},
      {"1 = a\n2 = b", -1, -1},
  };
  for (const Case& c : cases) {
    Engine e;
    e.Run(c.note);
    // Both start at 99 so the case without an error shows that GetErrorPos itself writes -1 to
    // both.
    int32_t pos = 99, len = 99;
    EXPECT_EQ(e.Sf.GetErrorPos(e.Items, pos, len), c.pos >= 0) << c.note;
    EXPECT_EQ(pos, c.pos) << c.note;
    EXPECT_EQ(len, c.len) << c.note;
  }
}

TEST(LibRPSFTest, DisplaySettingsGoIntoTheTable) {
  TINIDoc doc = PlainSettings();
  doc.ReplaceAdd = "plus";
  doc.ReplaceSub = SJ("－");
  doc.ReplaceMul = SJ("×");
  doc.ReplaceDiv = SJ("÷");
  doc.ReplaceEql = "==>";
  doc.ReplacePai = "PI";
  doc.ReplaceSqr = "root";
  doc.ReplaceCbr = "croot";
  doc.NoDispIF = true;
  doc.NoDispROUNDDOWN = true;
  doc.NoDispABS = true;
  TRPSF sf(doc);
  struct Case {
    const char* name;
    std::string dispText;
    bool disp;
  };
  // An operator and its other spelling share one entry, so * and × both show the replacement; the
  // NoDisp flags clear Disp only for if, rounddown and abs.
  const Case cases[] = {
      {"+", "plus", true},
      {"-", SJ("－"), true},
      {"*", SJ("×"), true},
      {"×", SJ("×"), true},
      {"/", SJ("÷"), true},
      {"÷", SJ("÷"), true},
      {"=", "==>", true},
      {"pai", "PI", true},
      {"π", "PI", true},
      {"sqrt", "root", true},
      {"√", "root", true},
      {"cbr", "croot", true},
      {"3√", "croot", true},
      {"if", "", false},
      {"round", "", true},
      {"roundup", "", true},
      {"rounddown", "", false},
      {"int", "", true},
      {"fix", "", true},
      {"frac", "", true},
      {"abs", "", false},
      // Never touched.
      {"==", "", true},
      {"++", "", true},
      {"--", "", true},
      {"mod", "", true},
  };
  for (const Case& c : cases) {
    const TRPFunc* func = sf.Funcs.Find(SJ(c.name));
    ASSERT_NE(func, nullptr) << c.name;
    EXPECT_EQ(func->DispText, c.dispText) << c.name;
    EXPECT_EQ(func->Disp, c.disp) << c.name;
  }
  // Later changes reach the table only when applied again.
  doc.ReplaceAdd.clear();
  doc.NoDispIF = false;
  EXPECT_EQ(sf.Funcs.Find("+")->DispText, "plus");
  sf.ApplyDisplaySettings();
  EXPECT_EQ(sf.Funcs.Find("+")->DispText, "");
  EXPECT_TRUE(sf.Funcs.Find("if")->Disp);
}

TEST(LibRPSFTest, ApplyDocSettingsSetsRoundingAndDisplay) {
  struct Case {
    bool calFlg;
    int32_t calType, calClm;
    int32_t mode, digits;  // what the engine takes
  };
  const Case cases[] = {
      {true, 1, 2, 1, 2},   {true, 0, -3, 0, -3}, {true, 0, 2, 0, 2},   {true, 2, -3, 2, -3},
      {false, 2, 4, -1, 0}, {false, 2, 5, -1, 0}, {false, 0, 0, -1, 0},  // off: whatever CalType and CalClm hold
  };
  // The record is changed after the engine is built, so everything checked here comes from
  // ApplyDocSettings: CalType and CalClm are taken only with CalFlg on, otherwise the pair is (-1,
  // 0), and the display replacements and NoDisp flags are applied in the same call.
  for (const Case& c : cases) {
    TINIDoc doc = PlainSettings();
    TRPSF sf(doc);
    doc.CalFlg = c.calFlg;
    doc.CalType = c.calType;
    doc.CalClm = c.calClm;
    doc.ReplaceMul = "x";
    doc.NoDispABS = true;
    sf.ApplyDocSettings();
    EXPECT_EQ(sf.RoundMode, c.mode);
    EXPECT_EQ(sf.RoundDigits, c.digits);
    EXPECT_EQ(sf.Funcs.Find("*")->DispText, "x");
    EXPECT_FALSE(sf.Funcs.Find("abs")->Disp);
  }
}

}  // namespace
