// One statement evaluated in reverse-Polish order on the value stack, assignment, and error messages.
#include "foundation/LibConv.h"
#include "engine/LibRPCore.h"
#include "engine/RPEvalKernel.h"
#include "engine/number/LibRound.h"
#include "platform/SysText.h"

namespace {

// The full steps' stack: the statement's items and result items, the
// operations run by the engine through the table.
struct TItemMachine {
  struct TEscape {};
  TRPCore& Core;
  int32_t Push(TRPItem* item) {
    int32_t code = 0;
    if (item->Kind == rkNumber) {
      long double v;
      if (IsFloatStr(item->Text, v))
        item->Value = v;
      else
        code = RPERR_BADNUMBER;
    } else {
      item->State = 0;  // looked up again when an operation takes it
    }
    Core.Stack.Push(item);
    return code;
  }
  void Operate(TRPItem* item) { (Core.*(item->Func->Proc))(item); }
  void Failed(TRPItem*&) {}
  size_t Depth() const { return static_cast<size_t>(Core.Stack.Count()); }
};

}  // namespace

int32_t TRPCore::CalcLine(TRPItems& items, TRPLinks& statement, long double& value) {
  Stack.Clear();
  ErrItems.Clear();
  value = 0;
  TItemMachine machine{*this};
  const int32_t code = RPRunStatement(statement, machine, items.Current);
  if (Stack.Count() == 1) value = Stack.Top()->Value;
  if (code != 0) {
    // The item an operation named wins when it is a token of the note.
    if (ErrItems.Count() > 0 && items.IndexOf(ErrItems.Top()) >= 0) items.Current = ErrItems.Top();
    items.SetError(code);
  }
  return code;
}

void TRPCore::ResolveItem(TRPItem* item) {
  if (!item) RaiseError(ERPFormat(), nullptr);
  if (item->Kind != rkIdent || item->State != 0) return;
  const TRPItem* var = VarTable.Find(item->Text);
  if (!var) RaiseError(ERPNotRef(), item);
  RPTakeVariable(*this, *var, *item);
}

TRPItem* TRPCore::NewResult(const TRPItem* op) {
  TRPItem* result = Results.NewItem();
  if (op) {
    result->Col = op->Col;
    result->Line = op->Line;
  }
  return result;
}

void TRPCore::AssignValue(TRPItem* op, const TRPPairChoice& choosePair) {
  TRPItem* target = Stack.Pop();
  TRPItem* value = Stack.Top();
  ResolveItem(value);
  if (!target) RaiseError(ERPFormat(), nullptr);
  if (target->Kind != rkIdent) RaiseError(ERPNotLet(), target);
  TRPItem* result = NewResult(op);
  auto [mode, digits] = choosePair(*value);
  RPTakeAssigned(*target, value->Value, mode, digits);
  // The token keeps the assigned value for the reference text; the table
  // refers to a copy that lives in Results until the next calculation.
  RPStoreAssigned(*result, *target, value->Value, mode, digits);
  VarTable.Put(result);
  // The value of the statement is the assigned value, so a chain assigns it again.
  Stack.SetTop(result);
}

void TRPCore::OpLet(TRPItem* op) {
  AssignValue(op, [](const TRPItem& value) { return std::make_pair(value.RoundMode, value.RoundDigits); });
}

void TRPCore::TakeBinary(TRPItem*& left, TRPItem*& right) {
  right = Stack.Pop();
  left = Stack.Top();
  ResolveItem(left);
  ResolveItem(right);
}

TRPItem* TRPCore::TakeUnary() {
  TRPItem* operand = Stack.Top();
  ResolveItem(operand);
  return operand;
}

std::string TRPCore::ErrorMessage(const TRPItems* items, int32_t code, bool withLine) {
  if (withLine && items && items->ErrItem && items->IndexOf(items->ErrItem) >= 0)
    return ErrorMessageAt(code, items->ErrItem->Line);
  return RPErrorText(code);
}

std::string TRPCore::ErrorMessageAt(int32_t code, int32_t line) {
  std::string text = RPErrorText(code);
  const bool lineCode = code == RPERR_OVERFLOW || (code >= RPERR_BADNUMBER && code <= RPERR_UNKNOWN);
  if (lineCode) text += RPFormatInt(JText("(%d行目)"), line + 1);
  return text;
}
