#include "LibConv.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "LibStr.h"

static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the 80-bit extended type");

namespace {

// The "C" locale for strtold_l: the process locale (which the GUI sets from the
// environment) must never change how a number text reads.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string NumericChars(std::string_view s) {
  std::string result;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (SjisIsLead(static_cast<unsigned char>(c))) {
      ++i;  // the trail byte goes with it; a lone lead byte at the end goes alone
      continue;
    }
    if (IsDigit(c) || c == '+' || c == '-' || c == '.') result.push_back(c);
  }
  if (result.empty()) result = "0";
  return result;
}

bool IsFloatStr(std::string_view s, long double& value) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  const size_t start = i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t mantissaStart = i;
  bool anyDigit = false;
  while (i < n && IsDigit(s[i])) ++i, anyDigit = true;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, anyDigit = true;
  }
  if (i == mantissaStart) return false;
  size_t numberEnd = i;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits are taken only while the exponent so far is below 500, so a huge
    // exponent leaves a digit over and the text is refused.
    int exponent = 0;
    bool expDigit = false;
    while (i < n && IsDigit(s[i]) && exponent < 500) exponent = exponent * 10 + (s[i++] - '0'), expDigit = true;
    if (expDigit) numberEnd = i;
  }
  while (i < n && s[i] == ' ') ++i;
  if (i != n) return false;

  // A mantissa of a lone point is zero; strtold would not read it.
  if (!anyDigit) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  // strtold_l needs a terminated text; an exponent letter without digits is
  // left out, as it means exponent 0.
  const std::string_view number = s.substr(start, numberEnd - start);
  char small[96];
  std::string large;
  const char* text;
  if (number.size() < sizeof small) {
    number.copy(small, number.size());
    small[number.size()] = '\0';
    text = small;
  } else {
    large.assign(number);
    text = large.c_str();
  }
  char* end = nullptr;
  const long double v = strtold_l(text, &end, CLocale());
  if (end != text + number.size() || !std::isfinite(v)) return false;
  value = v;  // underflow to zero or a subnormal value is no error
  return true;
}

int32_t StrToIntLoose(std::string_view s) {
  long double v = 0;
  if (!IsFloatStr(NumericChars(s), v)) return 0;
  // Outside the 64-bit range the truncation has no value: give 0.
  constexpr long double kLimit = 9223372036854775808.0L;  // 2^63
  if (!(v > -kLimit && v < kLimit)) return 0;
  const int64_t whole = static_cast<int64_t>(v);  // truncates toward zero
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

std::string IntToText(int32_t value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string FloatToText18(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  // Scientific form with 18 significant digits: d.ddddddddddddddddde[+-]x.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 17);
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[18];
  int count = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (IsDigit(*p) && count < 18) digits[count++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;
  // The magnitude is 0.digits x 10^e.
  const int e = exponent + 1;
  const int decimals = count - e;

  std::string result;
  if (decimals > 0) {
    const int intDigits = e > 0 ? e : 0;
    result.reserve(static_cast<size_t>(negative + (intDigits ? intDigits : 1) + 1 + decimals));
    if (negative) result.push_back('-');
    if (intDigits)
      result.append(digits, intDigits);
    else
      result.push_back('0');
    result.push_back('.');
    if (e < 0) result.append(static_cast<size_t>(-e), '0');
    result.append(digits + intDigits, count - intDigits);
  } else if (e <= 18) {
    // A whole number below 10^18 in full.
    result.reserve(static_cast<size_t>(negative + e));
    if (negative) result.push_back('-');
    result.append(digits, count);
    result.append(static_cast<size_t>(e - count), '0');
  } else {
    if (negative) result.push_back('-');
    result.push_back(digits[0]);
    if (count > 1) {
      result.push_back('.');
      result.append(digits + 1, count - 1);
    }
    result.push_back('E');
    char expBuf[8];
    auto er = std::to_chars(expBuf, expBuf + sizeof expBuf, e - 1);
    result.append(expBuf, er.ptr);
  }
  return result;
}
