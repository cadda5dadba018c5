// Number texts read and written exactly: short decimals by one division, 18 digits by wide integers.
#include "foundation/LibConv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

#include "foundation/LibStr.h"
#include "foundation/LibUInt128.h"

static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the 80-bit extended type");

namespace {

// The "C" locale for strtold_l: the process locale (which the GUI sets from the
// environment) must never change how a number text reads.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

using libconv::IsDigit;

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

namespace {

using libconv::kPow10Float;

// 5^k for k = 0 to 27, the powers below 2^63.
constexpr std::array<uint64_t, 28> kPow5 = [] {
  std::array<uint64_t, 28> t{};
  t[0] = 1;
  for (size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] * 5;
  return t;
}();

}  // namespace

long double DecimalToFloat(bool negative, uint128 n, int decimals) {
  if (n == 0) return negative ? -0.0L : 0.0L;
  const uint64_t high = static_cast<uint64_t>(n >> 64);
  if (high == 0) {
    // Both N and 10^d are exact 80-bit values, and one division of exact
    // values rounds correctly.
    const long double v =
        static_cast<long double>(static_cast<uint64_t>(n)) / kPow10Float[static_cast<size_t>(decimals)];
    return negative ? -v : v;
  }
  // The mantissa Q = floor(N x 2^k / 10^d) in [2^63, 2^64) and the rest
  // against one half, with 10^d = 5^d x 2^d: one 128-by-64-bit division.
  const uint64_t five = kPow5[static_cast<size_t>(decimals)];
  const int bitsN = 128 - __builtin_clzll(high);
  int k = 64 - bitsN + ((decimals * 217706) >> 16);  // floor(d log2 10)
  uint64_t q = 0;
  int half = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int j = k - decimals;
    // Floor(N x 2^j) divided by 5^d; for j < 0 the bits shifted out are the
    // low part of the rest.
    const uint128 x = j >= 0 ? n << j : n >> -j;
    const uint64_t xHigh = static_cast<uint64_t>(x >> 64);
    if (xHigh >= five) {  // the quotient reaches 2^64
      --k;
      continue;
    }
    uint64_t rest;
    const uint64_t quotient = DivRem128By64(xHigh, static_cast<uint64_t>(x), five, rest);
    if (!(quotient >> 63)) {
      ++k;
      continue;
    }
    q = quotient;
    if (j >= 0) {
      const uint64_t twice = rest * 2;  // rest < 5^d < 2^63
      half = twice < five ? -1 : (twice == five ? 0 : 1);
    } else {
      // The whole rest is Rest x 2^s + Low against (5^d - 1) / 2 x 2^s +
      // 2^(s-1), 5^d being odd: Rest decides unless it equals (5^d - 1) / 2.
      const int s = -j;
      const uint64_t h = five >> 1;
      if (rest != h) {
        half = rest < h ? -1 : 1;
      } else {
        const uint128 low = n & ((uint128{1} << s) - 1);
        const uint128 halfUnit = uint128{1} << (s - 1);
        half = low < halfUnit ? -1 : (low == halfUnit ? 0 : 1);
      }
    }
    break;
  }
  if (half > 0 || (half == 0 && (q & 1))) {
    if (++q == 0) {  // 2^64: one binary place more
      q = uint64_t{1} << 63;
      --k;
    }
  }
  // q x 2^-k with q's top bit set: the 80-bit layout directly (the values
  // here are far from the limits of the exponent).
  long double v = 0;
  const uint16_t signExp = static_cast<uint16_t>((negative ? 0x8000 : 0) | (16383 + 63 - k));
  std::memcpy(&v, &q, sizeof q);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &signExp, sizeof signExp);
  return v;
}

