// RoundValue: the value's 18-digit text rounded at a decimal position in each rounding mode and read back.
#include "engine/number/LibRound.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/LibConv.h"

static_assert(std::numeric_limits<long double>::digits == 64, "80-bit extended long double expected");

namespace {

// 10^0 to 10^27, all exact.
constexpr std::array<long double, 28> kPow10 = [] {
  std::array<long double, 28> t{};
  t[0] = 1.0L;
  for (size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] * 10.0L;
  return t;
}();

// 10^n for n >= 0. Small powers exact up to 10^27; larger ones through the
// decimal reader, which rounds them correctly.
long double PowerOfTen(int n) {
  if (n <= 27) return kPow10[static_cast<size_t>(n)];
  char text[16] = "1e";
  const char* end = std::to_chars(text + 2, text + sizeof text, n).ptr;
  long double p;
  if (!IsFloatStr(std::string_view(text, static_cast<size_t>(end - text)), p) || !std::isfinite(p))
    throw ERoundOverflow();
  return p;
}

// FloatToText18's text of a value, without allocating unless it is long
// (values below about 1e-40 write every zero after the point).
class TText18 {
 public:
  explicit TText18(long double value) {
    const size_t length = FloatToText18(value, small_, sizeof small_);
    if (length <= sizeof small_) {
      text_ = std::string_view(small_, length);
    } else {
      large_ = FloatToText18(value);
      text_ = large_;
    }
  }
  TText18(const TText18&) = delete;
  TText18& operator=(const TText18&) = delete;
  std::string_view Text() const { return text_; }

 private:
  char small_[64];
  std::string large_;
  std::string_view text_;
};

long double ReadBack(std::string_view text) {
  long double v;
  if (!IsFloatStr(text, v))  // only the 18-digit text of the largest values can overflow
    throw ERoundOverflow();
  return v;
}

long double Checked(long double v) {
  if (!std::isfinite(v)) throw ERoundOverflow();
  return v;
}

bool HasExponent(std::string_view t) { return t.find('E') != std::string_view::npos; }

// 1-based position of ".", 0 when there is none.
size_t PointPos(std::string_view t) {
  size_t i = t.find('.');
  return i == std::string_view::npos ? 0 : i + 1;
}

size_t Decimals(std::string_view t, size_t p) { return t.size() - p; }

// The first n characters of t (the whole text when it is shorter), read back.
long double ReadPrefix(std::string_view t, size_t n) { return ReadBack(t.substr(0, n)); }

long double RoundFraction(int digits, int16_t mode, long double value) {
  const TText18 text(value);
  const std::string_view t = text.Text();
  if (HasExponent(t)) return value;
  const size_t p = PointPos(t);
  if (p == 0) return value;
  const size_t keep = static_cast<size_t>(digits) + p;

  if (mode == ROUND_DOWN) return ReadPrefix(t, keep);  // also re-reads a value that has few decimals
  if (Decimals(t, p) <= static_cast<size_t>(digits)) return value;

  if (mode == ROUND_HALF_UP) {
    const long double half = 5.0L / PowerOfTen(digits + 1);
    const TText18 t2(value >= 0 ? value + half : value - half);
    // The cut keeps p from the unrounded text: a carry into a new integer
    // digit drops one decimal, which is always a zero there.
    return ReadPrefix(t2.Text(), keep);
  }
  const long double g = ReadPrefix(t, keep);
  const long double unit = 1.0L / PowerOfTen(digits);
  return value >= 0 ? g + unit : g - unit;
}

long double RoundWhole(int digits, int16_t mode, long double value) {
  const long double f = PowerOfTen(-digits);
  const TText18 text(value / f);
  const std::string_view t = text.Text();
  if (HasExponent(t)) return Checked(ReadBack(t) * f);
  long double g = ReadBack(t);
  // Without an exponent the text is below 10^18, so the truncation fits 64 bits.
  int64_t whole;
  if (mode == ROUND_HALF_UP) {
    if (PointPos(t) != 0) g += value >= 0 ? 0.5L : -0.5L;
    whole = static_cast<int64_t>(g);
  } else if (mode == ROUND_DOWN) {
    whole = static_cast<int64_t>(g);
  } else {
    whole = static_cast<int64_t>(g);
    const long double frac = g - static_cast<long double>(whole);
    if (frac > 0)
      ++whole;
    else if (frac < 0)
      --whole;
  }
  return Checked(static_cast<long double>(whole) * f);
}

}  // namespace

long double RoundNonZeroValue(int16_t digits, int16_t mode, long double value) {
  if (!std::isfinite(value)) return value;
  return digits > 0 ? RoundFraction(digits, mode, value) : RoundWhole(digits, mode, value);
}
