#pragma once
// A small direct-mapped memo for pure functions of an 80-bit value (and a few
// small integers): a note uses each value several times (as an operand, when
// a variable is read, when it is shown), and turning a value into its decimal
// digits costs far more than a lookup. Each engine object owns its memos, so
// two engines never share one and nothing outlives the engine.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/number/RPSFFormat.h"

// The bits of an 80-bit value: 64 of mantissa and 16 of sign and exponent.
struct TRPValueKey {
  uint64_t Mantissa = 0;
  uint32_t High = 0;  // sign and exponent
  uint32_t Extra = 0;
  // As two words, which the compiler does not make of the three fields.
  bool operator==(const TRPValueKey& other) const { return Mantissa == other.Mantissa && Rest() == other.Rest(); }
  uint64_t Rest() const { return uint64_t{High} | uint64_t{Extra} << 32; }
};

inline TRPValueKey RPValueKey(long double value, uint32_t extra = 0) {
  TRPValueKey key;
  uint16_t se;
  std::memcpy(&key.Mantissa, &value, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&value) + 8, 2);
  key.High = se;
  key.Extra = extra;
  return key;
}

template <class T, unsigned Bits = 9>
class TRPValueMemo {
 public:
  // The cached result for Key, or null.
  const T* Find(const TRPValueKey& key) const {
    const Slot& slot = slots_[Index(key)];
    return slot.Key == key ? &slot.Value : nullptr;
  }
  // Keeps Value for Key and returns the kept value.
  template <class V>
  const T& Put(const TRPValueKey& key, const V& value) {
    Slot& slot = slots_[Index(key)];
    slot.Key = key;
    slot.Value = value;
    return slot.Value;
  }

 private:
  // An empty slot's key has exponent bits no value has.
  struct Slot {
    TRPValueKey Key{0, ~uint32_t{0}, 0};
    T Value{};
  };
  static unsigned Index(const TRPValueKey& key) {
    uint64_t h = key.Mantissa ^ (static_cast<uint64_t>(key.High) << 48) ^ (static_cast<uint64_t>(key.Extra) << 17);
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<unsigned>(h >> (64 - Bits));
  }
  Slot slots_[1u << Bits];
};

// The memos of the core engine object: rounded values by value and rounding
// pair.
struct TRPCoreMemos {
  TRPValueMemo<long double> Rounded;
};

// The memos of the note's engine object: the value texts by value and display
// settings, and the operand digits of exact decimal arithmetic by value.
struct TRPSFMemos {
  struct TDigits {
    TRPPatternDigits Digits;
    bool Written = false;  // RPPatternDigits' result
    // The digits as the small computation of exact decimal arithmetic takes
    // them (Digits.Coef x 10^-Scale), when it can (Small).
    bool Small = false;
    bool NonNeg = true;
    int8_t Scale = 0;
  };
  TRPValueMemo<std::string, 10> Texts;
  TRPValueMemo<TDigits> Digits;
};
