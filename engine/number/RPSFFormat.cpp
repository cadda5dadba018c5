// Value texts written from a value's 18 significant digits: the general form and the "0"/"#"/","/"." pattern forms.
#include "engine/number/RPSFFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "foundation/LibConv.h"
#include "engine/number/LibRPMath.h"

namespace {

// A value's decimal digits: magnitude 0.D[0..Count) x 10^Exp, no trailing
// zeros; Count 0 is zero.
struct TDecimal {
  bool Negative = false;
  int Count = 0;
  int Exp = 0;
  char D[20];
};

// The digits of Value at 18 significant digits, rounded to nearest: the same
// digits its 18-digit text shows.
TDecimal Digits18(long double value) {
  TDecimal d;
  d.Negative = std::signbit(value);
  d.Count = FloatDigits18(value, d.D, d.Exp);
  return d;
}

// Keeps the first Keep significant digits, rounding half away from zero.
void RoundTo(TDecimal& d, int keep) {
  if (d.Count <= keep) return;
  if (keep < 0) {
    d.Count = 0;
    d.Exp = 0;
    return;
  }
  bool up = d.D[keep] >= '5';
  d.Count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.D[i] == '9') --i;
    if (i < 0) {
      // 9.99.. carries into a new leading digit (or a lone dropped digit
      // rounds up to one unit of the kept place).
      d.D[0] = '1';
      d.Count = 1;
      ++d.Exp;
    } else {
      ++d.D[i];
      d.Count = i + 1;
    }
  }
  while (d.Count > 0 && d.D[d.Count - 1] == '0') --d.Count;
  if (d.Count == 0) d.Exp = 0;
}

// Writes Text at Out; returns the end.
char* Put(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

char* PutNonFinite(char* out, long double value) {
  if (std::isnan(value)) return Put(out, "NAN");
  return Put(out, value < 0 ? "-INF" : "INF");
}

// General notation of digits already cut to 15.
char* PutGeneral(const TDecimal& d, char* out) {
  if (d.Count == 0) return Put(out, "0");
  if (d.Negative) *out++ = '-';
  int x = d.Exp - 1;  // exponent of the first digit
  if (x >= -4 && x < 15) {
    if (d.Exp <= 0) {
      out = Put(out, "0.");
      out = std::fill_n(out, -d.Exp, '0');
      out = std::copy(d.D, d.D + d.Count, out);
    } else if (d.Count <= d.Exp) {
      out = std::copy(d.D, d.D + d.Count, out);
      out = std::fill_n(out, d.Exp - d.Count, '0');
    } else {
      out = std::copy(d.D, d.D + d.Exp, out);
      *out++ = '.';
      out = std::copy(d.D + d.Exp, d.D + d.Count, out);
    }
  } else {
    *out++ = d.D[0];
    if (d.Count > 1) {
      *out++ = '.';
      out = std::copy(d.D + 1, d.D + d.Count, out);
    }
    *out++ = 'E';
    out = std::to_chars(out, out + 8, x).ptr;
  }
  return out;
}

// Bytes a pattern may write after its text: its digits go out in pieces of
// this fixed size.
constexpr int kSlack = 24;

// Pattern notation of digits already cut to 18 decimals, below 1e18: the
// magnitude 0.Digits[0, Count) x 10^Exp (Digits has room for 20).
char* PutPattern(bool negative, int count, int exp, const char* digits, bool grouping, int minDecimals, char* out) {
  // The digits followed by zeros, enough for any piece read from them.
  char d[64];
  std::memcpy(d, digits, 20);
  std::memset(d + count, '0', 40);
  if (negative && count > 0) *out++ = '-';
  // Integer part: the digits above the point, at least "0".
  if (exp <= 0 || count == 0) {
    *out++ = '0';
  } else if (!grouping) {
    std::memcpy(out, d, kSlack);
    out += exp;
  } else {
    for (int i = 0; i < exp; ++i) {
      if (i > 0 && (exp - i) % 3 == 0) *out++ = ',';
      *out++ = d[i];
    }
  }
  // Decimals: leading zeros below the point, the remaining digits, then the
  // zero fill up to MinDecimals.
  int decimals = count - exp;
  if (count == 0 || decimals < 0) decimals = 0;
  const int shown = decimals > minDecimals ? decimals : minDecimals;
  if (shown > 0) {
    *out++ = '.';
    if (decimals > 0 && exp < 0) {
      std::memset(out, '0', kSlack);
      std::memcpy(out - exp, d, kSlack);
    } else {
      std::memcpy(out, d + (decimals > 0 ? exp : count), kSlack);
    }
    out += shown;
  }
  return out;
}

char* PutPattern(const TDecimal& d, bool grouping, int minDecimals, char* out) {
  return PutPattern(d.Negative, d.Count, d.Exp, d.D, grouping, minDecimals, out);
}

}  // namespace

