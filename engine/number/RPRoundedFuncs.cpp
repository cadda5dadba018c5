// The correctly rounded functions by MPFR at the 80-bit format's precision and exponent range; the table of their
// results.
#include "engine/number/RPRoundedFuncs.h"

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

#include "platform/SystemRandom.h"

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

// An index entry: the record's number + 1 in the low bits, bits of the hash
// above them.
constexpr uint32_t kNumberBits = 21;
constexpr uint32_t kNumberMask = (1u << kNumberBits) - 1;
static_assert(TRPRoundedMemo::MaxCount(TRPRoundedMemo::kMaxSlots) < kNumberMask, "every record's number fits an entry");

// Bits of the hash that the home slot (its top bits) never uses.
uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash) & ~kNumberMask; }

// SipHash-1-3 of the 24-byte message m0 m1 m2 (little-endian words): a keyed
// hash made to withstand chosen inputs.
uint64_t SipHash13(const TRPRoundedMemo::TKey& key, uint64_t m0, uint64_t m1, uint64_t m2) {
  uint64_t v0 = key.K0 ^ 0x736f6d6570736575ull, v1 = key.K1 ^ 0x646f72616e646f6dull;
  uint64_t v2 = key.K0 ^ 0x6c7967656e657261ull, v3 = key.K1 ^ 0x7465646279746573ull;
  auto round = [&] {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  };
  for (const uint64_t m : {m0, m1, m2, uint64_t{24} << 56}) {
    v3 ^= m;
    round();
    v0 ^= m;
  }
  v2 ^= 0xff;
  round();
  round();
  round();
  return v0 ^ v1 ^ v2 ^ v3;
}

