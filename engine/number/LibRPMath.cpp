// Exact decimal + - * / on digit texts, worked in base-10^9 limbs of 10^-27 units and written back as 20-decimal texts.
#include "engine/number/LibRPMath.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "foundation/LibConv.h"
#include "foundation/LibUInt128.h"

namespace {

constexpr int kFracPos = DEC_FRAC_DIGITS;  // byte of the units digit

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsZero(const DecDigits& a) {
  return std::all_of(a.begin(), a.end(), [](uint8_t d) { return d == 0; });
}

// ---- Text operations on limbs
//
// The text operations read their operands straight into base-10^9 limbs in
// units of 10^-27 (a whole number of 68 digits at most: 41 integer digits, 20
// decimals and 7 guard digits that stay zero), compute with whole limbs and
// write the output text. They give exactly what the digit buffers give:
// sums and differences modulo 10^41, products and quotients cut off after 20
// decimals and taken modulo 10^41, but in a few dozen limb steps instead of
// thousands of digit steps.

constexpr uint32_t kBase = 1000000000;
constexpr int kBaseDigits = 9;
constexpr int kScaleLimbs = 3;                // 10^27 = the unit of the limbs
constexpr uint32_t kGuard = 10000000;         // 10^7: digits below the 20th decimal
constexpr int kValueLimbs = 8;                // 10^68 = 10^(41 + 27)
constexpr uint32_t kTopLimbModulus = 100000;  // 10^(68 - 7 * 9)
constexpr int kCapacity = 2 * kValueLimbs + kScaleLimbs + 2;

struct Limbs {
  uint32_t d[kCapacity];
  int n = 0;  // limbs in use, the top one non-zero; 0 is zero

  void Trim() {
    while (n > 0 && d[n - 1] == 0) --n;
  }
  // Modulo 10^68: the integer part wraps modulo 10^41 as in the buffers.
  void Wrap() {
    if (n > kValueLimbs) {
      n = kValueLimbs;
      d[kValueLimbs - 1] %= kTopLimbModulus;
    } else if (n == kValueLimbs) {
      d[kValueLimbs - 1] %= kTopLimbModulus;
    }
    Trim();
  }
  // Cuts off everything below the 20th decimal.
  void CutGuard() {
    if (n > 0) d[0] -= d[0] % kGuard;
    Trim();
  }
};

// Limbs of a whole number written as Len decimal digits.
Limbs DigitStringToLimbs(const char* digits, int len) {
  Limbs v;
  v.n = 0;
  for (int end = len; end > 0; end -= kBaseDigits) {
    int from = end > kBaseDigits ? end - kBaseDigits : 0;
    uint32_t limb = 0;
    for (int k = from; k < end; ++k) limb = limb * 10 + static_cast<uint32_t>(digits[k] - '0');
    v.d[v.n++] = limb;
  }
  v.Trim();
  return v;
}

// The magnitude of a text as StrToDigits reads it after RemoveMinus: every "-"
// is ignored, the integer digits keep their last 41, the decimals their first
// 20, and reading ends at the first other character.
Limbs ReadLimbs(std::string_view text) {
  char digits[DEC_DIGITS + 7];  // 41 integer digits, 20 decimals, 7 zeros
  size_t i = 0;
  auto skipMinus = [&] {
    while (i < text.size() && text[i] == '-') ++i;
  };
  // Integer digits: count them first so that only the last 41 are kept.
  size_t start = i;
  int intCount = 0;
  for (skipMinus(); i < text.size() && IsDigit(text[i]); skipMinus()) ++i, ++intCount;
  int skip = intCount > DEC_INT_DIGITS ? intCount - DEC_INT_DIGITS : 0;
  int len = 0;
  for (size_t k = start; k < i; ++k) {
    if (text[k] == '-') continue;
    if (skip > 0)
      --skip;
    else
      digits[len++] = text[k];
  }
  const int intLen = len;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (skipMinus(); i < text.size() && IsDigit(text[i]); skipMinus()) {
      if (len < intLen + DEC_FRAC_DIGITS) digits[len++] = text[i];
      ++i;
    }
  }
  while (len < intLen + DEC_FRAC_DIGITS + 7) digits[len++] = '0';
  return DigitStringToLimbs(digits, len);
}