namespace {

char* PutGeneralText(long double value, char* out) {
  if (!std::isfinite(value)) return PutNonFinite(out, value);
  TDecimal d = Digits18(value);
  RoundTo(d, 15);
  return PutGeneral(d, out);
}

char* PutPatternText(long double value, bool grouping, int minDecimals, char* out) {
  if (!std::isfinite(value)) return PutNonFinite(out, value);
  TDecimal d = Digits18(value);
  RoundTo(d, d.Exp + RP_MAX_DECIMALS);
  if (d.Exp > 18) return PutGeneralText(value, out);
  return PutPattern(d, grouping, RPClampDecimals(minDecimals), out);
}

char* PutGeneralPatternText(long double value, bool grouping, int minDecimals, char* out) {
  if (!std::isfinite(value)) return PutNonFinite(out, value);
  TDecimal d = Digits18(value);
  RoundTo(d, 15);
  int x = d.Exp - 1;
  if (d.Count == 0 || (x >= -4 && x < 15)) {
    // At most 15 + 3 decimals: the pattern keeps every digit.
    return PutPattern(d, grouping, RPClampDecimals(minDecimals), out);
  }
  return PutGeneral(d, out);
}

// Room for the longest text of the three writers ("-", 18 integer digits
// with 5 commas, "." and 18 decimals) and what a pattern writes after it.
constexpr size_t MaxNumberText = 48 + 2 * kSlack;
static_assert(RP_VALUE_TEXT_SIZE >= MaxNumberText, "a value text's room holds any number text");

}  // namespace

std::string RPGeneralText(long double value) {
  char buf[MaxNumberText];
  return std::string(buf, PutGeneralText(value, buf));
}

std::string RPPatternText(long double value, bool grouping, int minDecimals) {
  char buf[MaxNumberText];
  return std::string(buf, PutPatternText(value, grouping, minDecimals, buf));
}

bool RPPatternDigits(long double value, TRPPatternDigits& out) {
  if (!std::isfinite(value)) return false;
  TDecimal d = Digits18(value);
  RoundTo(d, d.Exp + RP_MAX_DECIMALS);
  if (d.Exp > 18) return false;
  out.Negative = d.Negative && d.Count > 0;
  out.Count = static_cast<int8_t>(d.Count);
  out.Exp = static_cast<int8_t>(d.Count > 0 ? d.Exp : 0);
  std::copy(d.D, d.D + d.Count, out.Digits);
  out.Coef = DecDigitsValue(d.D, d.Count);
  return true;
}

std::string RPGeneralPatternText(long double value, bool grouping, int minDecimals) {
  char buf[MaxNumberText];
  return std::string(buf, PutGeneralPatternText(value, grouping, minDecimals, buf));
}

namespace {

// Pads the number text Out[0, End) to the form's fixed width; returns the length.
size_t PadToWidth(const TRPTextForm& form, char* out, char* end) {
  const auto length = static_cast<int32_t>(end - out);
  if (form.Fixed) {
    const int32_t width = form.FixedWidth < RP_MAX_FIXED_WIDTH ? form.FixedWidth : RP_MAX_FIXED_WIDTH;
    if (length < width) {
      const auto pad = static_cast<size_t>(width - length);
      if (form.Right) {
        std::copy_backward(out, end, end + pad);
        std::fill_n(out, pad, ' ');
      } else {
        std::fill_n(end, pad, ' ');
      }
      return static_cast<size_t>(width);
    }
  }
  return static_cast<size_t>(length);
}

}  // namespace

size_t RPFormatValueText(const TRPTextForm& form, long double value, char* out) {
  const int minDecimals = form.ZeroFill ? form.MinDecimals : 0;
  char* end;
  if (form.Exponent) {
    if (form.ZeroFill || form.Grouping)
      end = PutGeneralPatternText(value, form.Grouping, minDecimals, out);
    else
      end = PutGeneralText(value, out);
  } else {
    end = PutPatternText(value, form.Grouping, minDecimals, out);
  }
  return PadToWidth(form, out, end);
}

size_t RPFormatPatternDigits(const TRPTextForm& form, const TRPPatternDigits& digits, char* out) {
  // The pattern digits are the digits PutPatternText writes.
  const int minDecimals = form.ZeroFill ? form.MinDecimals : 0;
  return PadToWidth(form, out,
                    PutPattern(digits.Negative, digits.Count, digits.Exp, digits.Digits, form.Grouping,
                               RPClampDecimals(minDecimals), out));
}
