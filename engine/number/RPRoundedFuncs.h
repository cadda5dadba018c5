#pragma once
// The transcendental functions of the formula language, correctly rounded: each
// result is the 80-bit value nearest to the exact one (64-bit significand, the
// format's exponent range with its subnormals, ties to even), worked out by
// MPFR. The C library's x87 versions miss the nearest value for a share of the
// arguments, and differently on different processors; these give the same bits
// everywhere. A table keeps results already worked out, because MPFR
// takes microseconds a call and a note is evaluated again after every change.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum class TRPMathFn : uint8_t {
  Log10 = 1,
  Ln,
  Exp,
  Pow,  // x to the power y
  Sin,  // of radians, as are Cos and Tan
  Cos,
  Tan,
  ArcSin,  // in radians, as are ArcCos and ArcTan
  ArcCos,
  ArcTan,
  Sinh,
  Cosh,
  Tanh,
  ArcSinh,
  ArcCosh,
  ArcTanh,
};

// Fn of X (Pow: X to the power Y; Y is ignored otherwise), rounded to the
// nearest 80-bit value: an infinity when it overflows, NaN outside the
// function's domain. Leaves the calling thread's MPFR settings and flags as
// they were.
long double RPRoundedValue(TRPMathFn fn, long double x, long double y = 0);

// Frees the calling thread's MPFR caches (of constants such as pi, which the
// trigonometric functions keep). A thread that ends with them would leave
// them behind, so a library called on its host's threads frees them before
// each call returns.
void RPFreeRoundedCaches();

// RPRoundedValue, remembered. The results lie in 32-byte records, stored
// densely in chunks of a fixed size; an index of 32-bit entries, open-addressed
// at a load of at most a half, finds them. A call's walk through the index
// begins at a slot drawn from a hash keyed per table (SipHash-1-3 over the
// function and its operands' bits, with a key from the system's random source),
// so no note can choose where its calls land, and it visits at most kWalk
// slots: a call that finds neither its result nor room there is worked out and
// not kept, and a rebuild drops what it cannot place there. The index grows
// with the distinct calls, so a note evaluated again finds every result it
// found before, up to MaxCount(kMaxSlots) results (1,048,576: a note of
// 500,000 distinct calls fits). A full table keeps what it has and adds
// nothing until the next evaluation begins, so a walk over more calls still
// finds the kept ones. Between evaluations it shrinks when the last
// kRecentEvaluations of them used far fewer results than it holds: then only
// their results stay. The results are those of RPRoundedValue, bit for bit,
// whatever the key; the key decides only where a result is kept.
class TRPRoundedMemo {
 public:
  static constexpr uint32_t kMaxSlots = 1u << 21;
  static constexpr uint32_t kRecentEvaluations = 16;
  // Index slots a call visits at most. At the index's load of at most a
  // half, 64 leave no result out in practice (none in a thousand random
  // tables of 70,000 distinct calls), where 32 left one out in a third of
  // them.
  static constexpr uint32_t kWalk = 64;
  // Results kept at most with an index of MaxSlots slots (a power of two).
  static constexpr uint32_t MaxCount(uint32_t maxSlots) { return maxSlots / 2; }

  // The hash's key. A test fixes it to aim calls at chosen slots.
  struct TKey {
    uint64_t K0 = 0, K1 = 0;
  };

  // A smaller bound than kMaxSlots lets a test reach it; without a key the
  // table draws its own.
  explicit TRPRoundedMemo(uint32_t maxSlots = kMaxSlots, const TKey* key = nullptr);

  long double Value(TRPMathFn fn, long double x, long double y = 0);
  // An evaluation of a note begins. The table is cut down to the results the
  // recent evaluations used when it has become four times too large for
  // them, and to the last evaluation's when it is full at its bound.
  void BeginEvaluation();
  // Results kept now, and the index's slots.
  uint32_t Count() const { return count_; }
  uint32_t Slots() const { return static_cast<uint32_t>(index_.size()); }
  // The memory the table holds: index and records.
  size_t Bytes() const;
  // Where the walk of a call begins when the index has its largest size; a
  // smaller index of 2^b slots takes the home's leading b bits.
  uint32_t HomeSlot(TRPMathFn fn, long double x, long double y = 0) const;
  // Look-ups made by Value and the index slots they visited, for measuring.
  uint64_t Lookups() const { return lookups_; }
  uint64_t SlotsVisited() const { return visited_; }

 private:
  // 32 bytes: the operands' and the result's bits, mantissa and then sign
  // and exponent; the evaluation that last used it.
  struct TRecord {
    uint64_t X = 0, Y = 0, Result = 0;
    uint16_t XHigh = 0, YHigh = 0, ResultHigh = 0;
    uint8_t Fn = 0;
    uint8_t Used = 0;  // the low byte of the evaluation's number
  };
  static_assert(sizeof(TRecord) == 32, "a record fills half a cache line");
  static constexpr uint32_t kMinSlots = 64;
  // Indexes up to this size are never cut down: they cost little.
  static constexpr uint32_t kKeepSlots = 1u << 14;
  // Records in a chunk (32 KiB), so that growing never copies them.
  static constexpr uint32_t kChunkBits = 10;

  // The record of a call before its result: Y is 0 but for the power.
  static TRecord KeyOf(TRPMathFn fn, long double x, long double y);
  uint64_t Hash(const TRecord& key) const;
  TRecord& Record(uint32_t n) { return chunks_[n >> kChunkBits][n & ((1u << kChunkBits) - 1)]; }
  // Keeps a new result when there is room within the walk of its home,
  // growing the index when it is at its load. At is the walk's first free
  // slot that the look-up found in the index as it is (-1 for none).
  void Keep(const TRecord& record, uint64_t hash, int64_t at);
  // The index rebuilt with Slots slots over the records Keep accepts, which
  // are moved down to lie densely; the others are dropped.
  template <class KeepIf>
  void Rebuild(size_t slots, KeepIf keep);
  // The free slot within the walk of the home of Hash; -1 when there is none.
  int64_t FreeSlot(uint64_t hash) const;
  size_t SlotsFor(size_t count) const;

  uint32_t maxSlots_;
  uint32_t maxCount_;
  TKey key_;
  // 0 for a free slot, else the record's number + 1 below and bits of the
  // call's hash above, which spare most visits to the records.
  std::vector<uint32_t> index_;
  std::vector<std::unique_ptr<TRecord[]>> chunks_;
  uint32_t count_ = 0;
  uint32_t bits_ = 0;  // index_ holds 1 << bits_ slots
  uint8_t evaluation_ = 0;
  uint64_t lookups_ = 0;
  uint64_t visited_ = 0;
  // The number of results by the low byte of the evaluation that last used them.
  uint32_t usedBy_[256] = {};
};