// The operand that the digits denote, as ReadLimbs reads its text: the whole
// number D x 10^z of 10^-27 units, D the digits and z = Exp - Count + 27.
Limbs OperandLimbs(const TDecOperand& a) {
  Limbs v;
  v.n = 0;
  if (a.Count <= 0) return v;
  const int z = a.Exp - a.Count + kScaleLimbs * kBaseDigits;
  if (a.Count > 19 || z < 0 || a.Count + z > DEC_DIGITS + 7)
    throw std::invalid_argument("decimal operand out of range");
  uint64_t d = 0;
  for (int k = 0; k < a.Count; ++k) d = d * 10 + static_cast<uint64_t>(a.Digits[k] - '0');
  // The whole limbs of z are zeros; D in limbs, times 10^(z mod 9), above them.
  static constexpr uint64_t kPow10[kBaseDigits] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  const uint64_t scale = kPow10[z % kBaseDigits];
  const uint64_t parts[3] = {d % kBase, d / kBase % kBase, d / kBase / kBase};
  for (int k = 0; k < z / kBaseDigits; ++k) v.d[v.n++] = 0;
  uint64_t carry = 0;
  for (uint64_t part : parts) {
    const uint64_t t = part * scale + carry;
    v.d[v.n++] = static_cast<uint32_t>(t % kBase);
    carry = t / kBase;
  }
  v.d[v.n++] = static_cast<uint32_t>(carry);
  v.Trim();
  return v;
}

// The output text of a magnitude below 10^68: integer digits without leading
// zeros (at least one), ".", exactly 20 decimals.
// Writes the output text into Buf (room for DEC_TEXT_SIZE characters) and
// returns its length.
int WriteLimbs(const Limbs& v, bool minus, char* buf) {
  int len = 0;
  if (minus) buf[len++] = '-';
  auto putLimb = [&](uint32_t limb, int width) {
    for (int k = width - 1; k >= 0; --k) {
      buf[len + k] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
    len += width;
  };
  if (v.n <= kScaleLimbs) {
    buf[len++] = '0';
  } else {
    uint32_t top = v.d[v.n - 1];
    int width = 1;
    for (uint32_t t = top; t >= 10; t /= 10) ++width;
    putLimb(top, width);
    for (int k = v.n - 2; k >= kScaleLimbs; --k) putLimb(v.d[k], kBaseDigits);
  }
  buf[len++] = '.';
  for (int k = kScaleLimbs - 1; k >= 0; --k) putLimb(k < v.n ? v.d[k] : 0, kBaseDigits);
  len -= kScaleLimbs * kBaseDigits - DEC_FRAC_DIGITS;  // the 7 guard digits
  return len;
}

std::string LimbsToStr(const Limbs& v, bool minus = false) {
  char buf[DEC_TEXT_SIZE];
  return std::string(buf, static_cast<size_t>(WriteLimbs(v, minus, buf)));
}

bool LimbsGreaterEqual(const Limbs& a, const Limbs& b) {
  if (a.n != b.n) return a.n > b.n;
  for (int k = a.n - 1; k >= 0; --k)
    if (a.d[k] != b.d[k]) return a.d[k] > b.d[k];
  return true;
}

Limbs LimbsAdd(const Limbs& a, const Limbs& b) {
  Limbs c;
  int n = a.n > b.n ? a.n : b.n;
  uint32_t carry = 0;
  for (int k = 0; k < n; ++k) {
    uint32_t s = (k < a.n ? a.d[k] : 0) + (k < b.n ? b.d[k] : 0) + carry;
    carry = s >= kBase;
    c.d[k] = carry ? s - kBase : s;
  }
  c.n = n;
  if (carry) c.d[c.n++] = carry;
  c.Wrap();
  return c;
}

// A - B for A >= B.
Limbs LimbsSub(const Limbs& a, const Limbs& b) {
  Limbs c;
  int64_t borrow = 0;
  for (int k = 0; k < a.n; ++k) {
    int64_t s = static_cast<int64_t>(a.d[k]) - (k < b.n ? b.d[k] : 0) - borrow;
    borrow = s < 0;
    c.d[k] = static_cast<uint32_t>(s + (borrow ? kBase : 0));
  }
  c.n = a.n;
  c.Trim();
  return c;
}

// A x B cut off after 20 decimals, modulo 10^41.
Limbs LimbsMul(const Limbs& a, const Limbs& b) {
  Limbs c;
  if (a.n == 0 || b.n == 0) {
    c.n = 0;
    return c;
  }
  uint32_t p[2 * kValueLimbs + 1] = {};
  for (int i = 0; i < a.n; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < b.n; ++j) {
      uint64_t t = p[i + j] + static_cast<uint64_t>(a.d[i]) * b.d[j] + carry;
      p[i + j] = static_cast<uint32_t>(t % kBase);
      carry = t / kBase;
    }
    p[i + b.n] = static_cast<uint32_t>(carry);
  }
  // The product is in units of 10^-54: drop three limbs to get back to 10^-27.
  int n = a.n + b.n;
  c.n = 0;
  for (int k = kScaleLimbs; k < n; ++k) c.d[c.n++] = p[k];
  c.Trim();
  c.CutGuard();
  c.Wrap();
  return c;
}