// A key from the system's random source.
TRPRoundedMemo::TKey DrawKey() {
  uint64_t words[2] = {};
  plat::SystemRandom(words, sizeof words);
  return {words[0], words[1]};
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

TRPRoundedMemo::TRPRoundedMemo(uint32_t maxSlots, const TKey* key)
    : maxSlots_(std::clamp(maxSlots, kMinSlots, kMaxSlots)),
      maxCount_(MaxCount(maxSlots_)),
      key_(key != nullptr ? *key : DrawKey()) {
  assert(std::has_single_bit(maxSlots_));
}

long double TRPRoundedMemo::Value(TRPMathFn fn, long double x, long double y) {
  TRecord key = KeyOf(fn, x, y);
  const uint64_t hash = Hash(key);
  ++lookups_;
  // The walk's first free slot, where a new result goes unless the index
  // grows first; -1 when the walk has none.
  int64_t free = -1;
  if (!index_.empty()) {
    const size_t mask = index_.size() - 1;
    const uint32_t tag = Tag(hash);
    size_t i = static_cast<size_t>(hash >> (64 - bits_));
    // Every result lies within the walk of its home, and no free slot lies
    // between them: a free slot ends the search.
    for (uint32_t step = 0; step < kWalk; ++step, i = (i + 1) & mask) {
      ++visited_;
      const uint32_t entry = index_[i];
      if (entry == 0) {
        free = static_cast<int64_t>(i);
        break;
      }
      if ((entry & ~kNumberMask) != tag) continue;
      TRecord& r = Record((entry & kNumberMask) - 1);
      if (r.Fn == key.Fn && r.X == key.X && r.XHigh == key.XHigh && r.Y == key.Y && r.YHigh == key.YHigh) {
        if (r.Used != evaluation_) {
          --usedBy_[r.Used];
          ++usedBy_[evaluation_];
          r.Used = evaluation_;
        }
        return JoinBits(r.Result, r.ResultHigh);
      }
    }
  }
  const long double result = RPRoundedValue(fn, x, y);
  SplitBits(result, key.Result, key.ResultHigh);
  key.Used = evaluation_;
  Keep(key, hash, free);
  return result;
}

void TRPRoundedMemo::BeginEvaluation() {
  const uint8_t last = evaluation_++;
  // Counted by the byte, a result unused for 256 evaluations may count as
  // recent: it is only kept a while longer.
  auto recent = [last](const TRecord& r) { return static_cast<uint8_t>(last - r.Used) < kRecentEvaluations; };
  size_t recentCount = 0;
  for (uint32_t k = 0; k < kRecentEvaluations; ++k) recentCount += usedBy_[static_cast<uint8_t>(last - k)];
  if (count_ >= maxCount_ && usedBy_[last] < count_) {
    // Room for the new results of the next evaluation.
    Rebuild(index_.size(), [last](const TRecord& r) { return r.Used == last; });
  } else if (index_.size() > kKeepSlots && SlotsFor(2 * recentCount) * 4 <= index_.size()) {
    Rebuild(SlotsFor(2 * recentCount), recent);
  }
}

size_t TRPRoundedMemo::Bytes() const {
  return index_.capacity() * sizeof(uint32_t) + chunks_.size() * (sizeof(TRecord) << kChunkBits) +
         chunks_.capacity() * sizeof(chunks_[0]);
}

uint32_t TRPRoundedMemo::HomeSlot(TRPMathFn fn, long double x, long double y) const {
  return static_cast<uint32_t>(Hash(KeyOf(fn, x, y)) >> (64 - std::countr_zero(maxSlots_)));
}

TRPRoundedMemo::TRecord TRPRoundedMemo::KeyOf(TRPMathFn fn, long double x, long double y) {
  TRecord key;
  key.Fn = static_cast<uint8_t>(fn);
  SplitBits(x, key.X, key.XHigh);
  SplitBits(fn == TRPMathFn::Pow ? y : 0, key.Y, key.YHigh);
  return key;
}

uint64_t TRPRoundedMemo::Hash(const TRecord& key) const {
  return SipHash13(key_, key.X, key.Y, uint64_t{key.XHigh} | uint64_t{key.YHigh} << 16 | uint64_t{key.Fn} << 32);
}

void TRPRoundedMemo::Keep(const TRecord& record, uint64_t hash, int64_t at) {
  if (count_ >= maxCount_) return;
  if (index_.empty() || count_ + 1 > MaxCount(Slots())) {
    assert(index_.size() < maxSlots_);
    Rebuild(std::max<size_t>(kMinSlots, index_.size() * 2), [](const TRecord&) { return true; });
    at = FreeSlot(hash);
  }
  if (at < 0) return;
  if ((count_ >> kChunkBits) == chunks_.size())
    chunks_.push_back(std::make_unique_for_overwrite<TRecord[]>(size_t{1} << kChunkBits));
  Record(count_) = record;
  index_[static_cast<size_t>(at)] = Tag(hash) | (count_ + 1);
  ++count_;
  ++usedBy_[record.Used];
  assert(count_ <= MaxCount(Slots()));
}

template <class KeepIf>
void TRPRoundedMemo::Rebuild(size_t slots, KeepIf keep) {
  assert(std::has_single_bit(slots) && slots <= maxSlots_);
  // The records are the source, so the old index goes first.
  std::vector<uint32_t>(slots, 0).swap(index_);
  bits_ = static_cast<uint32_t>(std::countr_zero(slots));
  const uint32_t old = count_;
  count_ = 0;
  std::fill(std::begin(usedBy_), std::end(usedBy_), 0);
  for (uint32_t n = 0; n < old; ++n) {
    const TRecord& r = Record(n);
    if (!keep(r)) continue;
    const uint64_t hash = Hash(r);
    const int64_t at = FreeSlot(hash);
    if (at < 0) continue;
    ++usedBy_[r.Used];
    // Moved down over the dropped ones: the records stay dense.
    if (n != count_) Record(count_) = r;
    index_[static_cast<size_t>(at)] = Tag(hash) | (count_ + 1);
    ++count_;
  }
  assert(count_ <= MaxCount(static_cast<uint32_t>(slots)));
  chunks_.resize((size_t{count_} + (1u << kChunkBits) - 1) >> kChunkBits);
  if (count_ == 0) chunks_.shrink_to_fit();
}

int64_t TRPRoundedMemo::FreeSlot(uint64_t hash) const {
  const size_t mask = index_.size() - 1;
  size_t i = static_cast<size_t>(hash >> (64 - bits_));
  for (uint32_t step = 0; step < kWalk; ++step, i = (i + 1) & mask)
    if (index_[i] == 0) return static_cast<int64_t>(i);
  return -1;
}

size_t TRPRoundedMemo::SlotsFor(size_t count) const {
  size_t slots = kMinSlots;
  while (slots < maxSlots_ && count > MaxCount(static_cast<uint32_t>(slots))) slots *= 2;
  return slots;
}
