#include "LibRPSF.h"

#include <cmath>

#include "LibConv.h"
#include "LibFind.h"
#include "LibRPMath.h"
#include "LibStr.h"
#include "RPSFFormat.h"
#include "SysText.h"

namespace {

// Index of the item named Text among the first Count items of List (sorted by
// Text), or -1.
int FindSorted(const TRPItems& List, int Count, std::string_view Text) {
    return BinarySearchBy(Count, [&](int i) { return RPCompareText(List.GetItem(i)->Text, Text); });
}

bool IsSortedByText(const TRPItems& List) {
    for (int i = 1; i < List.Count(); ++i)
        if (RPCompareText(List.GetItem(i - 1)->Text, List.GetItem(i)->Text) > 0) return false;
    return true;
}

constexpr int OpAddKind = 0;
constexpr int OpSubKind = 1;
constexpr int OpMulKind = 2;
constexpr int OpDivKind = 3;

}  // namespace

TRPSF::TRPSF(TINIDoc& Settings) : Doc(&Settings) { ApplyDisplaySettings(); }

TRPSF::~TRPSF() = default;

void TRPSF::ApplyDisplaySettings() {
    const TINIDoc& doc = *Doc;
    struct Replacement {
        std::string Name;
        const std::string& Text;
    };
    const Replacement replacements[] = {
        {"+", doc.ReplaceAdd},         {"-", doc.ReplaceSub},          {"*", doc.ReplaceMul},
        {JText("×"), doc.ReplaceMul}, {"/", doc.ReplaceDiv},          {JText("÷"), doc.ReplaceDiv},
        {"=", doc.ReplaceEql},         {"pai", doc.ReplacePai},        {JText("π"), doc.ReplacePai},
        {"sqrt", doc.ReplaceSqr},      {JText("√"), doc.ReplaceSqr}, {"cbr", doc.ReplaceCbr},
        {JText("3√"), doc.ReplaceCbr},
    };
    for (const Replacement& r : replacements)
        if (TRPFunc* func = Funcs.Find(r.Name)) func->DispText = r.Text;

    struct Hiding {
        const char* Name;
        bool Hidden;
    };
    const Hiding hidings[] = {
        {"if", doc.NoDispIF},   {"round", doc.NoDispROUND}, {"roundup", doc.NoDispROUNDUP},
        {"rounddown", doc.NoDispROUNDDOWN}, {"int", doc.NoDispINT}, {"fix", doc.NoDispFIX},
        {"frac", doc.NoDispFRAC}, {"abs", doc.NoDispABS},
    };
    for (const Hiding& h : hidings)
        if (TRPFunc* func = Funcs.Find(h.Name)) func->Disp = !h.Hidden;
}

void TRPSF::OpLet(TRPItem* Op) {
    AssignValue(Op, [this](const TRPItem& value) {
        // Off: no rounding at all. On: the value's own rounding (a number's
        // written decimals, a variable, round()) wins over the note's.
        if (RoundMode < 0 || value.RoundMode < 0) return std::make_pair(RoundMode, RoundDigits);
        return std::make_pair(value.RoundMode, value.RoundDigits);
    });
}

void TRPSF::OpAdd(TRPItem* Op) {
    if (Doc->SisuFlg)
        TRPCore::OpAdd(Op);
    else
        Arithmetic(Op, OpAddKind);
}

void TRPSF::OpSub(TRPItem* Op) {
    if (Doc->SisuFlg)
        TRPCore::OpSub(Op);
    else
        Arithmetic(Op, OpSubKind);
}

void TRPSF::OpMul(TRPItem* Op) {
    if (Doc->SisuFlg)
        TRPCore::OpMul(Op);
    else
        Arithmetic(Op, OpMulKind);
}

void TRPSF::OpDiv(TRPItem* Op) {
    if (Doc->SisuFlg)
        TRPCore::OpDiv(Op);
    else
        Arithmetic(Op, OpDivKind);
}

// Decimal + - * /: the operands go in as their 18-decimal texts.
void TRPSF::Arithmetic(TRPItem* Op, int Kind) {
    TRPItem *left, *right;
    TakeBinary(left, right);
    if (Kind == OpDivKind && right->Value == 0) RaiseError(EZeroDivide(), right);
    long double value = DecimalCalc(left, right, Kind);
    TRPItem* result = NewResult(Op);
    result->Value = value;
    Stack.SetTop(result);
}