// floor(U / V) for V of one limb; U is consumed.
void ShortDivide(const uint32_t* u, int un, uint32_t v, uint32_t* q) {
  uint64_t rem = 0;
  for (int k = un - 1; k >= 0; --k) {
    uint64_t cur = rem * kBase + u[k];
    q[k] = static_cast<uint32_t>(cur / v);
    rem = cur % v;
  }
}

// A / B cut off after 20 decimals, modulo 10^41: floor(A x 10^27 / B) in units
// of 10^-27 by long division (Knuth's algorithm D in base 10^9), then cut.
Limbs LimbsDiv(const Limbs& a, const Limbs& b) {
  if (b.n == 0) throw EDecZeroDivide();
  Limbs q;
  q.n = 0;
  if (a.n == 0) return q;
  // Dividend A x 10^27.
  uint32_t u[kCapacity + 1] = {};
  const int un = a.n + kScaleLimbs;
  for (int k = 0; k < a.n; ++k) u[k + kScaleLimbs] = a.d[k];
  const int n = b.n;
  if (n > un) {
    return q;  // the divisor exceeds the scaled dividend: quotient 0
  }
  const int m = un - n;
  q.n = m + 1;
  if (n == 1) {
    ShortDivide(u, un, b.d[0], q.d);
  } else {
    // Normalise so that the divisor's top limb is at least half the base.
    const uint32_t norm = kBase / (b.d[n - 1] + 1);
    uint32_t v[kCapacity];
    uint64_t carry = 0;
    for (int k = 0; k < n; ++k) {
      uint64_t t = static_cast<uint64_t>(b.d[k]) * norm + carry;
      v[k] = static_cast<uint32_t>(t % kBase);
      carry = t / kBase;
    }
    carry = 0;
    for (int k = 0; k < un; ++k) {
      uint64_t t = static_cast<uint64_t>(u[k]) * norm + carry;
      u[k] = static_cast<uint32_t>(t % kBase);
      carry = t / kBase;
    }
    u[un] = static_cast<uint32_t>(carry);
    for (int j = m; j >= 0; --j) {
      uint64_t num = static_cast<uint64_t>(u[j + n]) * kBase + u[j + n - 1];
      uint64_t qhat = num / v[n - 1];
      uint64_t rhat = num % v[n - 1];
      while (qhat >= kBase || qhat * v[n - 2] > rhat * kBase + u[j + n - 2]) {
        --qhat;
        rhat += v[n - 1];
        if (rhat >= kBase) break;
      }
      // u[j..j+n] -= qhat x v
      int64_t borrow = 0;
      uint64_t mulCarry = 0;
      for (int k = 0; k < n; ++k) {
        uint64_t p = qhat * v[k] + mulCarry;
        mulCarry = p / kBase;
        int64_t t = static_cast<int64_t>(u[j + k]) - static_cast<int64_t>(p % kBase) - borrow;
        borrow = t < 0;
        u[j + k] = static_cast<uint32_t>(t + (borrow ? kBase : 0));
      }
      int64_t top = static_cast<int64_t>(u[j + n]) - static_cast<int64_t>(mulCarry) - borrow;
      if (top < 0) {
        // qhat was one too large: add the divisor back.
        --qhat;
        uint32_t addCarry = 0;
        for (int k = 0; k < n; ++k) {
          uint32_t s = u[j + k] + v[k] + addCarry;
          addCarry = s >= kBase;
          u[j + k] = addCarry ? s - kBase : s;
        }
        top += addCarry;  // 0: the carry cancels the borrow
      }
      u[j + n] = static_cast<uint32_t>(top);
      q.d[j] = static_cast<uint32_t>(qhat);
    }
  }
  q.Trim();
  q.CutGuard();
  q.Wrap();
  return q;
}

