#include <charconv>
#include <cmath>
#include <string>

#include "engine/LibRPCore.h"
#include "engine/LibRound.h"
#include "engine/RPValueMemo.h"

// The general text of a value: rounded half away from zero to 15 significant
// digits without trailing zeros, plain from 0.0001 up to below 1e15, else one
// digit, the further digits and an exponent ("1E20", "1.5E-5"). The rounding is
// decided on the value's 18 significant digits, the digits the rest of the
// engine shows and rounds on, so a typed 0.1234567890123455 gives
// 0.123456789012346 whichever side of the half its binary value lies.
std::string TRPCore::FormatValue(long double value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
  std::string sci(buf, res.ptr);  // d.ddddddddddddddddde[+-]x
  size_t e = sci.find('e');
  int exponent = std::stoi(sci.substr(e + 1));
  std::string all = sci.substr(0, 1) + sci.substr(2, e - 2);  // 18 digits
  std::string digits = all.substr(0, 15);
  if (all[15] >= '5') {
    int i = 14;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++digits[static_cast<size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text = value < 0 ? "-" : "";
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<int>(digits.size()) <= exponent + 1) {
      text += digits + std::string(static_cast<size_t>(exponent + 1) - digits.size(), '0');
    } else {
      text +=
          digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    }
  } else {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(exponent);
  }
  return text;
}

long double TRPCore::RawValue(const TRPItem* item) const { return item ? item->Value : 0; }

long double TRPCore::RoundCached(int16_t digits, int16_t mode, long double value) const {
  const TRPValueKey key =
      RPValueKey(value, static_cast<uint32_t>(static_cast<uint16_t>(digits)) << 16 | static_cast<uint16_t>(mode));
  if (const long double* known = memos_->Rounded.Find(key)) return *known;
  // A failing rounding throws before anything is kept.
  const long double rounded = RoundValue(digits, mode, value);
  memos_->Rounded.Put(key, rounded);
  return rounded;
}

long double TRPCore::ItemValue(const TRPItem* item) const {
  if (!item) return 0;
  if (item->RoundMode < 0) return item->Value;
  try {
    // Only the low 16 bits of mode and digits take part in rounding.
    return RoundCached(static_cast<int16_t>(item->RoundDigits), static_cast<int16_t>(item->RoundMode), item->Value);
  } catch (...) {
    return item->Value;
  }
}

std::string TRPCore::ValueText(const TRPItem* item) {
  if (!item) return {};
  return FormatValue(ItemValue(item));
}
