#pragma once
// The transcendental functions of the formula language, correctly rounded: each
// result is the 80-bit value nearest to the exact one (64-bit significand, the
// format's exponent range with its subnormals, ties to even), worked out by
// MPFR. The C library's x87 versions miss the nearest value for a share of the
// arguments, and differently on different processors; these give the same bits
// everywhere. A small table keeps results already worked out, because MPFR
// takes microseconds a call and a note is evaluated again after every change.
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

// RPRoundedValue, remembered: a bounded table keyed by the function and the
// bits of its operands, in sets of kWays results. It starts small and grows
// with the distinct calls (before any set would overflow) up to kMaxSlots
// results; from then on a new result replaces the oldest of its set. The
// results are those of RPRoundedValue, bit for bit.
class TRPRoundedMemo {
 public:
  static constexpr uint32_t kWays = 8;  // results per set
  static constexpr uint32_t kMaxSlots = 1u << 16;

  long double Value(TRPMathFn fn, long double x, long double y = 0);
  // Results kept now, and room for them.
  uint32_t Count() const { return count_; }
  uint32_t Slots() const { return static_cast<uint32_t>(slots_.size()); }

 private:
  // 32 bytes: the operands' and the result's bits, mantissa and then sign
  // and exponent. Fn 0 marks an empty slot.
  struct TSlot {
    uint64_t X = 0, Y = 0, Result = 0;
    uint16_t XHigh = 0, YHigh = 0, ResultHigh = 0;
    uint8_t Fn = 0;
  };
  uint32_t SetOf(const TSlot& key) const;
  // Puts Slot first in its set; the set's last result drops out when it is
  // full and the table cannot grow.
  void Insert(const TSlot& slot);
  void Grow();

  std::vector<TSlot> slots_;
  uint32_t count_ = 0;
  uint32_t setBits_ = 0;  // slots_ holds kWays << setBits_ slots
};