// A result: its magnitude and whether its text starts with "-".
struct Signed {
  Limbs v;
  bool minus;
};

// |x| - |y| with the sign that the larger magnitude decides; Negate flips it.
Signed SignedDifference(const Limbs& x, const Limbs& y, bool negate) {
  if (LimbsGreaterEqual(x, y)) return {LimbsSub(x, y), negate};
  return {LimbsSub(y, x), !negate};
}

struct Operands {
  bool aNonNeg, bNonNeg;
  Limbs a, b;
};

// The four operations by the sign table on read operands.
Signed Calculate(int op, const Operands& o) {
  switch (op) {
    case 0:
      if (o.aNonNeg && o.bNonNeg) return {LimbsAdd(o.a, o.b), false};
      if (o.aNonNeg) return SignedDifference(o.a, o.b, false);  // A - |B|
      if (o.bNonNeg) return SignedDifference(o.b, o.a, false);  // B - |A|
      return {LimbsAdd(o.a, o.b), true};
    case 1:
      if (o.aNonNeg && o.bNonNeg) return SignedDifference(o.a, o.b, false);
      if (o.aNonNeg) return {LimbsAdd(o.a, o.b), false};
      if (o.bNonNeg) return {LimbsAdd(o.a, o.b), true};
      return SignedDifference(o.a, o.b, true);
    case 2:
      return {LimbsMul(o.a, o.b), o.aNonNeg != o.bNonNeg};
    default:
      return {LimbsDiv(o.a, o.b), o.aNonNeg != o.bNonNeg};
  }
}

std::string CalculateText(int op, const Operands& o) {
  Signed r = Calculate(op, o);
  return LimbsToStr(r.v, r.minus);
}

Operands ReadOperands(std::string_view a, std::string_view b) {
  return {IsNotNegativeText(a), IsNotNegativeText(b), ReadLimbs(a), ReadLimbs(b)};
}

Operands DigitOperands(const TDecOperand& a, const TDecOperand& b) {
  return {!(a.Negative && a.Count > 0), !(b.Negative && b.Count > 0), OperandLimbs(a), OperandLimbs(b)};
}

}  // namespace

void StrToDigits(std::string_view text, DecDigits& digits) {
  digits.fill(0);
  size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // Each integer digit pushes the integer part up; the top digit falls out.
    for (int k = DEC_DIGITS - 1; k > kFracPos; --k) digits[k] = digits[k - 1];
    digits[kFracPos] = static_cast<uint8_t>(text[i] - '0');
  }
  if (i < text.size() && text[i] == '.') {
    int k = kFracPos - 1;
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      if (k >= 0) digits[k--] = static_cast<uint8_t>(text[i] - '0');
    }
  }
}

std::string DigitsToStr(const DecDigits& digits) {
  int top = DEC_DIGITS - 1;
  while (top > kFracPos && digits[top] == 0) --top;
  std::string s;
  s.reserve(top + 2);
  for (int k = top; k >= kFracPos; --k) s += static_cast<char>('0' + digits[k]);
  s += '.';
  for (int k = kFracPos - 1; k >= 0; --k) s += static_cast<char>('0' + digits[k]);
  return s;
}

bool DigitsGreaterEqual(const DecDigits& a, const DecDigits& b) {
  for (int k = DEC_DIGITS - 1; k >= 0; --k)
    if (a[k] != b[k]) return a[k] > b[k];
  return true;
}

