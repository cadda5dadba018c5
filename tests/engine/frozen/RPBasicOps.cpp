// The engine as it stood before its evaluation was made faster, kept whole
// in its own namespace so that the differential test can hold the faster
// engine to it bit for bit. Never changed; removed with that test.
// The basic operations of the engine: signs, + - * / in 80-bit arithmetic,
// the comma and the comparisons. Each takes its operands from the stack,
// checks its result explicitly (no floating-point trap is relied on) and
// leaves one result item in their place.

#include "tests/engine/frozen/LibRPCore.h"
#include "tests/engine/frozen/RPOpSupport.h"

namespace frozen {

void TRPCore::OpPlus(TRPItem* op) {
  TRPItem* a = TakeUnary();
  RPPutResult(*this, op, a->Value);
}

void TRPCore::OpMinus(TRPItem* op) {
  TRPItem* a = TakeUnary();
  RPPutResult(*this, op, a->Value * -1);
}

void TRPCore::OpAdd(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, a->Value + b->Value);
}

void TRPCore::OpSub(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, a->Value - b->Value);
}

void TRPCore::OpMul(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, a->Value * b->Value);
}

void TRPCore::OpDiv(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  if (b->Value == 0) RaiseError(EZeroDivide(), b);
  RPPutResult(*this, op, a->Value / b->Value);
}

// The arguments that commas separate stay on the stack for the function.
void TRPCore::OpComma(TRPItem* op) {}

// Comparisons compare the two 80-bit values exactly; the result is 1 or 0.
void TRPCore::OpEq(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, a->Value == b->Value ? 1 : 0);
}

void TRPCore::OpLt(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, a->Value < b->Value ? 1 : 0);
}

void TRPCore::OpGt(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, a->Value > b->Value ? 1 : 0);
}

void TRPCore::OpLe(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, a->Value <= b->Value ? 1 : 0);
}

void TRPCore::OpGe(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, a->Value >= b->Value ? 1 : 0);
}

void TRPCore::OpNe(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, a->Value != b->Value ? 1 : 0);
}

}  // namespace frozen
