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

// RPRoundedValue, remembered: an open-addressed table keyed by the function
// and the bits of its operands. It grows with the distinct calls, so a note
// evaluated again finds every result it found before, up to
// MaxCount(kMaxSlots) results (917,504: a note of 500,000 distinct calls
// fits). A full table keeps what it has and adds nothing until the next
// evaluation begins, so a walk over more calls still finds the kept ones.
// Between evaluations it shrinks when the last kRecentEvaluations of them
// used far fewer results than it holds: then only their results stay. The
// results are those of RPRoundedValue, bit for bit.
class TRPRoundedMemo {
 public:
  static constexpr uint32_t kMaxSlots = 1u << 20;
  static constexpr uint32_t kRecentEvaluations = 16;
  // Results kept at most in a table of MaxSlots slots (a power of two).
  static constexpr uint32_t MaxCount(uint32_t maxSlots) { return maxSlots / 8 * 7; }

  // A smaller bound than kMaxSlots lets a test reach it.
  explicit TRPRoundedMemo(uint32_t maxSlots = kMaxSlots);

  long double Value(TRPMathFn fn, long double x, long double y = 0);
  // An evaluation of a note begins. The table is cut down to the results the
  // recent evaluations used when it has become four times too large for
  // them, and to the last evaluation's when it is full at its bound.
  void BeginEvaluation();
  // Results kept now, and room for them.
  uint32_t Count() const { return count_; }
  uint32_t Slots() const { return static_cast<uint32_t>(slots_.size()); }

 private:
  // 32 bytes: the operands' and the result's bits, mantissa and then sign
  // and exponent; the evaluation that last used it. Fn 0 marks an empty slot.
  struct TSlot {
    uint64_t X = 0, Y = 0, Result = 0;
    uint16_t XHigh = 0, YHigh = 0, ResultHigh = 0;
    uint8_t Fn = 0;
    uint8_t Used = 0;  // the low byte of the evaluation's number
  };
  static constexpr uint32_t kMinSlots = 64;
  // Tables up to this size are never cut down: they cost little.
  static constexpr uint32_t kKeepSlots = 1u << 13;

  size_t Home(const TSlot& key) const;
  // Room for a new result, growing the table when it is at its load; null
  // when it is full at its bound.
  TSlot* Room(const TSlot& key);
  // The table rebuilt with Slots slots, holding the results Keep accepts.
  template <class Keep>
  void Rebuild(size_t slots, Keep keep);
  size_t SlotsFor(size_t count) const;

  uint32_t maxSlots_;
  uint32_t maxCount_;
  std::vector<TSlot> slots_;
  uint32_t count_ = 0;
  uint32_t bits_ = 0;  // slots_ holds 1 << bits_ slots
  uint8_t evaluation_ = 0;
  // The number of results by the low byte of the evaluation that last used them.
  uint32_t usedBy_[256] = {};
};