void DigitsAdd(const DecDigits& a, const DecDigits& b, DecDigits& c) {
  DecDigits r;
  int carry = 0;
  for (int k = 0; k < DEC_DIGITS; ++k) {
    int s = a[k] + b[k] + carry;
    r[k] = static_cast<uint8_t>(s % 10);
    carry = s / 10;
  }
  c = r;
}

void DigitsSub(const DecDigits& a, const DecDigits& b, DecDigits& c) {
  DecDigits r;
  int borrow = 0;
  for (int k = 0; k < DEC_DIGITS; ++k) {
    int s = a[k] - borrow - b[k];
    borrow = s < 0;
    r[k] = static_cast<uint8_t>(s + 10 * borrow);
  }
  c = r;
}

void DigitsMul(const DecDigits& a, const DecDigits& b, DecDigits& c) {
  // W byte k has weight 10^(k-40); A byte i times B byte j lands in W byte i+j.
  constexpr int kWork = 2 * DEC_DIGITS - 41;  // 81
  std::array<uint8_t, kWork> w{};
  for (int i = 0; i < DEC_DIGITS; ++i) {
    if (a[i] == 0) continue;
    int carry = 0;
    int pos = i;
    for (int j = 0; j < DEC_DIGITS && pos < kWork; ++j, ++pos) {
      int s = a[i] * b[j] + w[pos] + carry;
      w[pos] = static_cast<uint8_t>(s % 10);
      carry = s / 10;
    }
    for (; carry != 0 && pos < kWork; ++pos) {
      int s = w[pos] + carry;
      w[pos] = static_cast<uint8_t>(s % 10);
      carry = s / 10;
    }
  }
  std::copy(w.begin() + kFracPos, w.end(), c.begin());
}

void DigitsDiv(const DecDigits& n, const DecDigits& divisor, DecDigits& quotient) {
  // A zero divisor would never end the digit loop below: refuse it.
  if (IsZero(divisor)) throw EDecZeroDivide();

  // Long division of N * 10^20 by D, both read as whole numbers of 10^-20
  // units; each quotient digit is one more unit of the output buffer. The
  // remainder stays below D * 10 and so needs one digit more than a buffer,
  // which keeps the division exact for every dividend of the format.
  constexpr int kRem = DEC_DIGITS + 1;
  std::array<uint8_t, kRem> r{};
  std::array<uint8_t, kRem> d{};
  std::copy(divisor.begin(), divisor.end(), d.begin());

  auto remGreaterEqual = [&] {
    for (int k = kRem - 1; k >= 0; --k)
      if (r[k] != d[k]) return r[k] > d[k];
    return true;
  };

  DecDigits q{};
  constexpr int kSteps = DEC_DIGITS + DEC_FRAC_DIGITS;  // dividend digits and 20 appended zeros
  for (int step = kSteps - 1; step >= 0; --step) {
    std::copy_backward(r.begin(), r.end() - 1, r.end());
    r[0] = step >= DEC_FRAC_DIGITS ? n[step - DEC_FRAC_DIGITS] : 0;
    uint8_t count = 0;
    while (remGreaterEqual()) {
      int borrow = 0;
      for (int k = 0; k < kRem; ++k) {
        int s = r[k] - borrow - d[k];
        borrow = s < 0;
        r[k] = static_cast<uint8_t>(s + 10 * borrow);
      }
      ++count;
    }
    // Quotient digits above 10^40 fall out, as in the other operations.
    if (step < DEC_DIGITS) q[step] = count;
  }
  quotient = q;
}

void ShiftDigits(const DecDigits& src, int places, DecDigits& dst) {
  DecDigits r{};
  places = std::max(places, 0);
  for (int m = DEC_DIGITS - 1; m >= places; --m) r[m] = src[m - places];
  dst = r;
}

bool IsNotNegativeText(std::string_view text) { return text.empty() || text.front() != '-'; }

std::string RemoveMinus(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '-') s += c;
  return s;
}

std::string DecAdd(std::string_view a, std::string_view b) { return CalculateText(0, ReadOperands(a, b)); }