namespace {

// Every form of number text, and the refusals. Apart from IsFloatStr so that
// its buffers cost nothing on the short way.
[[gnu::noinline]] bool ReadAnyNumber(std::string_view s, long double& value) {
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
  const size_t mantissaEnd = i;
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
  // A plain decimal of at most 38 significant digits and 27 decimals (trailing
  // zeros of the decimals aside) is converted exactly here.
  if (numberEnd == mantissaEnd) {
    uint128 mantissa = 0;
    int significant = 0, decimals = 0, zeros = 0;  // zeros: decimals not yet taken
    bool fraction = false, fits = true;
    for (size_t k = mantissaStart; k < mantissaEnd && fits; ++k) {
      const char c = s[k];
      if (c == '.') {
        fraction = true;
      } else if (fraction && c == '0') {
        ++zeros;  // taken only when a non-zero decimal follows
      } else {
        for (; zeros > 0; --zeros) {
          mantissa *= 10;
          ++decimals;
          if (mantissa) ++significant;
        }
        mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
        if (mantissa) ++significant;
        if (fraction) ++decimals;
        fits = significant <= 38 && decimals <= 27;
      }
    }
    if (fits) {
      value = DecimalToFloat(negative, mantissa, decimals);
      return true;
    }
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

}  // namespace

bool IsFloatStr(std::string_view s, long double& value) {
  return libconv::ReadShortDecimal<false>(s.data(), s.data() + s.size(), value, nullptr) || ReadAnyNumber(s, value);
}

bool libconv::IsFloatStrOther(std::string_view s, long double& value, int32_t& written) {
  written = -1;
  return ReadAnyNumber(s, value);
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

long double StrToFloatLoose(std::string_view s) {
  long double v = 0;
  return IsFloatStr(NumericChars(s), v) ? v : 0;
}

std::string IntToText(int32_t value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

namespace {

// floor(m x 2^e2 x 10^p) into q and the rest compared with one half into half
// (-1 below, 0 exactly, 1 above), exactly, in 64 to 192-bit integers. False
// when the numbers do not fit: the caller takes the slow way then.
bool ScaledValue(uint64_t m, int e2, int p, uint64_t& q, int& half) {
  const auto& pow10 = kPow10U128;
  if (p >= 0) {
    if (p > 38 || e2 >= 0) return false;
    if (p <= 19 && e2 > -128) {
      // m x 10^p fits 128 bits: the common magnitudes, from 0.01 up.
      const uint128 product = static_cast<uint128>(m) * static_cast<uint64_t>(pow10[p]);
      const int s = -e2;
      const uint128 quotient = product >> s;
      if (quotient >> 64) return false;
      q = static_cast<uint64_t>(quotient);
      const uint128 rest = product & ((uint128{1} << s) - 1);
      const uint128 halfUnit = uint128{1} << (s - 1);
      half = rest < halfUnit ? -1 : (rest == halfUnit ? 0 : 1);
      return true;
    }
    // m x 10^p as three 64-bit limbs, then shifted right by s bits.
    const uint128 P = pow10[p];
    const uint128 lo = static_cast<uint128>(m) * static_cast<uint64_t>(P);
    const uint128 hi = static_cast<uint128>(m) * static_cast<uint64_t>(P >> 64);
    uint64_t limb[3];
    limb[0] = static_cast<uint64_t>(lo);
    const uint128 mid = (lo >> 64) + static_cast<uint64_t>(hi);
    limb[1] = static_cast<uint64_t>(mid);
    limb[2] = static_cast<uint64_t>((hi >> 64) + (mid >> 64));
    const int s = -e2;
    if (s >= 192) return false;
    // The quotient: the limbs shifted right by s bits; it must fit 64 bits.
    const int w = s / 64, b = s % 64;
    uint64_t shifted[3];
    for (int i = 0; i < 3; ++i) {
      const uint64_t low = i + w < 3 ? limb[i + w] : 0;
      const uint64_t high = i + w + 1 < 3 ? limb[i + w + 1] : 0;
      shifted[i] = b ? (low >> b) | (high << (64 - b)) : low;
    }
    if (shifted[1] || shifted[2]) return false;
    q = shifted[0];
    // The rest: its top bit is bit s - 1; the bits below it decide a tie.
    if (s == 0) {
      half = -1;
      return true;
    }
    const int top = s - 1;
    if (!((limb[top / 64] >> (top % 64)) & 1)) {
      half = -1;
      return true;
    }
    bool below = (limb[top / 64] & ((uint64_t{1} << (top % 64)) - 1)) != 0;
    for (int i = 0; i < top / 64 && !below; ++i) below = limb[i] != 0;
    half = below ? 1 : 0;
    return true;
  }
  const int k = -p;
  if (k > 38) return false;
  const uint128 D = pow10[k];
  uint128 num, den;
  if (e2 >= 0) {
    if (e2 > 63) return false;
    num = static_cast<uint128>(m) << e2;
    den = D;
  } else {
    if (-e2 > 63 || D >> (127 + e2) != 0) return false;
    num = m;
    den = D << -e2;
  }
  const uint128 quotient = num / den;
  if (quotient >> 64) return false;
  q = static_cast<uint64_t>(quotient);
  const uint128 twice = (num % den) * 2;  // den < 2^127
  half = twice < den ? -1 : (twice == den ? 0 : 1);
  return true;
}

// The 18 digits by the run time, for the magnitudes the integers above do not hold.
int SlowDigits18(long double value, char* digits, int& exponent) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
  const char* p = buf;
  int count = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (IsDigit(*p) && count < 18) digits[count++] = *p;
  int e = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, e);
  while (count > 1 && digits[count - 1] == '0') --count;
  exponent = e + 1;
  return count;
}

}  // namespace

int FloatDigits18(long double value, char* digits, int& exponent) {
  exponent = 0;
  if (value == 0 || !std::isfinite(value)) return 0;
  // The 80-bit layout: 64-bit mantissa with its leading bit, then sign and
  // 15-bit biased exponent.
  uint64_t m;
  uint16_t signExp;
  std::memcpy(&m, &value, sizeof m);
  std::memcpy(&signExp, reinterpret_cast<const char*>(&value) + 8, sizeof signExp);
  const int biased = signExp & 0x7FFF;
  const int e2 = (biased == 0 ? 1 : biased) - 16383 - 63;
  // The decimal exponent of the first digit, from the binary one: exact or
  // one too small, which the first try shows.
  const int bits = 64 - __builtin_clzll(m) + e2;  // value < 2^bits
  int e10 = ((bits - 1) * 78913) >> 18;           // floor((bits - 1) log10 2)
  uint64_t q = 0;
  int half = 0;
  constexpr uint64_t kLow = 100000000000000000ull;    // 10^17
  constexpr uint64_t kHigh = 1000000000000000000ull;  // 10^18
  bool fast = ScaledValue(m, e2, 17 - e10, q, half);
  if (fast && q >= kHigh) {
    ++e10;
    fast = ScaledValue(m, e2, 17 - e10, q, half);
  }
  if (!fast || q < kLow || q >= kHigh) return SlowDigits18(value, digits, exponent);
  // Round to nearest, a tie to the even digit, as the run time does.
  if (half > 0 || (half == 0 && (q & 1))) ++q;
  if (q == kHigh) {
    q = kLow;
    ++e10;
  }
  // Two halves of nine digits, written two digits at a time.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto writeNine = [](char* out, uint32_t v) {
    out[8] = static_cast<char>('0' + v % 10);
    v /= 10;
    for (int k = 3; k >= 0; --k) {
      std::memcpy(out + 2 * k, kPairs + 2 * (v % 100), 2);
      v /= 100;
    }
  };
  writeNine(digits, static_cast<uint32_t>(q / 1000000000));
  writeNine(digits + 9, static_cast<uint32_t>(q % 1000000000));
  int count = 18;
  while (count > 1 && digits[count - 1] == '0') --count;
  exponent = e10 + 1;
  return count;
}

size_t FloatToText18(long double value, char* out, size_t size) {
  auto put = [out, size](std::string_view text) {
    if (text.size() <= size) text.copy(out, text.size());
    return text.size();
  };
  if (std::isnan(value)) return put("NAN");
  if (std::isinf(value)) return put(value < 0 ? "-INF" : "INF");
  if (value == 0) return put("0");

  const size_t negative = std::signbit(value) ? 1 : 0;
  char digits[18];
  int e = 0;
  const int count = FloatDigits18(value, digits, e);
  // The magnitude is 0.digits x 10^e.
  const int decimals = count - e;
  char expBuf[8];
  std::to_chars_result er{expBuf, {}};
  size_t length;
  if (decimals > 0) {
    const size_t intDigits = e > 0 ? static_cast<size_t>(e) : 0;
    length = negative + (intDigits ? intDigits : 1) + 1 + (e < 0 ? static_cast<size_t>(-e) : 0) +
             (static_cast<size_t>(count) - intDigits);
  } else if (e <= 18) {
    length = negative + static_cast<size_t>(e);  // a whole number below 10^18 in full
  } else {
    er = std::to_chars(expBuf, expBuf + sizeof expBuf, e - 1);
    length = negative + 1 + (count > 1 ? static_cast<size_t>(count) : 0) + 1 + static_cast<size_t>(er.ptr - expBuf);
  }
  if (length > size) return length;

  char* p = out;
  if (negative) *p++ = '-';
  if (decimals > 0) {
    const int intDigits = e > 0 ? e : 0;
    if (intDigits) {
      p = std::copy(digits, digits + intDigits, p);
    } else {
      *p++ = '0';
    }
    *p++ = '.';
    if (e < 0) p = std::fill_n(p, -e, '0');
    p = std::copy(digits + intDigits, digits + count, p);
  } else if (e <= 18) {
    p = std::copy(digits, digits + count, p);
    p = std::fill_n(p, e - count, '0');
  } else {
    *p++ = digits[0];
    if (count > 1) {
      *p++ = '.';
      p = std::copy(digits + 1, digits + count, p);
    }
    *p++ = 'E';
    p = std::copy(expBuf, er.ptr, p);
  }
  return length;
}

std::string FloatToText18(long double value) {
  char buf[64];
  const size_t length = FloatToText18(value, buf, sizeof buf);
  if (length <= sizeof buf) return std::string(buf, length);
  std::string text(length, '\0');
  FloatToText18(value, text.data(), length);
  return text;
}
