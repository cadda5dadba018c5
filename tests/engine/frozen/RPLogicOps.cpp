// The engine as it stood before its evaluation was made faster, kept whole
// in its own namespace so that the differential test can hold the faster
// engine to it bit for bit. Never changed; removed with that test.
// The conditional function and the logical operators "&" and "|". Every
// non-zero value counts as true.

#include <cstdint>

#include "tests/engine/frozen/LibRPCore.h"
#include "tests/engine/frozen/RPOpSupport.h"

namespace frozen {

// All three arguments are resolved whichever branch is taken, so an undefined
// variable in the other branch still fails. The operator item keeps the
// condition's value: the reference text reads it to know which branch to hide.
void TRPCore::FnIf(TRPItem* op) {
  TRPItem* otherwise = Stack.Pop();
  TRPItem* then = Stack.Pop();
  TRPItem* condition = Stack.Top();
  ResolveItem(condition);
  ResolveItem(then);
  ResolveItem(otherwise);
  // Only the value is taken: the result has no rounding of its own.
  TRPItem* result = NewResult(op);
  result->Value = condition->Value != 0 ? then->Value : otherwise->Value;
  op->Value = condition->Value;
  Stack.SetTop(result);
}

// Both operands are truncated to 64-bit integers first, so 0.5 & 1 is 0.
void TRPCore::OpAnd(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, (RPTrunc64(a->Value) & RPTrunc64(b->Value)) != 0 ? 1.0L : 0.0L);
}

void TRPCore::OpOr(TRPItem* op) {
  TRPItem *a, *b;
  TakeBinary(a, b);
  RPPutResult(*this, op, (RPTrunc64(a->Value) | RPTrunc64(b->Value)) != 0 ? 1.0L : 0.0L);
}

}  // namespace frozen
