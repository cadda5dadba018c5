// Exact decimal arithmetic: sign tables, cut-offs, wrapping, the buffer layer, General Decimal Arithmetic cases.
#include "engine/number/LibRPMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/LibConv.h"
#include "tests/support/TestSupport.h"

namespace {

DecDigits Digits(std::string_view text) {
  DecDigits d;
  StrToDigits(text, d);
  return d;
}

std::string Zeros(size_t n) { return std::string(n, '0'); }

// ---- Signed text operations: worked examples ---------------------------------

struct DecCase {
  const char* a;
  const char* b;
  const char* expected;
};

TEST(LibRPMath, AddFollowsTheSignTable) {
  const DecCase cases[] = {
      {"0.1", "0.2", "0.30000000000000000000"},
      {"-2", "2", "0.00000000000000000000"},  // equal magnitudes: no "-"
      {"2", "-2", "0.00000000000000000000"},
      {"-1.5", "-2.25", "-3.75000000000000000000"},
      {"5", "-7.5", "-2.50000000000000000000"},
      {"-5", "7.5", "2.50000000000000000000"},
      {"-7.5", "5", "-2.50000000000000000000"},
      {"0.99999999999999999999", "0.00000000000000000001", "1.00000000000000000000"},
      {"123", "0", "123.00000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST(LibRPMath, SubFollowsTheSignTable) {
  const DecCase cases[] = {
      {"1", "3", "-2.00000000000000000000"},   {"3", "1", "2.00000000000000000000"},
      {"-2", "-2", "-0.00000000000000000000"},  // the sign is written on zero
      {"2", "2", "0.00000000000000000000"},    {"-5", "3", "-8.00000000000000000000"},
      {"5", "-3", "8.00000000000000000000"},   {"-3", "-5", "2.00000000000000000000"},
      {"-5", "-3", "-2.00000000000000000000"}, {"1000", "0.00000000000000000001", "999.99999999999999999999"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecSub(c.a, c.b), c.expected) << c.a << " - " << c.b;
}

TEST(LibRPMath, MulCutsOffAfterTwentyDecimals) {
  const DecCase cases[] = {
      {"1.5", "-2", "-3.00000000000000000000"},
      {"-1.5", "-2", "3.00000000000000000000"},
      {"0", "-3", "-0.00000000000000000000"},
      {"0.000000000000000001", "0.000000000000000001", "0.00000000000000000000"},
      {"0.0000000001", "0.0000000001", "0.00000000000000000001"},
      {"0.33333333333333333333", "3", "0.99999999999999999999"},
      {"0.12345678901234567891", "0.5", "0.06172839450617283945"},  // ...455 cut, not rounded
      {"123456789", "987654321", "121932631112635269.00000000000000000000"},
      {"99999999999999999999.99999999999999999999", "99999999999999999999.99999999999999999999",
       "9999999999999999999999999999999999999998.00000000000000000000"},  // + 10^-40 is cut
  };
  for (const auto& c : cases) EXPECT_EQ(DecMul(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

TEST(LibRPMath, DivCutsOffAfterTwentyDecimals) {
  const DecCase cases[] = {
      {"1", "3", "0.33333333333333333333"},
      {"2", "3", "0.66666666666666666666"},
      {"-1", "8", "-0.12500000000000000000"},
      {"1", "-8", "-0.12500000000000000000"},
      {"-1", "-8", "0.12500000000000000000"},
      {"10", "0.5", "20.00000000000000000000"},
      {"0", "7", "0.00000000000000000000"},
      {"0", "-7", "-0.00000000000000000000"},
      {"1", "0.00000000000000000001", "100000000000000000000.00000000000000000000"},
      {"0.00000000000000000001", "3", "0.00000000000000000000"},
      {"999999999999999999", "0.000000000000000001", "999999999999999999000000000000000000.00000000000000000000"},
      // A dividend with all 41 integer digits still divides exactly.
      {"99999999999999999999999999999999999999999", "9",
       "11111111111111111111111111111111111111111.00000000000000000000"},
      {"12345678901234567890123456789012345678901", "12345678901234567890123456789012345678901",
       "1.00000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(LibRPMath, DivRefusesAZeroDivisor) {
  // A divisor below the twentieth decimal reads as zero too, and must not loop.
  for (const char* b : {"0", "-0", "0.000", "0.000000000000000000001"}) EXPECT_THROW(DecDiv("1", b), EZeroDivide) << b;
  EXPECT_THROW(DecDiv("0", "0"), EDecZeroDivide);

  DecDigits q;
  EXPECT_THROW(DigitsDiv(Digits("5"), Digits("0"), q), EDecZeroDivide);
}

TEST(LibRPMath, IntegerPartsWrapModuloTenToTheFortyOne) {
  const std::string top = "1" + Zeros(40);  // 10^40
  EXPECT_EQ(DecAdd(std::string(41, '9'), "1"), "0." + Zeros(20));
  EXPECT_EQ(DecAdd(top, top + "0"), top + "." + Zeros(20));  // 11 * 10^40 keeps 10^40
  EXPECT_EQ(DecMul(top, "10"), "0." + Zeros(20));
  EXPECT_EQ(DecMul(top, "3"), "3" + Zeros(40) + "." + Zeros(20));
}

// ---- Buffer layer -------------------------------------------------------------

TEST(LibRPMath, StrToDigitsReadsTheFixedPointFormat) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"1.5", "1.50000000000000000000"},
      {"0012", "12.00000000000000000000"},
      {".25", "0.25000000000000000000"},
      {"7.", "7.00000000000000000000"},
      {"", "0.00000000000000000000"},
      {"-5", "0.00000000000000000000"},  // signs are removed before the buffer layer
      {"+5", "0.00000000000000000000"},
      {"12x34", "12.00000000000000000000"},
      {"1.2.3", "1.20000000000000000000"},
      // 25 decimals keep the first 20, cut off, not rounded.
      {"0.1234567890123456789099999", "0.12345678901234567890"},
      // 45 integer digits keep the last 41.
      {"98765" + std::string(40, '1'), "5" + std::string(40, '1') + "." + Zeros(20)},
  };
  for (const auto& c : cases) EXPECT_EQ(DigitsToStr(Digits(c.text)), c.expected) << c.text;
}

TEST(LibRPMath, DigitsGreaterEqualComparesFromTheTopDigit) {
  EXPECT_TRUE(DigitsGreaterEqual(Digits("12.5"), Digits("12.5")));
  EXPECT_TRUE(DigitsGreaterEqual(Digits("100"), Digits("99.99999999999999999999")));
  EXPECT_FALSE(DigitsGreaterEqual(Digits("99.99999999999999999999"), Digits("100")));
  EXPECT_TRUE(DigitsGreaterEqual(Digits("0.00000000000000000002"), Digits("0.00000000000000000001")));
  EXPECT_FALSE(DigitsGreaterEqual(Digits("0"), Digits("0.00000000000000000001")));
}

TEST(LibRPMath, BufferOperationsAllowTheOutputToBeAnInput) {
  DecDigits a = Digits("1.5");
  DigitsAdd(a, a, a);
  EXPECT_EQ(DigitsToStr(a), "3.00000000000000000000");
  DigitsMul(a, a, a);
  EXPECT_EQ(DigitsToStr(a), "9.00000000000000000000");
  DigitsDiv(a, Digits("2"), a);
  EXPECT_EQ(DigitsToStr(a), "4.50000000000000000000");
  DigitsSub(a, Digits("0.5"), a);
  EXPECT_EQ(DigitsToStr(a), "4.00000000000000000000");
  ShiftDigits(a, 1, a);
  EXPECT_EQ(DigitsToStr(a), "40.00000000000000000000");
}

TEST(LibRPMath, ShiftDigitsMultipliesByPowersOfTenAndDropsTheTop) {
  DecDigits d;
  ShiftDigits(Digits("0.00000000000000000001"), 1, d);
  EXPECT_EQ(DigitsToStr(d), "0.00000000000000000010");
  ShiftDigits(Digits("12.34"), 3, d);
  EXPECT_EQ(DigitsToStr(d), "12340.00000000000000000000");
  ShiftDigits(Digits("2" + Zeros(40)), 1, d);
  EXPECT_EQ(DigitsToStr(d), "0." + Zeros(20));
}

TEST(LibRPMath, SignHelpers) {
  EXPECT_FALSE(IsNotNegativeText("-0"));
  EXPECT_TRUE(IsNotNegativeText("0-"));
  EXPECT_TRUE(IsNotNegativeText("+3"));
  EXPECT_EQ(RemoveMinus("-1-2-"), "12");
}

// ---- Reference data: General Decimal Arithmetic test cases ---------------------
//
// Each case whose operands and exact result fit the fixed-point format is run and
// compared by value (the reference and this unit place the sign of a zero
// differently, and that sign rule is checked above).

// The data ships with Python's test suite (Debian's libpython3.X-testsuite),
// whichever Python 3 version the machine has.
std::string FindRefDir() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("python3.", 0) != 0) continue;
    const auto dir = entry.path() / "test" / "decimaltestdata";
    if (std::filesystem::is_directory(dir, ec)) return dir.string();
  }
  return {};
}

const std::string kRefDir = FindRefDir();

// A plain fixed-point text of a reference number, or nothing when the number is
// special (NaN, Inf, hex forms) or does not fit 41 integer and 20 fraction digits.
std::optional<std::string> FixedPoint(std::string s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  std::string coef;
  long long exponent = 0;
  size_t i = 0;
  bool point = false, any = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      coef += c;
      any = true;
      if (point) --exponent;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return std::nullopt;
  if (i < s.size()) {
    if (s[i] != 'e' && s[i] != 'E') return std::nullopt;
    ++i;
    bool expNeg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNeg = s[i++] == '-';
    if (i == s.size() || s.size() - i > 6) return std::nullopt;  // absurd exponents never fit the format
    long long e = 0;
    for (; i < s.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
      e = e * 10 + (s[i] - '0');
    }
    exponent += expNeg ? -e : e;
  }
  coef.erase(0, std::min(coef.find_first_not_of('0'), coef.size()));
  if (coef.empty()) return std::string(negative ? "-0" : "0");
  // Drop trailing zeros into the exponent; the value is the same.
  while (coef.back() == '0') {
    coef.pop_back();
    ++exponent;
  }
  const long long intDigits = static_cast<long long>(coef.size()) + exponent;
  if (intDigits > DEC_INT_DIGITS || -exponent > DEC_FRAC_DIGITS) return std::nullopt;
  std::string intPart, fracPart;
  if (exponent >= 0) {
    intPart = coef + std::string(exponent, '0');
  } else if (intDigits > 0) {
    intPart = coef.substr(0, intDigits);
    fracPart = coef.substr(intDigits);
  } else {
    intPart = "0";
    fracPart = std::string(-intDigits, '0') + coef;
  }
  return (negative ? "-" : "") + intPart + (fracPart.empty() ? "" : "." + fracPart);
}

// The value of an output text or a fixed-point text, as "[-]int.20 decimals"
// with the sign dropped from zero.
std::string Canonical(const std::string& text) {
  const bool negative = !IsNotNegativeText(text);
  std::string s = DigitsToStr(Digits(RemoveMinus(text)));
  const bool zero = s.find_first_not_of("0.") == std::string::npos;
  return (negative && !zero ? "-" : "") + s;
}

// Splits a line into tokens; quoted tokens may hold blanks and doubled quotes;
// "--" outside quotes starts a comment.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line.compare(i, 2, "--") == 0) break;
    std::string tok;
    if (line[i] == '\'' || line[i] == '"') {
      const char q = line[i++];
      for (; i < line.size(); ++i) {
        if (line[i] == q) {
          if (i + 1 < line.size() && line[i + 1] == q) {
            tok += q;
            ++i;
            continue;
          }
          ++i;
          break;
        }
        tok += line[i];
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
    }
    out.push_back(tok);
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct RefTally {
  int run = 0;
  int failed = 0;
};

void RunReferenceFile(const std::string& file, const std::string& operation,
                      std::string (*op)(std::string_view, std::string_view), RefTally& tally) {
  std::ifstream in(kRefDir + "/" + file);
  ASSERT_TRUE(in) << file;
  std::string line;
  while (std::getline(in, line)) {
    const auto tok = Tokens(line);
    // id operation a b -> result [conditions]
    if (tok.size() < 6 || tok[4] != "->" || Lower(tok[1]) != operation) continue;
    // Any condition but Rounded (trailing zeros dropped) means the reference
    // result is not the exact value, or is an error.
    const bool exact =
        std::all_of(tok.begin() + 6, tok.end(), [](const std::string& c) { return Lower(c) == "rounded"; });
    if (!exact) continue;
    const auto a = FixedPoint(tok[2]);
    const auto b = FixedPoint(tok[3]);
    const auto r = FixedPoint(tok[5]);
    if (!a || !b || !r) continue;
    ++tally.run;
    const std::string got = Canonical(op(*a, *b));
    if (got != Canonical(*r)) {
      ++tally.failed;
      ADD_FAILURE() << tok[0] << ": " << *a << " " << operation << " " << *b << " gave " << got << ", expected "
                    << Canonical(*r);
    }
  }
}

// The text operations compute on whole limbs; the digit buffers are the
// reference they must agree with, sign table included, for every text the
// buffers accept: long integer parts that wrap, decimals beyond the 20th,
// stray "-" characters and text after the number.
std::string BufferReference(char op, std::string_view A, std::string_view B) {
  const bool aNonNeg = IsNotNegativeText(A), bNonNeg = IsNotNegativeText(B);
  const DecDigits a = Digits(RemoveMinus(A)), b = Digits(RemoveMinus(B));
  DecDigits c;
  auto difference = [&](const DecDigits& x, const DecDigits& y, bool negate) {
    DecDigits r;
    if (DigitsGreaterEqual(x, y)) {
      DigitsSub(x, y, r);
      return (negate ? "-" : "") + DigitsToStr(r);
    }
    DigitsSub(y, x, r);
    return (negate ? "" : "-") + DigitsToStr(r);
  };
  switch (op) {
    case '+':
      if (aNonNeg == bNonNeg) {
        DigitsAdd(a, b, c);
        return (aNonNeg ? "" : "-") + DigitsToStr(c);
      }
      return aNonNeg ? difference(a, b, false) : difference(b, a, false);
    case '-':
      if (aNonNeg != bNonNeg) {
        DigitsAdd(a, b, c);
        return (aNonNeg ? "" : "-") + DigitsToStr(c);
      }
      return difference(a, b, !aNonNeg);
    case '*':
      DigitsMul(a, b, c);
      break;
    default:
      DigitsDiv(a, b, c);
      break;
  }
  return (aNonNeg == bNonNeg ? "" : "-") + DigitsToStr(c);
}

TEST(LibRPMath, TextOperationsAgreeWithTheDigitBuffers) {
  std::vector<std::string> texts = {
      "0",
      "-0",
      "1",
      "-1",
      "0.5",
      "3",
      "7",
      "0.00000000000000000001",
      "0.000000000000000000019",
      "999999999999999999",
      "-999999999999999999.999999999999999999",
      "1000000000",
      "999999999.999999999",
      "123456789012345678901234567890123456789.5",
      "99999999999999999999999999999999999999999",
      "1" + Zeros(44) + ".25",
      "12.34.56",
      "1-2",
      "5x",
      ".5",
      "5.",
      "-.",
      "+3",
      "",
      "0.33333333333333333333333",
      "100000000000000000000.00000000000000000001",
  };
  // A deterministic spread of lengths: 0 to 45 integer digits, 0 to 24 decimals.
  XorShift64 next(88172645463325252ull);
  for (int n = 0; n < 150; ++n) {
    std::string t = next() % 2 ? "-" : "";
    int intDigits = static_cast<int>(next() % 46), fracDigits = static_cast<int>(next() % 25);
    for (int k = 0; k < intDigits; ++k) t += static_cast<char>('0' + (k == 0 ? 1 + next() % 9 : next() % 10));
    if (fracDigits) {
      t += '.';
      for (int k = 0; k < fracDigits; ++k) t += static_cast<char>('0' + next() % 10);
    }
    texts.push_back(t);
  }
  const struct {
    char op;
    std::string (*fn)(std::string_view, std::string_view);
  } ops[] = {{'+', DecAdd}, {'-', DecSub}, {'*', DecMul}, {'/', DecDiv}};
  int compared = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    for (size_t j = i % 5; j < texts.size(); j += 5) {
      for (const auto& o : ops) {
        DecDigits divisor = Digits(RemoveMinus(texts[j]));
        if (o.op == '/' && std::all_of(divisor.begin(), divisor.end(), [](uint8_t d) { return d == 0; })) continue;
        ASSERT_EQ(o.fn(texts[i], texts[j]), BufferReference(o.op, texts[i], texts[j]))
            << texts[i] << " " << o.op << " " << texts[j];
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 5000);
}

// The 128-bit path against the limb path for operands as the engine hands
// them over (at most 18 digits, at most 18 decimals, below 1e18): the same
// bits as reading the limb path's text, the sign of a zero included, whenever
// it answers; it answers every sum, difference and product, and every
// quotient below 10^18.
TEST(LibRPMath, SmallOperandsGiveTheLimbPathsValue) {
  XorShift64 next(0x5DEECE66Dull);
  struct Operand {
    TDecOperand op;
    char digits[18];
  };
  auto make = [&next](Operand& o) {
    const int count = static_cast<int>(next() % 19);  // 0 is zero
    for (int k = 0; k < count; ++k) o.digits[k] = static_cast<char>('0' + (k == 0 ? 1 + next() % 9 : next() % 10));
    while (count > 0 && o.digits[count - 1] == '0') o.digits[count - 1] = '7';
    o.op.Digits = o.digits;
    o.op.Count = count;
    // 18 integer digits at most, 18 decimals at most.
    const int low = count - 18, high = 18;
    o.op.Exp = count == 0 ? 0 : low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1));
    o.op.Negative = count > 0 && next() % 2;
    // Half of them with their digits' whole number given.
    o.op.CoefGiven = next() % 2;
    o.op.Coef = 0;
    for (int k = 0; k < count; ++k) o.op.Coef = o.op.Coef * 10 + static_cast<uint64_t>(o.digits[k] - '0');
  };
  int answered[4] = {}, asked[4] = {}, compared = 0;
  for (int n = 0; n < 200000; ++n) {
    Operand a, b;
    make(a);
    make(b);
    if (n % 7 == 0) b = a, b.op.Digits = b.digits;  // equal magnitudes
    for (int op = 0; op < 4; ++op) {
      if (op == 3 && b.op.Count == 0) continue;
      long double fast = 12345, reference;
      char expectedText[DEC_TEXT_SIZE];
      const TDecSmall kind = DecCalcSmall(op, a.op, b.op, fast);
      ++asked[op];
      ASSERT_TRUE(kind == TDecSmall::Value || kind == TDecSmall::None);
      if (kind == TDecSmall::None) {
        // Only a quotient of 38 digits or more is left to the limb path.
        ASSERT_EQ(op, 3);
        ASSERT_GE(DecCalc(op, a.op, b.op, expectedText).find('.'), 18u);
        continue;
      }
      ++answered[op];
      if (!DecCalcValue(op, a.op, b.op, reference)) {
        char buffer[DEC_TEXT_SIZE];
        const std::string_view text = DecCalc(op, a.op, b.op, buffer);
        ASSERT_TRUE(IsFloatStr(text, reference)) << text;
      }
      ASSERT_EQ(std::memcmp(&fast, &reference, 10), 0)
          << "op " << op << ": " << std::string(a.digits, a.op.Count) << "e" << a.op.Exp << " (" << a.op.Negative
          << ") and " << std::string(b.digits, b.op.Count) << "e" << b.op.Exp << " (" << b.op.Negative << ")";
      ++compared;
    }
  }
  for (int op = 0; op < 3; ++op) EXPECT_EQ(answered[op], asked[op]) << "op " << op;
  EXPECT_GT(answered[3], asked[3] * 9 / 10);
  EXPECT_GT(compared, 100000);
}

TEST(LibRPMath, AgreesWithTheGeneralDecimalArithmeticTestCases) {
  ASSERT_FALSE(kRefDir.empty()) << "decimal reference data not found under /usr/lib/python3.*/test/decimaltestdata";
  const struct {
    const char* file;
    const char* operation;
    std::string (*op)(std::string_view, std::string_view);
  } files[] = {
      {"add.decTest", "add", DecAdd},
      {"subtract.decTest", "subtract", DecSub},
      {"multiply.decTest", "multiply", DecMul},
      {"divide.decTest", "divide", DecDiv},
  };
  for (const auto& f : files) {
    RefTally tally;
    RunReferenceFile(f.file, f.operation, f.op, tally);
    EXPECT_GT(tally.run, 0) << f.file;
    RecordProperty(f.operation, tally.run);
    std::cout << "[ reference ] " << f.file << ": " << tally.run << " cases, " << tally.failed << " failed\n";
  }
}

}  // namespace
