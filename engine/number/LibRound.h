#pragma once
// Rounding of 80-bit values to a decimal position. Decisions are taken on the
// value's 18-significant-digit text, so the digits the user sees decide, not the
// binary value just below or above them.
#include <cstdint>

#include "engine/number/NumberErrors.h"

// Rounding modes carried by values and variables; any other mode (items use -1)
// leaves a value unchanged.
constexpr int16_t ROUND_HALF_UP = 0;  // half away from zero
constexpr int16_t ROUND_DOWN = 1;     // toward zero
constexpr int16_t ROUND_UP = 2;       // away from zero
// Whether Mode is one of the three that round; RoundValue leaves a value as
// it is in any other mode (a zero made positive).
inline bool RoundsIn(int16_t mode) { return mode == ROUND_HALF_UP || mode == ROUND_DOWN || mode == ROUND_UP; }

// Raised when a power of ten or the rounded result leaves the 80-bit range
// (only for digit counts beyond about +-4931); the engine reports it as any
// other mathematical error.
class ERoundOverflow : public EMathError {
 public:
  ERoundOverflow() : EMathError("floating-point overflow in rounding") {}
};

// RoundValue of a value that is not zero, in a mode that rounds.
long double RoundNonZeroValue(int16_t digits, int16_t mode, long double value);

// Digits > 0 keeps that many decimals, 0 rounds to a whole number, -k to a
// multiple of 10^k. A zero value gives positive zero in every mode. Inline
// for the cases that round nothing: most values read carry no rounding mode.
inline long double RoundValue(int16_t digits, int16_t mode, long double value) {
  if (value == 0) return 0.0L;
  if (!RoundsIn(mode)) return value;
  return RoundNonZeroValue(digits, mode, value);
}
