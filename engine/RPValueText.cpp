// The values of items as the engine reads and writes them: raw, rounded by the item's own setting, and as general text.
#include <string>

#include "engine/LibRPCore.h"
#include "engine/number/LibRound.h"
#include "engine/number/RPSFFormat.h"
#include "engine/RPValueMemo.h"

// The general text of a value: rounded half away from zero to 15 significant
// digits without trailing zeros, plain from 0.0001 up to below 1e15, else one
// digit, the further digits and an exponent ("1E20", "1.5E-5"). The rounding is
// decided on the value's 18 significant digits, the digits the rest of the
// engine shows and rounds on, so a typed 0.1234567890123455 gives
// 0.123456789012346 whichever side of the half its binary value lies.
std::string TRPCore::FormatValue(long double value) { return RPGeneralText(value); }

long double TRPCore::RawValue(const TRPItem* item) const { return item ? item->Value : 0; }

long double TRPCore::RoundCached(int16_t digits, int16_t mode, long double value) const {
  // A mode that rounds nothing needs no memo: most variables have none.
  if (!RoundsIn(mode)) return RoundValue(digits, mode, value);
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
