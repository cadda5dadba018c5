// One statement evaluated in reverse-Polish order on the value stack, assignment, and error messages.
#include "foundation/LibConv.h"
#include "engine/LibRPCore.h"
#include "engine/number/LibRound.h"
#include "platform/SysText.h"

int32_t TRPCore::CalcLine(TRPItems& items, TRPLinks& statement, long double& value) {
  Stack.Clear();
  ErrItems.Clear();
  value = 0;
  int32_t code = 0;
  if (statement.Count() == 1 || statement.Count() == 2) {
    // A value or a sign and a value alone: nothing is computed or stored.
    code = RPERR_FORMAT;
    items.Current = statement.GetItem(0);
  } else {
    for (int i = 0; i < statement.Count() && code == 0; ++i) {
      TRPItem* item = statement.GetItem(i);
      items.Current = item;
      if (item->Kind == rkNumber) {
        long double v;
        if (IsFloatStr(item->Text, v))
          item->Value = v;
        else
          code = RPERR_BADNUMBER;
        Stack.Push(item);
      } else if (item->Kind == rkIdent) {
        item->State = 0;  // looked up again when an operation takes it
        Stack.Push(item);
      } else if (item->Func && item->Func->Proc) {
        try {
          (this->*(item->Func->Proc))(item);
        } catch (...) {
          code = RPCodeOfCurrentException();
        }
      } else if (item->Kind == rkReserved) {
        code = RPERR_RESERVED;
      } else if (item->Kind == rkOpen) {
        code = RPERR_BRACKET;
      } else if (item->Kind == rkClose) {
        // A bracketed group leaves ")" and "(" right after its contents.
        if (i + 1 < statement.Count() && statement.GetItem(i + 1)->Kind == rkOpen)
          ++i;
        else
          code = RPERR_BRACKET;
      } else {
        code = RPERR_FORMAT;
      }
    }
    if (Stack.Count() == 1)
      value = Stack.Top()->Value;
    else if (Stack.Count() > 1 && code == 0)
      code = RPERR_FORMAT;
  }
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
  item->RoundMode = var->RoundMode;
  item->RoundDigits = var->RoundDigits;
  // Only the low 16 bits of mode and digits take part in rounding.
  item->Value = RoundCached(static_cast<int16_t>(var->RoundDigits), static_cast<int16_t>(var->RoundMode), var->Value);
  item->State = 2;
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
  target->Value = value->Value;
  target->RoundMode = mode;
  target->RoundDigits = digits;
  target->State = 1;
  // The token keeps the assigned value for the reference text; the table
  // refers to a copy that lives in Results until the next calculation.
  *result = *target;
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
