#pragma once
// Conversions between numbers and code page 932 texts; "." is the decimal point,
// nothing groups digits and nothing depends on the C locale.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

std::string NumericChars(std::string_view s);
bool IsFloatStr(std::string_view s, long double& value);
// The same, and for a plain decimal " [+-]digits[.digits] " of at most 18
// digits its written decimals up to the last one that is not 0 in Written;
// -1 there for every other number text. Inline: a note's tokenizer reads
// every number of a note through it.
inline bool IsFloatStr(std::string_view s, long double& value, int32_t& written);
// Sign x Mantissa / 10^Decimals to the nearest 80-bit value (a tie to the even
// mantissa), as IsFloatStr reads the text of that number: for any 128-bit
// Mantissa and Decimals from 0 to 27. Zero keeps the sign.
long double DecimalToFloat(bool negative, unsigned __int128 mantissa, int decimals);
int32_t StrToIntLoose(std::string_view s);
// The floating-point twin of StrToIntLoose: the number characters of the text
// read as IsFloatStr reads them, 0 when they do not form a number.
long double StrToFloatLoose(std::string_view s);
std::string IntToText(int32_t value);
std::string FloatToText18(long double value);
// FloatToText18's text into Out when it fits Size characters; returns its
// length either way (a value below 1e-40 writes every zero after the point).
size_t FloatToText18(long double value, char* out, size_t size);
// The significant digits of FloatToText18: |value| at 18 significant digits,
// rounded to nearest, into digits (room for 18) without trailing zeros, and
// exponent such that the magnitude is 0.digits x 10^exponent. Returns the
// number of digits; 0 (and exponent 0) for zero and for values not finite.
int FloatDigits18(long double value, char* digits, int& exponent);

namespace libconv {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 10^k as 80-bit values, exact up to 10^27 (5^27 < 2^64).
inline constexpr std::array<long double, 28> kPow10Float = [] {
  std::array<long double, 28> t{};
  t[0] = 1;
  for (size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] * 10;
  return t;
}();

// The plain form " [+-]digits[.digits] " of at most 19 digits, the numbers a
// note holds: one pass, one exact division. False, Value unchanged, for every
// other text, which the general reading takes. With Written, the decimals up to
// the last one that is not 0 go there for a text of at most 18 digits, and -1
// for one of 19.
template <bool Written>
[[gnu::always_inline]] inline bool ReadShortDecimal(const char* p, const char* end, long double& value,
                                                    int32_t* written) {
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  uint64_t n = 0;  // wraps beyond 19 digits, which are refused below
  const char* q = p;
  while (q < end && IsDigit(*q)) n = n * 10 + static_cast<unsigned>(*q++ - '0');
  int digits = static_cast<int>(q - p), decimals = 0, shown = 0;
  if (q < end && *q == '.') {
    const char* f = ++q;
    const char* last = f;  // right after the last decimal that is not 0
    for (; q < end && IsDigit(*q); ++q) {
      if (Written && *q != '0') last = q + 1;
      n = n * 10 + static_cast<unsigned>(*q - '0');
    }
    decimals = static_cast<int>(q - f);
    shown = static_cast<int>(last - f);
    digits += decimals;
  }
  if (digits == 0 || digits > 19) return false;
  while (q < end && *q == ' ') ++q;
  if (q != end) return false;
  // N and 10^d are exact 80-bit values, and one division of exact values
  // rounds correctly (as DecimalToFloat does).
  // A whole number needs no division.
  const long double v = decimals == 0 ? static_cast<long double>(n)
                                      : static_cast<long double>(n) / kPow10Float[static_cast<size_t>(decimals)];
  value = negative ? -v : v;
  if (Written) *written = digits <= 18 ? shown : -1;
  return true;
}

// IsFloatStr with Written for the texts ReadShortDecimal refuses.
bool IsFloatStrOther(std::string_view s, long double& value, int32_t& written);

}  // namespace libconv

[[gnu::always_inline]] inline bool IsFloatStr(std::string_view s, long double& value, int32_t& written) {
  return libconv::ReadShortDecimal<true>(s.data(), s.data() + s.size(), value, &written) ||
         libconv::IsFloatStrOther(s, value, written);
}
