// TRPSF: the note's settings applied, decimal or binary + - * /, kept variables and the deferred full steps.
#include "engine/LibRPSF.h"

#include <cmath>

#include "foundation/LibConv.h"
#include "foundation/LibFind.h"
#include "engine/number/LibRPMath.h"
#include "foundation/LibStr.h"
#include "engine/RPNoteStream.h"
#include "engine/number/RPSFFormat.h"
#include "engine/RPEvalKernel.h"
#include "engine/RPValueMemo.h"
#include "platform/SysText.h"

namespace {

// Index of the item named Text among the first Count items of List (sorted by
// Text), or -1.
int FindSorted(const TRPItems& List, int count, std::string_view Text) {
  return BinarySearchBy(count, [&](int i) { return RPCompareText(List.GetItem(i)->Text, Text); });
}

bool IsSortedByText(const TRPItems& list) {
  for (int i = 1; i < list.Count(); ++i)
    if (RPCompareText(list.GetItem(i - 1)->Text, list.GetItem(i)->Text) > 0) return false;
  return true;
}

constexpr int OpDivKind = 3;

}  // namespace

TRPSF::TRPSF(TINIDoc& settings) : Doc(&settings), sfMemos_(std::make_unique<TRPSFMemos>()) { ApplyDisplaySettings(); }

TRPSF::~TRPSF() = default;

void TRPSF::ApplyDisplaySettings() {
  const TINIDoc& doc = *Doc;
  struct Replacement {
    std::string Name;
    const std::string& Text;
  };
  const Replacement replacements[] = {
      {"+", doc.ReplaceAdd},         {"-", doc.ReplaceSub},        {"*", doc.ReplaceMul},
      {JText("×"), doc.ReplaceMul},  {"/", doc.ReplaceDiv},        {JText("÷"), doc.ReplaceDiv},
      {"=", doc.ReplaceEql},         {"pai", doc.ReplacePai},      {JText("π"), doc.ReplacePai},
      {"sqrt", doc.ReplaceSqr},      {JText("√"), doc.ReplaceSqr}, {"cbr", doc.ReplaceCbr},
      {JText("3√"), doc.ReplaceCbr},
  };
  for (const Replacement& r : replacements)
    if (TRPFunc* func = Funcs.Find(r.Name)) func->DispText = r.Text;

  for (const TNoDispFunc& h : NoDispFuncs)
    if (TRPFunc* func = Funcs.Find(h.Func)) func->Disp = !(doc.*h.DocField);
}

void TRPSF::ApplyDocSettings() {
  if (Doc->CalFlg) {
    RoundMode = Doc->CalType;
    RoundDigits = Doc->CalClm;
  } else {
    RoundMode = -1;
    RoundDigits = 0;
  }
  ApplyDisplaySettings();
}

void TRPSF::OpLet(TRPItem* op) {
  AssignValue(op, [this](const TRPItem& value) { return AssignedRounding(value.RoundMode, value.RoundDigits); });
}

void TRPSF::OpAdd(TRPItem* op) { PutBasic(op, TRPBasicOp::Add, SFBasic()); }

void TRPSF::OpSub(TRPItem* op) { PutBasic(op, TRPBasicOp::Sub, SFBasic()); }

void TRPSF::OpMul(TRPItem* op) { PutBasic(op, TRPBasicOp::Mul, SFBasic()); }

void TRPSF::OpDiv(TRPItem* op) { PutBasic(op, TRPBasicOp::Div, SFBasic()); }

namespace {

// RPPatternDigits of Value, from Memos or put there; valid until the next value is put.
inline const TRPSFMemos::TDigits& DigitsOf(TRPSFMemos& memos, long double value) {
  const TRPValueKey key = RPValueKey(value);
  if (const TRPSFMemos::TDigits* known = memos.Digits.Find(key)) return *known;
  TRPSFMemos::TDigits digits;
  digits.Written = RPPatternDigits(value, digits.Digits);
  const TRPPatternDigits& d = digits.Digits;
  TDecSmallOperand small;
  digits.Small = DecSmallOperand(d.Negative, d.Coef, d.Count, d.Exp, small);
  digits.NonNeg = small.NonNeg;
  digits.Scale = static_cast<int8_t>(small.Scale);
  return memos.Digits.Put(key, digits);
}

// An operand of exact decimal arithmetic as its text with the pattern
// "0.##################" would read, taken as digits rather than written out
// and read back: as a whole number and its scale, which most operations need
// alone (false when DecCalcSmall cannot take it), and Count significant
// digits. Which is the operand a failure names.
[[gnu::always_inline]] inline bool DecimalOperand(TRPSFMemos& memos, long double value, TDecSmallOperand& small,
                                                  int& count, TRPOperand which, TRPOperand& named) {
  if (!std::isfinite(value)) {
    named = which;
    throw EMathError(RPErrorText(RPERR_MATH));
  }
  const TRPSFMemos::TDigits& known = DigitsOf(memos, value);
  // The general text instead: the magnitude reaches 1e18, beyond the digits kept.
  if (!known.Written) {
    named = which;
    throw ERPKAfure();
  }
  count = known.Digits.Count;
  small = {known.Digits.Coef, known.Scale, known.NonNeg};
  return known.Small;
}

}  // namespace

bool TRPSF::PatternDigitsCached(long double value, TRPPatternDigits& out) {
  const TRPSFMemos::TDigits& known = DigitsOf(*sfMemos_, value);
  out = known.Digits;
  return known.Written;
}

