#pragma once
// A direct-mapped memo for pure functions of an 80-bit value (and a few
// small integers): a note uses each value several times (as an operand, when
// a variable is read, when it is shown), and turning a value into its decimal
// digits costs far more than a lookup. Each engine object owns its memos, so
// two engines never share one and nothing outlives the engine.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/number/RPSFFormat.h"

// The bits of an 80-bit value: 64 of mantissa and 16 of sign and exponent.
struct TRPValueKey {
  uint64_t Mantissa = 0;
  uint32_t High = 0;  // sign and exponent
  uint32_t Extra = 0;
  bool operator==(const TRPValueKey&) const = default;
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

// Direct-mapped, from 2^Bits slots. A memo that misses often, as on a long
// note whose values mostly differ, doubles up to 2^MaxBits slots, so that the
// values of the next evaluation of the same note are still there.
template <class T, unsigned Bits = 9, unsigned MaxBits = Bits>
class TRPValueMemo {
  static_assert(Bits <= MaxBits && MaxBits < 32);

 public:
  TRPValueMemo() : slots_(size_t{1} << Bits) {}
  // The cached result for Key, or null.
  const T* Find(const TRPValueKey& key) const {
    ++finds_;
    const Slot& slot = slots_[Index(key, bits_)];
    return slot.Key == key ? &slot.Value : nullptr;
  }
  // Keeps Value for Key and returns the kept value.
  template <class V>
  const T& Put(const TRPValueKey& key, const V& value) {
    if (MaxBits > Bits && ++puts_ > slots_.size()) Review();
    Slot& slot = slots_[Index(key, bits_)];
    slot.Key = key;
    slot.Value = value;
    return slot.Value;
  }
  size_t Slots() const { return slots_.size(); }

 private:
  // An empty slot's key has exponent bits no value has.
  struct Slot {
    TRPValueKey Key{0, ~uint32_t{0}, 0};
    T Value{};
  };
  static unsigned Index(const TRPValueKey& key, unsigned bits) {
    uint64_t h = key.Mantissa ^ (static_cast<uint64_t>(key.High) << 48) ^ (static_cast<uint64_t>(key.Extra) << 17);
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<unsigned>(h >> (64 - bits));
  }
  // After as many new results as there are slots: when they were one lookup
  // in four or more, the values in use do not fit, and the slots double.
  // An index of one more bit puts each kept result in a slot of its own.
  void Review() {
    const bool grow = bits_ < MaxBits && puts_ * 4 > finds_;
    puts_ = 0;
    finds_ = 0;
    if (!grow) return;
    std::vector<Slot> old(size_t{1} << (bits_ + 1));
    old.swap(slots_);
    ++bits_;
    for (Slot& s : old)
      if (s.Key.High != ~uint32_t{0}) slots_[Index(s.Key, bits_)] = std::move(s);
  }

  std::vector<Slot> slots_;
  unsigned bits_ = Bits;
  size_t puts_ = 0;
  mutable size_t finds_ = 0;
};

// The memos of the core engine object: rounded values by value and rounding
// pair, and the folded texts of tokens with two-byte characters.
struct TRPCoreMemos {
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  TRPValueMemo<long double> Rounded;
  std::unordered_map<std::string, std::string, THash, std::equal_to<>> Folded;  // a bounded number
};

// The memos of the note's engine object: the value texts by value and display
// settings, and the operand digits of exact decimal arithmetic by value.
struct TRPSFMemos {
  struct TDigits {
    TRPPatternDigits Digits;
    bool Written = false;  // RPPatternDigits' result
  };
  TRPValueMemo<std::string, 10, 17> Texts;
  TRPValueMemo<TDigits, 9, 17> Digits;
};
