// The correctly rounded functions by MPFR at the 80-bit format's precision and exponent range; the table of their
// results.
#include "engine/number/RPRoundedFuncs.h"

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

namespace {

constexpr mpfr_prec_t kPrecision = 64;
// The extended format's exponent range in MPFR's terms (a significand in
// [1/2, 1)): the least subnormal 2^-16445 is 1/2 * 2^-16444, the greatest
// value lies just below 2^16384.
constexpr mpfr_exp_t kEmin = -16444;
constexpr mpfr_exp_t kEmax = 16384;

// The exponent range and the flags are per thread and belong to whoever else
// in the process uses MPFR (the add-in's host may): both come back as they
// were.
class TMpfrScope {
 public:
  TMpfrScope() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()), flags_(mpfr_flags_save()) {
    mpfr_set_emin(kEmin);
    mpfr_set_emax(kEmax);
  }
  ~TMpfrScope() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
    mpfr_flags_restore(flags_, MPFR_FLAGS_ALL);
  }
  TMpfrScope(const TMpfrScope&) = delete;
  TMpfrScope& operator=(const TMpfrScope&) = delete;

 private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
  mpfr_flags_t flags_;
};

int Apply(TRPMathFn fn, mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b) {
  switch (fn) {
    case TRPMathFn::Log10:
      return mpfr_log10(r, a, MPFR_RNDN);
    case TRPMathFn::Ln:
      return mpfr_log(r, a, MPFR_RNDN);
    case TRPMathFn::Exp:
      return mpfr_exp(r, a, MPFR_RNDN);
    case TRPMathFn::Pow:
      return mpfr_pow(r, a, b, MPFR_RNDN);
    case TRPMathFn::Sin:
      return mpfr_sin(r, a, MPFR_RNDN);
    case TRPMathFn::Cos:
      return mpfr_cos(r, a, MPFR_RNDN);
    case TRPMathFn::Tan:
      return mpfr_tan(r, a, MPFR_RNDN);
    case TRPMathFn::ArcSin:
      return mpfr_asin(r, a, MPFR_RNDN);
    case TRPMathFn::ArcCos:
      return mpfr_acos(r, a, MPFR_RNDN);
    case TRPMathFn::ArcTan:
      return mpfr_atan(r, a, MPFR_RNDN);
    case TRPMathFn::Sinh:
      return mpfr_sinh(r, a, MPFR_RNDN);
    case TRPMathFn::Cosh:
      return mpfr_cosh(r, a, MPFR_RNDN);
    case TRPMathFn::Tanh:
      return mpfr_tanh(r, a, MPFR_RNDN);
    case TRPMathFn::ArcSinh:
      return mpfr_asinh(r, a, MPFR_RNDN);
    case TRPMathFn::ArcCosh:
      return mpfr_acosh(r, a, MPFR_RNDN);
    case TRPMathFn::ArcTanh:
      return mpfr_atanh(r, a, MPFR_RNDN);
  }
  mpfr_set_nan(r);
  return 0;
}

void SplitBits(long double value, uint64_t& mantissa, uint16_t& high) {
  std::memcpy(&mantissa, &value, 8);
  std::memcpy(&high, reinterpret_cast<const char*>(&value) + 8, 2);
}

long double JoinBits(uint64_t mantissa, uint16_t high) {
  long double value = 0;
  std::memcpy(&value, &mantissa, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &high, 2);
  return value;
}

}  // namespace

long double RPRoundedValue(TRPMathFn fn, long double x, long double y) {
  TMpfrScope scope;
  // On the stack: one limb each, nothing allocated.
  MPFR_DECL_INIT(a, kPrecision);
  MPFR_DECL_INIT(b, kPrecision);
  MPFR_DECL_INIT(r, kPrecision);
  // Exact: every 80-bit value has at most 64 significant bits.
  mpfr_set_ld(a, x, MPFR_RNDN);
  mpfr_set_ld(b, y, MPFR_RNDN);
  int inexact = Apply(fn, r, a, b);
  // Below 2^-16382 the format holds fewer bits: rounding again there, with
  // the direction of the first rounding known, gives the nearest subnormal.
  inexact = mpfr_subnormalize(r, inexact, MPFR_RNDN);
  (void)inexact;
  // Exact again: the value fits the format.
  return mpfr_get_ld(r, MPFR_RNDN);
}

void RPFreeRoundedCaches() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }

