// The basic operations of the engine: signs, + - * / in 80-bit arithmetic,
// the comma and the comparisons. Each takes its operands from the stack,
// checks its result explicitly (no floating-point trap is relied on) and
// leaves one result item in their place.

#include "LibRPCore.h"
#include "RPOpSupport.h"

void TRPCore::OpPlus(TRPItem* Op) {
    TRPItem* a = TakeUnary();
    RPPutResult(*this, Op, a->Value);
}

void TRPCore::OpMinus(TRPItem* Op) {
    TRPItem* a = TakeUnary();
    RPPutResult(*this, Op, a->Value * -1);
}

void TRPCore::OpAdd(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    RPPutResult(*this, Op, a->Value + b->Value);
}

void TRPCore::OpSub(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    RPPutResult(*this, Op, a->Value - b->Value);
}

void TRPCore::OpMul(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    RPPutResult(*this, Op, a->Value * b->Value);
}

void TRPCore::OpDiv(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    if (b->Value == 0) RaiseError(EZeroDivide(), b);
    RPPutResult(*this, Op, a->Value / b->Value);
}

// The arguments that commas separate stay on the stack for the function.
void TRPCore::OpComma(TRPItem* Op) {}

// Comparisons compare the two 80-bit values exactly; the result is 1 or 0.
void TRPCore::OpEq(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    RPPutResult(*this, Op, a->Value == b->Value ? 1 : 0);
}

void TRPCore::OpLt(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    RPPutResult(*this, Op, a->Value < b->Value ? 1 : 0);
}

void TRPCore::OpGt(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    RPPutResult(*this, Op, a->Value > b->Value ? 1 : 0);
}

void TRPCore::OpLe(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    RPPutResult(*this, Op, a->Value <= b->Value ? 1 : 0);
}

void TRPCore::OpGe(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    RPPutResult(*this, Op, a->Value >= b->Value ? 1 : 0);
}

void TRPCore::OpNe(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    RPPutResult(*this, Op, a->Value != b->Value ? 1 : 0);
}
