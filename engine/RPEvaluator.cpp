#include "LibConv.h"
#include "LibRPCore.h"
#include "LibRound.h"
#include "SysText.h"

namespace {

// The code of a failure raised while an operation ran. The engine's own
// exceptions and division by zero are tested before their base class.
int32_t CodeOfCurrentException() {
    try {
        throw;
    } catch (const ERPFormat&) {
        return RPERR_FORMAT;
    } catch (const ERPNotRef&) {
        return RPERR_NOTREF;
    } catch (const ERPNotLet&) {
        return RPERR_NOTLET;
    } catch (const ERPKAfure&) {
        return RPERR_OVERFLOW;
    } catch (const EZeroDivide&) {
        return RPERR_ZERODIV;
    } catch (const EMathError&) {
        return RPERR_MATH;
    } catch (const EListError&) {
        return RPERR_LIST;
    } catch (...) {
        return RPERR_UNKNOWN;
    }
}

}  // namespace

int32_t TRPCore::CalcLine(TRPItems& Items, TRPLinks& Statement, long double& Value) {
    Stack.Clear();
    ErrItems.Clear();
    Value = 0;
    int32_t code = 0;
    if (Statement.Count() == 1 || Statement.Count() == 2) {
        // A value or a sign and a value alone: nothing is computed or stored.
        code = RPERR_FORMAT;
        Items.Current = Statement.GetItem(0);
    } else {
        for (int i = 0; i < Statement.Count() && code == 0; ++i) {
            TRPItem* item = Statement.GetItem(i);
            Items.Current = item;
            if (item->Kind == rkNumber) {
                long double v;
                if (IsFloatStr(item->Text, v))
                    item->Value = v;
                else
                    code = RPERR_BADNUMBER;
                Stack.Push(item);
            } else if (item->Kind == rkIdent) {
                item->State = 0;   // looked up again when an operation takes it
                Stack.Push(item);
            } else if (item->Func && item->Func->Proc) {
                try {
                    (this->*(item->Func->Proc))(item);
                } catch (...) {
                    code = CodeOfCurrentException();
                }
            } else if (item->Kind == rkReserved) {
                code = RPERR_RESERVED;
            } else if (item->Kind == rkOpen) {
                code = RPERR_BRACKET;
            } else if (item->Kind == rkClose) {
                // A bracketed group leaves ")" and "(" right after its contents.
                if (i + 1 < Statement.Count() && Statement.GetItem(i + 1)->Kind == rkOpen)
                    ++i;
                else
                    code = RPERR_BRACKET;
            } else {
                code = RPERR_FORMAT;
            }
        }
        if (Stack.Count() == 1)
            Value = Stack.Top()->Value;
        else if (Stack.Count() > 1 && code == 0)
            code = RPERR_FORMAT;
    }
    if (code != 0) {
        // The item an operation named wins when it is a token of the note.
        if (ErrItems.Count() > 0 && Items.IndexOf(ErrItems.Top()) >= 0) Items.Current = ErrItems.Top();
        Items.SetError(code);
    }
    return code;
}

void TRPCore::ResolveItem(TRPItem* Item) {
    if (!Item) RaiseError(ERPFormat(), nullptr);
    if (Item->Kind != rkIdent || Item->State != 0) return;
    const TRPItem* var = VarTable.Find(Item->Text);
    if (!var) RaiseError(ERPNotRef(), Item);
    Item->RoundMode = var->RoundMode;
    Item->RoundDigits = var->RoundDigits;
    // Only the low 16 bits of mode and digits take part in rounding.
    Item->Value = RoundValue(static_cast<int16_t>(var->RoundDigits), static_cast<int16_t>(var->RoundMode), var->Value);
    Item->State = 2;
}

TRPItem* TRPCore::NewResult(const TRPItem* Op) {
    TRPItem* result = Results.NewItem();
    if (Op) {
        result->Col = Op->Col;
        result->Line = Op->Line;
    }
    return result;
}

void TRPCore::AssignValue(TRPItem* Op, const TRPPairChoice& ChoosePair) {
    TRPItem* target = Stack.Pop();
    TRPItem* value = Stack.Top();
    ResolveItem(value);
    if (!target) RaiseError(ERPFormat(), nullptr);
    if (target->Kind != rkIdent) RaiseError(ERPNotLet(), target);
    TRPItem* result = NewResult(Op);
    auto [mode, digits] = ChoosePair(*value);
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

void TRPCore::OpLet(TRPItem* Op) {
    AssignValue(Op, [](const TRPItem& value) { return std::make_pair(value.RoundMode, value.RoundDigits); });
}

void TRPCore::TakeBinary(TRPItem*& Left, TRPItem*& Right) {
    Right = Stack.Pop();
    Left = Stack.Top();
    ResolveItem(Left);
    ResolveItem(Right);
}

TRPItem* TRPCore::TakeUnary() {
    TRPItem* operand = Stack.Top();
    ResolveItem(operand);
    return operand;
}

std::string TRPCore::ErrorMessage(const TRPItems* Items, int32_t Code, bool WithLine) {
    std::string text = RPErrorText(Code);
    bool lineCode = Code == RPERR_OVERFLOW || (Code >= RPERR_BADNUMBER && Code <= RPERR_UNKNOWN);
    if (WithLine && Items && lineCode && Items->ErrItem && Items->IndexOf(Items->ErrItem) >= 0)
        text += RPFormatInt(JText("(%d行目)"), Items->ErrItem->Line + 1);
    return text;
}