long double TRPSF::DecimalCalc(TRPItem* Left, TRPItem* Right, int Op) {
    // Each operand as its text with the pattern "0.##################" would
    // read, taken as digits rather than written out and read back.
    auto operand = [this](TRPItem* item, TRPPatternDigits& digits) {
        if (!std::isfinite(item->Value)) RaiseError(EMathError(RPErrorText(RPERR_MATH)), item);
        // The general text instead: the magnitude reaches 1e18, beyond the digits kept.
        if (!RPPatternDigits(item->Value, digits)) RaiseError(ERPKAfure(), item);
        return TDecOperand{digits.Negative, digits.Digits, digits.Count, digits.Exp};
    };
    TRPPatternDigits left, right;
    const TDecOperand a = operand(Left, left);
    const TDecOperand b = operand(Right, right);
    // A divisor below 5e-19 in magnitude is not 0 but writes as "0": the digit
    // division cannot take it, so it is a division by zero.
    if (Op == OpDivKind && b.Count == 0) RaiseError(EZeroDivide(), Right);
    long double value;
    if (DecCalcValue(Op, a, b, value)) return value;
    char buffer[DEC_TEXT_SIZE];
    const std::string_view result = DecCalc(Op, a, b, buffer);
    if (result.empty()) return 0;
    if (!IsFloatStr(result, value)) RaiseError(EMathError(RPErrorText(RPERR_MATH)), nullptr);
    return value;
}

int32_t TRPSF::Calc(TRPItems& Items, TRPLines& Lines, long double& Value) { return Calc(Items, Lines, Value, {}); }

int32_t TRPSF::Calc(TRPItems& Items, TRPLines& Lines, long double& Value,
                    const std::function<void(int)>& StatementDone) {
    Stack.Clear();
    ErrItems.Clear();
    VarTable.Clear();
    Results.Clear();
    // The variables of the previous calculation are known from the start.
    VarTable.AddAll(Vars);
    VarTable.AddAll(PctVars);

    Value = 0;
    int32_t code = 0;
    try {
        for (int i = 0; i < Lines.Count() && code == 0; ++i) {
            code = CalcLine(Items, *Lines.GetLinks(i), Value);
            if (StatementDone) StatementDone(i);
        }
    } catch (...) {
        SaveVars(Vars);
        SaveVars(PctVars);
        throw;
    }
    SaveVars(Vars);
    SaveVars(PctVars);
    return code;
}

void TRPSF::SaveVars(TRPItems& Target) {
    const bool percent = &Target == &PctVars;
    // Names are unique in VarTable, so new names are searched among the items
    // that were there before and the list is sorted once at the end.
    const int known = Target.Count();
    bool added = false;
    const auto wanted = [percent](const TRPItem* entry) {
        return entry->Kind == rkIdent && !entry->Text.empty() && (entry->Text[0] == '%') == percent;
    };
    // In byte order of the names, so that new names arrive sorted.
    for (const auto& [name, entry] : VarTable.SortedEntries(wanted)) {
        int found = FindSorted(Target, known, entry->Text);
        if (found < 0) {
            CopyItem(entry, Target.NewItem());
            added = true;
        } else {
            CopyItem(entry, Target.GetItem(found));
        }
    }
    if (added && !IsSortedByText(Target)) Target.Sort();
}

void TRPSF::CopyItem(const TRPItem* Source, TRPItem* Dest) {
    // Every field: texts, position, rounding, value, state, kind, mark, entry.
    if (Source != Dest) *Dest = *Source;
}

TRPItem* TRPSF::FindVar(std::string_view Name) {
    const std::string folded = MapString(Name, LCMAP_HALFWIDTH | LCMAP_LOWERCASE);
    if (folded.empty()) return nullptr;
    const TRPItems& list = folded[0] == '%' ? PctVars : Vars;
    int i = FindSorted(list, list.Count(), folded);
    return i < 0 ? nullptr : list.GetItem(i);
}

bool TRPSF::GetErrorPos(const TRPItems& Items, int32_t& Pos, int32_t& Len) const {
    Pos = -1;
    Len = -1;
    const int index = Items.ErrItem ? Items.IndexOf(Items.ErrItem) : -1;
    if (index < 0) return false;
    int32_t pos = 0;
    for (int i = 0; i < index; ++i) {
        const TRPItem* item = Items.GetItem(i);
        // The tokens cover the text; a line end counts as CR LF.
        pos += item->Kind == rkEndOfLine ? 2 : static_cast<int32_t>(item->OrgText.size());
    }
    Pos = pos;
    Len = static_cast<int32_t>(Items.ErrItem->OrgText.size());
    return true;
}
