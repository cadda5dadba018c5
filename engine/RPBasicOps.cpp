// The basic operations of the engine: signs, + - * / in 80-bit arithmetic,
// the comma and the comparisons, each the evaluation kernel's operation on
// the operands it takes from the stack.

#include "engine/LibRPCore.h"
#include "engine/RPEvalKernel.h"

namespace {

constexpr auto kBinary = [](TRPBasicOp kind, long double a, long double b, TRPOperand& named) {
  return RPBasicValue(kind, a, b, named);
};

}  // namespace

void TRPCore::OpPlus(TRPItem* op) { PutBasic(op, TRPBasicOp::Plus, kBinary); }

void TRPCore::OpMinus(TRPItem* op) { PutBasic(op, TRPBasicOp::Minus, kBinary); }

void TRPCore::OpAdd(TRPItem* op) { PutBasic(op, TRPBasicOp::Add, kBinary); }

void TRPCore::OpSub(TRPItem* op) { PutBasic(op, TRPBasicOp::Sub, kBinary); }

void TRPCore::OpMul(TRPItem* op) { PutBasic(op, TRPBasicOp::Mul, kBinary); }

void TRPCore::OpDiv(TRPItem* op) { PutBasic(op, TRPBasicOp::Div, kBinary); }

// The arguments that commas separate stay on the stack for the function.
void TRPCore::OpComma(TRPItem* op) {}

// Comparisons compare the two 80-bit values exactly; the result is 1 or 0.
void TRPCore::OpEq(TRPItem* op) { PutBasic(op, TRPBasicOp::Eq, kBinary); }

void TRPCore::OpLt(TRPItem* op) { PutBasic(op, TRPBasicOp::Lt, kBinary); }

void TRPCore::OpGt(TRPItem* op) { PutBasic(op, TRPBasicOp::Gt, kBinary); }

void TRPCore::OpLe(TRPItem* op) { PutBasic(op, TRPBasicOp::Le, kBinary); }

void TRPCore::OpGe(TRPItem* op) { PutBasic(op, TRPBasicOp::Ge, kBinary); }

void TRPCore::OpNe(TRPItem* op) { PutBasic(op, TRPBasicOp::Ne, kBinary); }
