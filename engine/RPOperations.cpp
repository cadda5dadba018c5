// Power, roots, logarithms, the exponential, the trigonometric and hyperbolic
// functions, the angle conversions and the constant pi. Angles are degrees.
// Every function refuses an argument outside its range before computing and
// checks its result, so no floating-point trap is needed. The transcendental
// results are correctly rounded (engine/number/RPRoundedFuncs.h), so a note
// gives the same values on every processor.

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/LibRPCore.h"
#include "engine/RPOpSupport.h"
#include "engine/number/RPRoundedFuncs.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kRadPerDeg = kPi / 180.0L;
constexpr long double kDegPerRad = 180.0L / kPi;
constexpr long double kGradPerRad = 200.0L / kPi;
// Just below ln(10^100): the exponential stays below 10^100.
constexpr long double kExpLimit = 230.2585092L;
// Exact in 80 bits.
constexpr long double kTrigLimit = 45000000000.0L;
constexpr long double kOneThird = 1.0L / 3.0L;

// x to the whole power n by repeated squaring and multiplying; 1 divided by
// that for a negative n, so 0 to a negative power divides by zero.
long double IntPower(long double x, int64_t n) {
  uint64_t e = n < 0 ? static_cast<uint64_t>(-n) : static_cast<uint64_t>(n);
  long double result = 1.0L;
  long double square = x;
  while (e != 0) {
    if (e & 1) result *= square;
    e >>= 1;
    if (e != 0) square *= square;
  }
  RPCheckFinite(result);
  if (n < 0) {
    if (result == 0) throw EZeroDivide();
    result = RPCheckFinite(1.0L / result);
  }
  return result;
}

// The general power: fixed answers for a zero exponent and a zero base, whole
// exponents by IntPower, everything else through the logarithm, which refuses
// a negative base and divides by zero for a zero base.
long double Power(TRPRoundedMemo& results, long double x, long double y) {
  if (y == 0) return 1.0L;
  if (x == 0 && y > 0) return 0.0L;
  if (y == truncl(y) && fabsl(y) <= 2147483647.0L) return IntPower(x, static_cast<int64_t>(y));
  if (x < 0) throw EMathError(RPErrorText(RPERR_MATH));
  if (x == 0) throw EZeroDivide();
  return RPCheckFinite(results.Value(TRPMathFn::Pow, x, y));
}

// The range limits are 80-bit powers of ten, worked out once.
long double Limit1e100() {
  static const long double limit = IntPower(10.0L, 100);
  return limit;
}
long double Limit5e99() {
  static const long double limit = 5.0L * IntPower(10.0L, 99);
  return limit;
}

[[noreturn]] void RefuseRange(TRPCore& core, TRPItem* operand) {
  core.RaiseError(EMathError(RPRangeErrorText()), operand);
}

}  // namespace

TRPRoundedMemo& TRPCore::FunctionResults() {
  if (!functionResults_) functionResults_ = std::make_shared<TRPRoundedMemo>();
  return *functionResults_;
}

void TRPCore::ShareFunctionResults(TRPCore& other) {
  other.FunctionResults();
  functionResults_ = other.functionResults_;
}

void TRPCore::UseFunctionResults(std::shared_ptr<TRPRoundedMemo> results) { functionResults_ = std::move(results); }

void TRPCore::NoteEvaluationBegins() {
  if (functionResults_) functionResults_->BeginEvaluation();
}

void TRPCore::OpPower(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, Power(FunctionResults(), a->Value, b->Value));
}

void TRPCore::FnSqrt(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (a->Value < 0 || a->Value >= Limit1e100()) RefuseRange(*this, a);
  RPPutResult(*this, op, sqrtl(a->Value));
}

// A negative argument passes the range test and then fails in the power,
// which takes the logarithm of a negative number.
void TRPCore::FnCbr(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) >= Limit1e100()) RefuseRange(*this, a);
  RPPutResult(*this, op, Power(FunctionResults(), a->Value, kOneThird));
}

void TRPCore::FnLog(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (a->Value <= 0 || a->Value >= Limit1e100()) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::Log10, a->Value));
}

void TRPCore::FnLn(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (a->Value <= 0 || a->Value >= Limit1e100()) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::Ln, a->Value));
}

void TRPCore::FnExp(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (a->Value <= -Limit1e100() || a->Value > kExpLimit) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::Exp, a->Value));
}

void TRPCore::FnSin(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) >= kTrigLimit) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::Sin, a->Value * kRadPerDeg));
}

void TRPCore::FnCos(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) >= kTrigLimit) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::Cos, a->Value * kRadPerDeg));
}

// Odd multiples of 90 have no tangent. The test truncates the argument to a
// 64-bit integer, so a whole multiple beyond that range is an invalid operation.
void TRPCore::FnTan(TRPItem* op) {
  TRPItem* a = TakeUnary();
  long double quarters = a->Value / 90.0L;
  if (quarters == truncl(quarters) && (RPTrunc64(a->Value) / 90) % 2 != 0) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::Tan, a->Value * kRadPerDeg));
}

void TRPCore::FnArcSin(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) > 1) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::ArcSin, a->Value) * kDegPerRad);
}

void TRPCore::FnArcCos(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) > 1) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::ArcCos, a->Value) * kDegPerRad);
}

void TRPCore::FnArcTan(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) >= Limit1e100()) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::ArcTan, a->Value) * kDegPerRad);
}

void TRPCore::FnSinh(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) > kExpLimit) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::Sinh, a->Value));
}

void TRPCore::FnCosh(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) > kExpLimit) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::Cosh, a->Value));
}

void TRPCore::FnTanh(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) >= Limit1e100()) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::Tanh, a->Value));
}

void TRPCore::FnArcSinh(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) >= Limit5e99()) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::ArcSinh, a->Value));
}

void TRPCore::FnArcCosh(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (a->Value < 1 || a->Value >= Limit5e99()) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::ArcCosh, a->Value));
}

void TRPCore::FnArcTanh(TRPItem* op) {
  TRPItem* a = TakeUnary();
  if (fabsl(a->Value) >= 1) RefuseRange(*this, a);
  RPPutResult(*this, op, FunctionResults().Value(TRPMathFn::ArcTanh, a->Value));
}

void TRPCore::FnDeg(TRPItem* op) {
  TRPItem* a = TakeUnary();
  RPPutResult(*this, op, a->Value * kDegPerRad);
}

void TRPCore::FnRad(TRPItem* op) {
  TRPItem* a = TakeUnary();
  RPPutResult(*this, op, a->Value * kRadPerDeg);
}

void TRPCore::FnGrad(TRPItem* op) {
  TRPItem* a = TakeUnary();
  RPPutResult(*this, op, (a->Value * kRadPerDeg) * kGradPerRad);
}

// A constant takes no operand: its result is pushed.
void TRPCore::FnPai(TRPItem* op) {
  TRPItem* result = NewResult(op);
  result->Value = kPi;
  Stack.Push(result);
}