TRPRoundedMemo::TRPRoundedMemo(uint32_t maxSlots)
    : maxSlots_(std::max(maxSlots, kMinSlots)), maxCount_(MaxCount(maxSlots_)) {
  assert(std::has_single_bit(maxSlots_));
}

long double TRPRoundedMemo::Value(TRPMathFn fn, long double x, long double y) {
  if (fn != TRPMathFn::Pow) y = 0;
  TSlot key;
  key.Fn = static_cast<uint8_t>(fn);
  SplitBits(x, key.X, key.XHigh);
  SplitBits(y, key.Y, key.YHigh);
  if (!slots_.empty()) {
    const size_t mask = slots_.size() - 1;
    // The table is never full, so an empty slot ends every search.
    for (size_t i = Home(key); slots_[i].Fn != 0; i = (i + 1) & mask) {
      TSlot& s = slots_[i];
      if (s.Fn == key.Fn && s.X == key.X && s.XHigh == key.XHigh && s.Y == key.Y && s.YHigh == key.YHigh) {
        if (s.Used != evaluation_) {
          --usedBy_[s.Used];
          ++usedBy_[evaluation_];
          s.Used = evaluation_;
        }
        return JoinBits(s.Result, s.ResultHigh);
      }
    }
  }
  const long double result = RPRoundedValue(fn, x, y);
  SplitBits(result, key.Result, key.ResultHigh);
  key.Used = evaluation_;
  if (TSlot* slot = Room(key)) {
    *slot = key;
    ++count_;
    ++usedBy_[evaluation_];
  }
  return result;
}

void TRPRoundedMemo::BeginEvaluation() {
  const uint8_t last = evaluation_++;
  // Counted by the byte, a result unused for 256 evaluations may count as
  // recent: it is only kept a while longer.
  auto recent = [last](const TSlot& s) { return static_cast<uint8_t>(last - s.Used) < kRecentEvaluations; };
  size_t recentCount = 0;
  for (uint32_t k = 0; k < kRecentEvaluations; ++k) recentCount += usedBy_[static_cast<uint8_t>(last - k)];
  if (count_ >= maxCount_ && usedBy_[last] < count_) {
    // Room for the new results of the next evaluation.
    Rebuild(slots_.size(), [last](const TSlot& s) { return s.Used == last; });
  } else if (slots_.size() > kKeepSlots && SlotsFor(2 * recentCount) * 4 <= slots_.size()) {
    Rebuild(SlotsFor(2 * recentCount), recent);
  }
}

size_t TRPRoundedMemo::Home(const TSlot& key) const {
  uint64_t h = key.X * 0x9E3779B97F4A7C15ull;
  const uint64_t y = key.Y * 0xC2B2AE3D27D4EB4Full;
  h ^= (y << 29) | (y >> 35);
  h ^= (uint64_t{key.XHigh} | uint64_t{key.YHigh} << 16 | uint64_t{key.Fn} << 32) * 0x165667B19E3779F9ull;
  h ^= h >> 32;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> (64 - bits_));
}

TRPRoundedMemo::TSlot* TRPRoundedMemo::Room(const TSlot& key) {
  if (count_ >= maxCount_) return nullptr;
  if (slots_.empty() || count_ + 1 > MaxCount(Slots()))
    Rebuild(std::max<size_t>(kMinSlots, slots_.size() * 2), [](const TSlot&) { return true; });
  // An empty slot stays after this one: every search ends.
  assert(count_ + 1 < slots_.size());
  const size_t mask = slots_.size() - 1;
  size_t i = Home(key);
  while (slots_[i].Fn != 0) i = (i + 1) & mask;
  return &slots_[i];
}

template <class Keep>
void TRPRoundedMemo::Rebuild(size_t slots, Keep keep) {
  std::vector<TSlot> old = std::move(slots_);
  slots_.assign(slots, TSlot{});
  bits_ = static_cast<uint32_t>(std::countr_zero(slots));
  count_ = 0;
  std::fill(std::begin(usedBy_), std::end(usedBy_), 0);
  const size_t mask = slots - 1;
  for (const TSlot& s : old) {
    if (s.Fn == 0 || !keep(s)) continue;
    size_t i = Home(s);
    while (slots_[i].Fn != 0) i = (i + 1) & mask;
    slots_[i] = s;
    ++count_;
    ++usedBy_[s.Used];
  }
}

size_t TRPRoundedMemo::SlotsFor(size_t count) const {
  size_t slots = kMinSlots;
  while (slots < maxSlots_ && count > MaxCount(static_cast<uint32_t>(slots))) slots *= 2;
  return slots;
}
