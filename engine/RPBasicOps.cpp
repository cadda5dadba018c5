// The basic operations of the engine: signs, + - * / in 80-bit arithmetic,
// the comma and the comparisons. Each takes its operands from the stack,
// checks its result explicitly (no floating-point trap is relied on) and
// leaves one result item in their place.

#include <stdexcept>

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

// ---- Operations not yet available: until their real bodies replace these,
// each refuses the statement as a failure of unknown kind.

namespace {

[[noreturn]] void NotAvailable(const char* name) {
    throw std::logic_error(std::string("operation not available: ") + name);
}

}  // namespace

void TRPCore::OpPower(TRPItem*) { NotAvailable("OpPower"); }
void TRPCore::FnSqrt(TRPItem*) { NotAvailable("FnSqrt"); }
void TRPCore::FnCbr(TRPItem*) { NotAvailable("FnCbr"); }
void TRPCore::FnLog(TRPItem*) { NotAvailable("FnLog"); }
void TRPCore::FnLn(TRPItem*) { NotAvailable("FnLn"); }
void TRPCore::FnExp(TRPItem*) { NotAvailable("FnExp"); }
void TRPCore::FnSin(TRPItem*) { NotAvailable("FnSin"); }
void TRPCore::FnCos(TRPItem*) { NotAvailable("FnCos"); }
void TRPCore::FnTan(TRPItem*) { NotAvailable("FnTan"); }
void TRPCore::FnArcSin(TRPItem*) { NotAvailable("FnArcSin"); }
void TRPCore::FnArcCos(TRPItem*) { NotAvailable("FnArcCos"); }
void TRPCore::FnArcTan(TRPItem*) { NotAvailable("FnArcTan"); }
void TRPCore::FnSinh(TRPItem*) { NotAvailable("FnSinh"); }
void TRPCore::FnCosh(TRPItem*) { NotAvailable("FnCosh"); }
void TRPCore::FnTanh(TRPItem*) { NotAvailable("FnTanh"); }
void TRPCore::FnArcSinh(TRPItem*) { NotAvailable("FnArcSinh"); }
void TRPCore::FnArcCosh(TRPItem*) { NotAvailable("FnArcCosh"); }
void TRPCore::FnArcTanh(TRPItem*) { NotAvailable("FnArcTanh"); }
void TRPCore::FnDeg(TRPItem*) { NotAvailable("FnDeg"); }
void TRPCore::FnRad(TRPItem*) { NotAvailable("FnRad"); }
void TRPCore::FnGrad(TRPItem*) { NotAvailable("FnGrad"); }
void TRPCore::FnPai(TRPItem*) { NotAvailable("FnPai"); }
void TRPCore::FnInt(TRPItem*) { NotAvailable("FnInt"); }
void TRPCore::FnFix(TRPItem*) { NotAvailable("FnFix"); }
void TRPCore::FnFrac(TRPItem*) { NotAvailable("FnFrac"); }
void TRPCore::FnFact(TRPItem*) { NotAvailable("FnFact"); }
void TRPCore::OpMod(TRPItem*) { NotAvailable("OpMod"); }
void TRPCore::FnRound(TRPItem*) { NotAvailable("FnRound"); }
void TRPCore::FnRoundUp(TRPItem*) { NotAvailable("FnRoundUp"); }
void TRPCore::FnRoundDown(TRPItem*) { NotAvailable("FnRoundDown"); }
void TRPCore::FnAbs(TRPItem*) { NotAvailable("FnAbs"); }
void TRPCore::FnIf(TRPItem*) { NotAvailable("FnIf"); }
void TRPCore::OpAnd(TRPItem*) { NotAvailable("OpAnd"); }
void TRPCore::OpOr(TRPItem*) { NotAvailable("OpOr"); }