std::string DecSub(std::string_view a, std::string_view b) { return CalculateText(1, ReadOperands(a, b)); }

std::string DecMul(std::string_view a, std::string_view b) { return CalculateText(2, ReadOperands(a, b)); }

std::string DecDiv(std::string_view a, std::string_view b) { return CalculateText(3, ReadOperands(a, b)); }

std::string_view DecCalc(int op, const TDecOperand& a, const TDecOperand& b, char (&buffer)[DEC_TEXT_SIZE]) {
  const Signed r = Calculate(op, DigitOperands(a, b));
  return std::string_view(buffer, static_cast<size_t>(WriteLimbs(r.v, r.minus, buffer)));
}

bool DecCalcValue(int op, const TDecOperand& a, const TDecOperand& b, long double& value) {
  const Signed r = Calculate(op, DigitOperands(a, b));
  const Limbs& v = r.v;
  auto limb = [&v](int k) -> uint64_t { return k < v.n ? v.d[k] : 0; };
  // The decimals: limb 2 holds the first nine, limb 1 the next nine, limb 0
  // the last two above its seven guard zeros. Only a result whose decimals
  // end within the first 18 is taken here (no wide division needed).
  if (limb(0) != 0) return false;
  uint64_t fraction;
  int decimals;
  if (limb(1) == 0) {
    fraction = limb(2);
    decimals = kBaseDigits;
  } else {
    fraction = limb(2) * kBase + limb(1);
    decimals = 2 * kBaseDigits;
  }
  while (decimals > 0 && fraction % 10 == 0) {
    fraction /= 10;
    --decimals;
  }
  if (fraction == 0) decimals = 0;
  // M = integer part x 10^decimals + fraction must stay below 2^64.
  unsigned __int128 m = 0;
  for (int k = v.n - 1; k >= kScaleLimbs; --k) {
    m = m * kBase + v.d[k];
    if (m >> 64) return false;
  }
  m = m * kPow10U64[decimals] + fraction;
  if (m >> 64) return false;
  value = DecimalToFloat(r.minus, m, decimals);
  return true;
}

