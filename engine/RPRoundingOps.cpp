// Whole and fraction parts, the factorial, the remainder, the rounding
// functions and the absolute value.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "foundation/LibConv.h"
#include "engine/LibRPCore.h"
#include "engine/number/LibRound.h"
#include "engine/RPOpSupport.h"

namespace {

// Digit counts beyond this would need powers of ten outside the 80-bit range.
constexpr int32_t kMaxRoundDigits = 4931;
constexpr long double kMaxFactorial = 170.0L;

bool HasFraction(long double x) { return x != truncl(x); }

// The one 64-bit quotient that does not exist. Like the integer division by
// zero it is a failure of no known kind, checked so the processor never traps.
class EIntOverflow : public std::overflow_error {
 public:
  EIntOverflow() : std::overflow_error("integer overflow") {}
};

// Rounds the value (first argument) to the digit count (second argument). The
// result carries its rounding so that an assignment can pass it on.
void RoundOperation(TRPCore& core, TRPItem* op, int16_t mode) {
  TRPItem* b = core.Stack.Pop();
  TRPItem* a = core.Stack.Top();
  core.ResolveItem(a);
  core.ResolveItem(b);
  // Only the low 32 bits of the digit count are taken.
  const int32_t digits = static_cast<int32_t>(static_cast<uint32_t>(RPTrunc64(b->Value)));
  if (digits > kMaxRoundDigits || digits < -kMaxRoundDigits) core.RaiseError(ERPKAfure(), b);
  long double value;
  try {
    value = RPCheckFinite(core.RoundCached(static_cast<int16_t>(digits), mode, a->Value));
  } catch (...) {
    core.RaiseError(EMathError(RPErrorText(RPERR_MATH)), b);
  }
  TRPItem* result = core.NewResult(op);
  result->RoundMode = mode;
  result->RoundDigits = digits;
  result->Value = value;
  core.Stack.SetTop(result);
}

}  // namespace

// The greatest whole number not above a.
void TRPCore::FnInt(TRPItem* op) {
  TRPItem* a = TakeUnary();
  const int64_t whole = RPTrunc64(a->Value);
  long double value = static_cast<long double>(whole);
  if (a->Value < 0 && a->Value != value) value -= 1;
  RPPutResult(*this, op, value);
}

void TRPCore::FnFix(TRPItem* op) {
  TRPItem* a = TakeUnary();
  RPPutResult(*this, op, static_cast<long double>(RPTrunc64(a->Value)));
}

// The fraction part with the sign of a, rounded to the decimals a shows at 18
// significant digits, which removes the noise of the binary subtraction.
void TRPCore::FnFrac(TRPItem* op) {
  TRPItem* a = TakeUnary();
  const long double v = a->Value;
  long double value = v;
  if (!(v > -1 && v < 1)) {
    const std::string text = FloatToText18(v);
    const size_t point = text.find('.');
    // The text has a point exactly when the value shows decimals.
    if (point == std::string::npos) {
      value = 0;
    } else {
      const int16_t decimals = static_cast<int16_t>(text.size() - point - 1);
      value = RoundCached(decimals, ROUND_HALF_UP, v - truncl(v));
    }
  }
  RPPutResult(*this, op, value);
}

// A fraction argument counts as its whole part.
void TRPCore::FnFact(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (!(a->Value >= 0)) RaiseError(EMathError(RPNegativeErrorText()), a);
  if (a->Value > kMaxFactorial) RaiseError(ERPKAfure(), a);
  const int n = static_cast<int>(floorl(a->Value));
  long double f = 1.0L;
  for (int k = 2; k <= n; ++k) f *= k;
  RPPutResult(*this, op, f);
}

// The remainder of the 64-bit division, with the sign of the dividend. Each
// operand is checked for a fraction as soon as it is resolved.
void TRPCore::OpMod(TRPItem* op) {
  TRPItem* b = Stack.Pop();
  TRPItem* a = Stack.Top();
  ResolveItem(a);
  if (HasFraction(a->Value)) RaiseError(EMathError(RPFractionErrorText()), a);
  ResolveItem(b);
  if (HasFraction(b->Value)) RaiseError(EMathError(RPFractionErrorText()), b);
  const int64_t dividend = RPTrunc64(a->Value);
  const int64_t divisor = RPTrunc64(b->Value);
  if (divisor == 0) throw EDivByZero();
  if (divisor == -1 && dividend == std::numeric_limits<int64_t>::min()) throw EIntOverflow();
  RPPutResult(*this, op, static_cast<long double>(dividend % divisor));
}

void TRPCore::FnRound(TRPItem* op) { RoundOperation(*this, op, ROUND_HALF_UP); }

void TRPCore::FnRoundUp(TRPItem* op) { RoundOperation(*this, op, ROUND_UP); }

void TRPCore::FnRoundDown(TRPItem* op) { RoundOperation(*this, op, ROUND_DOWN); }

void TRPCore::FnAbs(TRPItem* op) {
  TRPItem* a = TakeUnary();
  RPPutResult(*this, op, fabsl(a->Value));
}
