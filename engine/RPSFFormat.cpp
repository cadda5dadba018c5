#include "engine/RPSFFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/LibConv.h"
#include "engine/LibRPSF.h"
#include "engine/RPValueMemo.h"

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

std::string NonFiniteText(long double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// General notation of digits already cut to 15.
std::string GeneralOf(const TDecimal& d) {
  if (d.Count == 0) return "0";
  std::string s;
  if (d.Negative) s.push_back('-');
  int x = d.Exp - 1;  // exponent of the first digit
  if (x >= -4 && x < 15) {
    if (d.Exp <= 0) {
      s.append("0.");
      s.append(static_cast<size_t>(-d.Exp), '0');
      s.append(d.D, static_cast<size_t>(d.Count));
    } else if (d.Count <= d.Exp) {
      s.append(d.D, static_cast<size_t>(d.Count));
      s.append(static_cast<size_t>(d.Exp - d.Count), '0');
    } else {
      s.append(d.D, static_cast<size_t>(d.Exp));
      s.push_back('.');
      s.append(d.D + d.Exp, static_cast<size_t>(d.Count - d.Exp));
    }
  } else {
    s.push_back(d.D[0]);
    if (d.Count > 1) {
      s.push_back('.');
      s.append(d.D + 1, static_cast<size_t>(d.Count - 1));
    }
    s.push_back('E');
    char buf[8];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    s.append(buf, r.ptr);
  }
  return s;
}

// Pattern notation of digits already cut to 18 decimals, below 1e18.
std::string PatternOf(const TDecimal& d, bool grouping, int minDecimals) {
  std::string s;
  if (d.Negative && d.Count > 0) s.push_back('-');
  // Integer part: the digits above the point, at least "0".
  char intPart[24];
  int intLen = 0;
  if (d.Exp <= 0 || d.Count == 0) {
    intPart[intLen++] = '0';
  } else {
    for (int i = 0; i < d.Exp; ++i) intPart[intLen++] = i < d.Count ? d.D[i] : '0';
  }
  for (int i = 0; i < intLen; ++i) {
    if (grouping && i > 0 && (intLen - i) % 3 == 0) s.push_back(',');
    s.push_back(intPart[i]);
  }
  // Decimals: leading zeros below the point, the remaining digits, then the
  // zero fill up to MinDecimals.
  int decimals = d.Count - d.Exp;
  if (d.Count == 0 || decimals < 0) decimals = 0;
  int shown = decimals > minDecimals ? decimals : minDecimals;
  if (shown > 0) {
    s.push_back('.');
    if (decimals > 0) {
      if (d.Exp < 0) {
        s.append(static_cast<size_t>(-d.Exp), '0');
        s.append(d.D, static_cast<size_t>(d.Count));
      } else {
        s.append(d.D + d.Exp, static_cast<size_t>(decimals));
      }
    }
    s.append(static_cast<size_t>(shown - decimals), '0');
  }
  return s;
}

constexpr int MaxDecimals = 18;

int ClampDecimals(int n) { return n < 0 ? 0 : (n > MaxDecimals ? MaxDecimals : n); }

}  // namespace

std::string RPGeneralText(long double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  TDecimal d = Digits18(value);
  RoundTo(d, 15);
  return GeneralOf(d);
}

std::string RPPatternText(long double value, bool grouping, int minDecimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  TDecimal d = Digits18(value);
  RoundTo(d, d.Exp + MaxDecimals);
  if (d.Exp > 18) return RPGeneralText(value);
  return PatternOf(d, grouping, ClampDecimals(minDecimals));
}

bool RPPatternDigits(long double value, TRPPatternDigits& out) {
  if (!std::isfinite(value)) return false;
  TDecimal d = Digits18(value);
  RoundTo(d, d.Exp + MaxDecimals);
  if (d.Exp > 18) return false;
  out.Negative = d.Negative && d.Count > 0;
  out.Count = d.Count;
  out.Exp = d.Count > 0 ? d.Exp : 0;
  std::copy(d.D, d.D + d.Count, out.Digits);
  return true;
}

std::string RPGeneralPatternText(long double value, bool grouping, int minDecimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  TDecimal d = Digits18(value);
  RoundTo(d, 15);
  int x = d.Exp - 1;
  if (d.Count == 0 || (x >= -4 && x < 15)) {
    // At most 15 + 3 decimals: the pattern keeps every digit.
    return PatternOf(d, grouping, ClampDecimals(minDecimals));
  }
  return GeneralOf(d);
}

// ---- The engine object's value text

namespace {

// Padding never grows beyond what the settings dialog allows, whatever a file
// or the options store hand in.
constexpr int32_t MaxFixedWidth = 100;

}  // namespace

std::string TRPSF::FormatValue(long double value) {
  const TINIDoc& doc = *Doc;
  // A value is shown wherever its variable is used: the texts are kept per
  // value and per display setting that shapes them. The key holds every
  // setting FormatValueText reads, as it takes effect there (the zero fill as
  // clamped, the padding width as clamped), so a change of the settings
  // between two calculations never finds another setting's text.
  const int32_t zeros = doc.UmeZeroFlg ? ClampDecimals(doc.UmeZeroClm) : 0;
  const int32_t pad = doc.StrFixedFlg ? std::clamp<int32_t>(doc.StrFixedCnt, 0, MaxFixedWidth) : 0;
  static_assert(MaxDecimals < (1 << 5) && MaxFixedWidth < (1 << 7), "the key's fields overlap");
  const uint32_t shape = static_cast<uint32_t>(doc.SisuFlg) | static_cast<uint32_t>(doc.UmeZeroFlg) << 1 |
                         static_cast<uint32_t>(doc.KanmaFlg) << 2 | static_cast<uint32_t>(doc.StrRightFlg) << 3 |
                         static_cast<uint32_t>(zeros) << 4 | static_cast<uint32_t>(pad) << 9;
  const TRPValueKey key = RPValueKey(value, shape);
  if (const std::string* known = sfMemos_->Texts.Find(key)) return *known;
  std::string text = FormatValueText(value);
  sfMemos_->Texts.Put(key, text);
  return text;
}

std::string TRPSF::FormatValueText(long double value) {
  const TINIDoc& doc = *Doc;
  const int minDecimals = doc.UmeZeroFlg ? doc.UmeZeroClm : 0;
  std::string text;
  if (doc.SisuFlg) {
    if (doc.UmeZeroFlg || doc.KanmaFlg)
      text = RPGeneralPatternText(value, doc.KanmaFlg, minDecimals);
    else
      text = RPGeneralText(value);
  } else {
    text = RPPatternText(value, doc.KanmaFlg, minDecimals);
  }
  if (doc.StrFixedFlg) {
    const int32_t width = doc.StrFixedCnt < MaxFixedWidth ? doc.StrFixedCnt : MaxFixedWidth;
    const auto length = static_cast<int32_t>(text.size());
    if (length < width) {
      if (doc.StrRightFlg)
        text.insert(0, static_cast<size_t>(width - length), ' ');
      else
        text.append(static_cast<size_t>(width - length), ' ');
    }
  }
  return text;
}