namespace {

// The whole number that eight digit bytes write, the first in the lowest byte:
// pairs, then fours, then the eight in one.
inline uint32_t EightDigits(uint64_t chunk) {
  chunk -= 0x3030303030303030ull;
  chunk = chunk * 10 + (chunk >> 8);
  chunk = ((chunk & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
           ((chunk >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >>
          32;
  return static_cast<uint32_t>(chunk);
}

}  // namespace

// Eight at a time; the last few of eight or more are read as the last eight
// with the ones already taken turned into leading zeros. Nothing beyond Count
// is read.
uint64_t DecDigitsValue(const char* digits, int count) {
  uint64_t v = 0;
  if (count < 8) {
    for (int k = 0; k < count; ++k) v = v * 10 + static_cast<uint64_t>(digits[k] - '0');
    return v;
  }
  int k = 0;
  uint64_t chunk;
  for (; k + 8 <= count; k += 8) {
    std::memcpy(&chunk, digits + k, 8);
    v = v * 100000000 + EightDigits(chunk);
  }
  if (const int rest = count - k) {
    std::memcpy(&chunk, digits + count - 8, 8);
    const uint64_t taken = (uint64_t{1} << (8 * (8 - rest))) - 1;  // the low bytes
    chunk = (chunk & ~taken) | (0x3030303030303030ull & taken);
    v = v * kPow10U64[static_cast<size_t>(rest)] + EightDigits(chunk);
  }
  return v;
}

namespace {

bool ReadSmall(const TDecOperand& a, TDecSmallOperand& out) {
  if (a.Count < 0 || a.Count > 18) return false;
  return DecSmallOperand(a.Negative, a.CoefGiven ? a.Coef : DecDigitsValue(a.Digits, a.Count), a.Count, a.Exp, out);
}

// C x 10^N for N at most 36, in one 64-bit product where 10^N fits 64 bits.
inline uint128 ScaleUp(uint64_t c, int n) {
  return n < 20 ? uint128{c} * kPow10U64[static_cast<size_t>(n)] : uint128{c} * kPow10U128[static_cast<size_t>(n)];
}

// floor(Ca x 10^E / Cb) for Cb > 0, by long division nineteen digits at a
// time (each step one 128-by-64-bit division). False when the quotient
// reaches 10^38.
bool ScaledQuotient(uint64_t ca, int e, uint64_t cb, uint128& quotient) {
  uint128 q = ca / cb;
  uint64_t rest = ca % cb;
  for (int left = e; left > 0;) {
    const int step = left < 19 ? left : 19;
    if (q >= kPow10U128[static_cast<size_t>(38 - step)]) return false;
    const uint128 t = static_cast<uint128>(rest) * kPow10U64[static_cast<size_t>(step)];  // below Cb x 2^64
    const uint64_t digits = DivRem128By64(static_cast<uint64_t>(t >> 64), static_cast<uint64_t>(t), cb, rest);
    q = q * kPow10U64[static_cast<size_t>(step)] + digits;
    left -= step;
  }
  quotient = q;
  return true;
}

}  // namespace

TDecSmall DecCalcSmall(int op, const TDecOperand& a, const TDecOperand& b, long double& value) {
  TDecSmallOperand x, y;
  if (!ReadSmall(a, x) || !ReadSmall(b, y)) return TDecSmall::None;
  return DecCalcSmall(op, x, y, value);
}

TDecSmall DecCalcSmall(int op, const TDecSmallOperand& x, const TDecSmallOperand& y, long double& value) {
  // The result M x 10^-Decimals (M below 10^38, Decimals at most 20) is read
  // as its text would be.
  auto result = [&value](uint128 m, int decimals, bool minus) {
    value = DecimalToFloat(minus, m, decimals);
    return TDecSmall::Value;
  };
  switch (op) {
    case 0:
    case 1: {
      // Both in units of 10^-s, s the larger scale (at least 0): below 10^36.
      const int scale = std::max({x.Scale, y.Scale, 0});
      const uint128 p = ScaleUp(x.Coef, scale - x.Scale);
      const uint128 q = ScaleUp(y.Coef, scale - y.Scale);
      // The sign table of Calculate: a sum of magnitudes or a difference
      // whose sign the larger one decides (equal ones keep the first sign).
      const bool sameSigns = (x.NonNeg == y.NonNeg) == (op == 0);
      if (sameSigns) return result(p + q, scale, !x.NonNeg);
      if (op == 0) {
        if (x.NonNeg) return p >= q ? result(p - q, scale, false) : result(q - p, scale, true);
        return q >= p ? result(q - p, scale, false) : result(p - q, scale, true);
      }
      // Subtraction of operands of the same sign.
      const bool negate = !x.NonNeg;
      return p >= q ? result(p - q, scale, negate) : result(q - p, scale, !negate);
    }
    case 2: {
      const bool minus = x.NonNeg != y.NonNeg;
      uint128 m = uint128{x.Coef} * y.Coef;  // below 10^36
      int scale = x.Scale + y.Scale;
      if (scale > DEC_FRAC_DIGITS) {
        m /= kPow10U64[static_cast<size_t>(scale - DEC_FRAC_DIGITS)];  // cut after the 20th decimal
        scale = DEC_FRAC_DIGITS;
      } else if (scale < 0) {
        m *= kPow10U128[static_cast<size_t>(-scale)];  // the product stays below 10^36
        scale = 0;
      }
      return result(m, scale, minus);
    }
    default: {
      if (y.Coef == 0) return TDecSmall::None;
      const bool minus = x.NonNeg != y.NonNeg;
      // floor(a / b x 10^20) = floor(Ca x 10^(Sb - Sa + 20) / Cb).
      const int e = y.Scale - x.Scale + DEC_FRAC_DIGITS;
      uint128 m;
      if (e >= 0) {
        if (!ScaledQuotient(x.Coef, e, y.Coef, m)) return TDecSmall::None;
      } else {
        m = x.Coef / (uint128{y.Coef} * kPow10U64[static_cast<size_t>(-e)]);  // 10^-e at most 10^16
      }
      return result(m, DEC_FRAC_DIGITS, minus);
    }
  }
}
