// The correctly rounded functions by MPFR at the 80-bit format's precision and exponent range; the table of their
// results.
#include "engine/number/RPRoundedFuncs.h"

#include <mpfr.h>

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

long double TRPRoundedMemo::Value(TRPMathFn fn, long double x, long double y) {
  if (fn != TRPMathFn::Pow) y = 0;
  TSlot key;
  key.Fn = static_cast<uint8_t>(fn);
  SplitBits(x, key.X, key.XHigh);
  SplitBits(y, key.Y, key.YHigh);
  if (!slots_.empty()) {
    const TSlot* set = &slots_[SetOf(key) * kWays];
    // A set is filled from its front, so the first empty slot ends it.
    for (uint32_t w = 0; w < kWays && set[w].Fn != 0; ++w) {
      const TSlot& s = set[w];
      if (s.Fn == key.Fn && s.X == key.X && s.XHigh == key.XHigh && s.Y == key.Y && s.YHigh == key.YHigh)
        return JoinBits(s.Result, s.ResultHigh);
    }
  }
  const long double result = RPRoundedValue(fn, x, y);
  SplitBits(result, key.Result, key.ResultHigh);
  Insert(key);
  return result;
}

uint32_t TRPRoundedMemo::SetOf(const TSlot& key) const {
  uint64_t h = key.X * 0x9E3779B97F4A7C15ull;
  const uint64_t y = key.Y * 0xC2B2AE3D27D4EB4Full;
  h ^= (y << 29) | (y >> 35);
  h ^= (uint64_t{key.XHigh} | uint64_t{key.YHigh} << 16 | uint64_t{key.Fn} << 32) * 0x165667B19E3779F9ull;
  h ^= h >> 32;
  h *= 0x9E3779B97F4A7C15ull;
  return setBits_ == 0 ? 0 : static_cast<uint32_t>(h >> (64 - setBits_));
}

void TRPRoundedMemo::Insert(const TSlot& slot) {
  if (slots_.empty() || (count_ >= slots_.size() / 2 && slots_.size() < kMaxSlots)) Grow();
  TSlot* set = &slots_[SetOf(slot) * kWays];
  while (set[kWays - 1].Fn != 0 && slots_.size() < kMaxSlots) {
    Grow();
    set = &slots_[SetOf(slot) * kWays];
  }
  if (set[kWays - 1].Fn != 0) --count_;
  for (uint32_t w = kWays - 1; w > 0; --w) set[w] = set[w - 1];
  set[0] = slot;
  ++count_;
}

void TRPRoundedMemo::Grow() {
  std::vector<TSlot> old = std::move(slots_);
  setBits_ = old.empty() ? 3 : setBits_ + 1;
  slots_.assign(size_t{kWays} << setBits_, TSlot{});
  count_ = 0;
  // The older results of each set first, so that the newer stay in front.
  for (size_t i = old.size(); i-- > 0;)
    if (old[i].Fn != 0) Insert(old[i]);
}