long double TRPSF::DecimalCalc(TRPItem* leftItem, TRPItem* rightItem, int op) {
  TRPOperand named = TRPOperand::None;
  try {
    return DecimalValue(leftItem->Value, rightItem->Value, op, named);
  } catch (...) {
    if (TRPItem* item = named == TRPOperand::Left ? leftItem : named == TRPOperand::Right ? rightItem : nullptr)
      ErrItems.Push(item);
    throw;
  }
}

long double TRPSF::DecimalValue(long double a, long double b, int op, TRPOperand& named) {
  TDecSmallOperand x, y;
  int countA, countB;
  const bool smallA = DecimalOperand(*sfMemos_, a, x, countA, TRPOperand::Left, named);
  const bool smallB = DecimalOperand(*sfMemos_, b, y, countB, TRPOperand::Right, named);
  // A divisor below 5e-19 in magnitude is not 0 but writes as "0": the digit
  // division cannot take it, so it is a division by zero.
  if (op == OpDivKind && countB == 0) {
    named = TRPOperand::Right;
    throw EZeroDivide();
  }
  long double value;
  if (smallA && smallB && DecCalcSmall(op, x, y, value) == TDecSmall::Value) return value;
  // The digits themselves, for the few operations that need them.
  TRPPatternDigits left, right;
  PatternDigitsCached(a, left);
  PatternDigitsCached(b, right);
  const TDecOperand da{left.Negative, left.Digits, left.Count, left.Exp, true, left.Coef};
  const TDecOperand db{right.Negative, right.Digits, right.Count, right.Exp, true, right.Coef};
  if (DecCalcValue(op, da, db, value)) return value;
  char buffer[DEC_TEXT_SIZE];
  const std::string_view result = DecCalc(op, da, db, buffer);
  if (result.empty()) return 0;
  if (!IsFloatStr(result, value)) throw EMathError(RPErrorText(RPERR_MATH));
  return value;
}

int32_t TRPSF::Calc(TRPItems& items, TRPLines& lines, long double& value) { return Calc(items, lines, value, {}); }

int32_t TRPSF::Calc(TRPItems& items, TRPLines& lines, long double& value,
                    const std::function<void(int)>& statementDone) {
  return RunStatements(items, lines, value, statementDone, true);
}

int32_t TRPSF::CalcStatements(TRPItems& items, TRPLines& lines, long double& value,
                              const std::function<void(int)>& statementDone) {
  return RunStatements(items, lines, value, statementDone, false);
}

int32_t TRPSF::RunStatements(TRPItems& items, TRPLines& lines, long double& value,
                             const std::function<void(int)>& statementDone, bool saved) {
  Stack.Clear();
  ErrItems.Clear();
  VarTable.Clear();
  Results.Clear();
  // The variables of the previous calculation are known from the start.
  if (saved) {
    VarTable.AddAll(Vars);
    VarTable.AddAll(PctVars);
  }

  value = 0;
  int32_t code = 0;
  try {
    for (int i = 0; i < lines.Count() && code == 0; ++i) {
      code = CalcLine(items, *lines.GetLinks(i), value);
      if (statementDone) statementDone(i);
    }
  } catch (...) {
    if (saved) {
      SaveVars(Vars);
      SaveVars(PctVars);
    }
    throw;
  }
  if (saved) {
    SaveVars(Vars);
    SaveVars(PctVars);
  }
  return code;
}

void TRPSF::SaveVars(TRPItems& target) {
  const bool percent = &target == &PctVars;
  // Names are unique in VarTable, so new names are searched among the items
  // that were there before and the list is sorted once at the end.
  const int known = target.Count();
  bool added = false;
  const auto wanted = [percent](const TRPItem* entry) {
    return entry->Kind == rkIdent && !entry->Text.empty() && (entry->Text[0] == '%') == percent;
  };
  // In byte order of the names, so that new names arrive sorted.
  for (const auto& [name, entry] : VarTable.SortedEntries(wanted)) {
    int found = FindSorted(target, known, entry->Text);
    if (found < 0) {
      CopyItem(entry, target.NewItem());
      added = true;
    } else {
      CopyItem(entry, target.GetItem(found));
    }
  }
  if (added && !IsSortedByText(target)) target.Sort();
}

void TRPSF::CopyItem(const TRPItem* source, TRPItem* dest) {
  // Every field: texts, position, rounding, value, state, kind, mark, entry.
  if (source != dest) *dest = *source;
}

TRPNoteStream& TRPSF::NoteStream() {
  if (!stream_) stream_ = std::make_unique<TRPNoteStream>(*this);
  return *stream_;
}

void TRPSF::CompletePending() const {
  if (!pending_) return;
  // Taken out first: making the items is a calculation, which drops it.
  std::function<void()> make = std::move(pending_);
  pending_ = nullptr;
  make();
}

TRPItem* TRPSF::FindVar(std::string_view name) {
  const std::string folded = MapString(name, LCMAP_HALFWIDTH | LCMAP_LOWERCASE);
  if (folded.empty()) return nullptr;
  const TRPItems& list = folded[0] == '%' ? PctVars : Vars;
  int i = FindSorted(list, list.Count(), folded);
  return i < 0 ? nullptr : list.GetItem(i);
}

bool TRPSF::GetErrorPos(const TRPItems& items, int32_t& pos, int32_t& len) const {
  CompletePending();
  pos = -1;
  len = -1;
  const int index = items.ErrItem ? items.IndexOf(items.ErrItem) : -1;
  if (index < 0) return false;
  int32_t offset = 0;
  for (int i = 0; i < index; ++i) {
    const TRPItem* item = items.GetItem(i);
    // The tokens cover the text; a line end counts as CR LF.
    offset += item->Kind == rkEndOfLine ? 2 : static_cast<int32_t>(item->OrgText.size());
  }
  pos = offset;
  len = static_cast<int32_t>(items.ErrItem->OrgText.size());
  return true;
}
