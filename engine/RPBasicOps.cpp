// The basic operations of the engine: signs, + - * / in 80-bit arithmetic,
// the comma and the comparisons. Each takes its operands from the stack,
// checks its result explicitly (no floating-point trap is relied on) and
// leaves one result item in their place.

#include "LibRPCore.h"

void TRPCore::OpPlus(TRPItem* Op) {
    TRPItem* a = TakeUnary();
    TRPItem* r = NewResult(Op);
    r->Value = a->Value;
    Stack.SetTop(r);
}

void TRPCore::OpMinus(TRPItem* Op) {
    TRPItem* a = TakeUnary();
    TRPItem* r = NewResult(Op);
    r->Value = a->Value * -1;
    Stack.SetTop(r);
}

void TRPCore::OpAdd(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    long double v = RPCheckFinite(a->Value + b->Value);
    TRPItem* r = NewResult(Op);
    r->Value = v;
    Stack.SetTop(r);
}

void TRPCore::OpSub(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    long double v = RPCheckFinite(a->Value - b->Value);
    TRPItem* r = NewResult(Op);
    r->Value = v;
    Stack.SetTop(r);
}

void TRPCore::OpMul(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    long double v = RPCheckFinite(a->Value * b->Value);
    TRPItem* r = NewResult(Op);
    r->Value = v;
    Stack.SetTop(r);
}

void TRPCore::OpDiv(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    if (b->Value == 0) RaiseError(EZeroDivide(), b);
    long double v = RPCheckFinite(a->Value / b->Value);
    TRPItem* r = NewResult(Op);
    r->Value = v;
    Stack.SetTop(r);
}

// The arguments that commas separate stay on the stack for the function.
void TRPCore::OpComma(TRPItem* Op) {}

// Comparisons compare the two 80-bit values exactly; the result is 1 or 0.
void TRPCore::OpEq(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    TRPItem* r = NewResult(Op);
    r->Value = a->Value == b->Value ? 1 : 0;
    Stack.SetTop(r);
}

void TRPCore::OpLt(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    TRPItem* r = NewResult(Op);
    r->Value = a->Value < b->Value ? 1 : 0;
    Stack.SetTop(r);
}

void TRPCore::OpGt(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    TRPItem* r = NewResult(Op);
    r->Value = a->Value > b->Value ? 1 : 0;
    Stack.SetTop(r);
}

void TRPCore::OpLe(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    TRPItem* r = NewResult(Op);
    r->Value = a->Value <= b->Value ? 1 : 0;
    Stack.SetTop(r);
}

void TRPCore::OpGe(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    TRPItem* r = NewResult(Op);
    r->Value = a->Value >= b->Value ? 1 : 0;
    Stack.SetTop(r);
}

void TRPCore::OpNe(TRPItem* Op) {
    TRPItem *a, *b;
    TakeBinary(a, b);
    TRPItem* r = NewResult(Op);
    r->Value = a->Value != b->Value ? 1 : 0;
    Stack.SetTop(r);
}
