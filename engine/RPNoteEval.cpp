// TRPNoteEval: names, numbers, + - * /, signs, comparisons, assignments on a value stack; the rest by the engine.
#include "engine/RPNoteEval.h"

#include <cmath>
#include <typeinfo>

namespace {

// Something the engine would do that is not worked here: the note is left
// to the engine's full steps.
struct EUnsure {};

[[noreturn]] void Unsure() { throw EUnsure(); }

}  // namespace

TRPNoteEval::TRPNoteEval(TRPSF& engine) : engine_(engine) {
  struct TRow {
    TRPProc Proc;
    TOp Op;
  };
  const TRow rows[] = {
      {&TRPCore::OpLet, TOp::Let},     {&TRPCore::OpAdd, TOp::Add},     {&TRPCore::OpSub, TOp::Sub},
      {&TRPCore::OpMul, TOp::Mul},     {&TRPCore::OpDiv, TOp::Div},     {&TRPCore::OpPlus, TOp::Plus},
      {&TRPCore::OpMinus, TOp::Minus}, {&TRPCore::OpEq, TOp::Eq},       {&TRPCore::OpLt, TOp::Lt},
      {&TRPCore::OpGt, TOp::Gt},       {&TRPCore::OpLe, TOp::Le},       {&TRPCore::OpGe, TOp::Ge},
      {&TRPCore::OpNe, TOp::Ne},       {&TRPCore::OpComma, TOp::Comma},
  };
  for (int i = 0; i < engine.Funcs.Count(); ++i) {
    const TRPFunc* func = engine.Funcs.Get(i);
    TOp op = TOp::Other;
    for (const TRow& row : rows)
      if (func->Proc && func->Proc == row.Proc) op = row.Op;
    ops_.emplace(func, op);
  }
}

void TRPNoteEval::Begin() {
  engine_.Stack.Clear();
  engine_.ErrItems.Clear();
  // The names of the last note are kept: the next one mostly has them again.
  engine_.VarTable.Forget();
  engine_.Results.Clear();
  engine_.Vars.Clear();
  engine_.PctVars.Clear();
  unnamed_.Clear();
  // The operations worked here are those of the note's engine class; a class
  // derived from it may replace them, and then the engine runs them all.
  own_ = typeid(engine_) == typeid(TRPSF);
  binary_ = engine_.Doc->SisuFlg;
}

void TRPNoteEval::End() {
  // One item per name: the names differ.
  engine_.Vars.SortDistinct();
  engine_.PctVars.SortDistinct();
}

TRPNoteEval::TOp TRPNoteEval::OpOf(const TRPFunc* func) const {
  if (!own_) return TOp::Other;
  auto it = ops_.find(func);
  return it == ops_.end() ? TOp::Other : it->second;
}

int32_t TRPNoteEval::Evaluate(const TRPRefs<TRPNoteToken>& statement, TRPNoteToken*& errorToken) {
  errorToken = nullptr;
  // An engine of another class evaluates the whole note itself.
  if (!own_) return kRPNoteUnsure;
  const int count = statement.Count();
  // A value or a sign and a value alone: nothing is computed.
  if (count == 1 || count == 2) {
    errorToken = statement.GetItem(0);
    return RPERR_FORMAT;
  }
  stack_.clear();
  results_ = false;
  engine_.ErrItems.Clear();
  int32_t code = 0;
  TRPNoteToken* current = nullptr;  // the token a failure is pinned to
  for (int i = 0; i < count && code == 0; ++i) {
    TRPNoteToken* item = statement.GetItem(i);
    current = item;
    if (item->Kind == rkNumber || item->Kind == rkIdent) {
      // A name is looked up again when an operation takes it.
      if (item->Kind == rkIdent) item->State = 0;
      stack_.push_back({item, item->Value, item->RoundMode, item->RoundDigits, item->State, item->Kind, {}});
    } else if (item->Func && item->Func->Proc) {
      raisedBy_ = nullptr;
      try {
        Operate(item);
      } catch (const EUnsure&) {
        return kRPNoteUnsure;
      } catch (...) {
        code = RPCodeOfCurrentException();
        // The token an operation named wins.
        if (raisedBy_) current = raisedBy_;
      }
    } else if (item->Kind == rkReserved) {
      code = RPERR_RESERVED;
    } else if (item->Kind == rkOpen) {
      code = RPERR_BRACKET;
    } else if (item->Kind == rkClose) {
      // A bracketed group leaves ")" and "(" right after its contents.
      if (i + 1 < count && statement.GetItem(i + 1)->Kind == rkOpen)
        ++i;
      else
        code = RPERR_BRACKET;
    } else {
      code = RPERR_FORMAT;
    }
  }
  if (code == 0 && stack_.size() > 1) code = RPERR_FORMAT;
  if (results_) engine_.Results.Clear();
  if (code != 0) errorToken = current;
  return code;
}

void TRPNoteEval::Operate(TRPNoteToken* op) {
  switch (const TOp kind = OpOf(op->Func)) {
    case TOp::Let:
      Assign();
      break;
    case TOp::Add:
    case TOp::Sub:
    case TOp::Mul:
    case TOp::Div:
      Arithmetic(kind);
      break;
    case TOp::Plus:
      PutResult(TakeUnary().Value);
      break;
    case TOp::Minus:
      PutResult(TakeUnary().Value * -1);
      break;
    case TOp::Eq:
    case TOp::Lt:
    case TOp::Gt:
    case TOp::Le:
    case TOp::Ge:
    case TOp::Ne: {
      const TValue right = TakeBinary();
      const long double a = stack_.back().Value;
      const long double b = right.Value;
      bool holds = kind == TOp::Eq   ? a == b
                   : kind == TOp::Lt ? a < b
                   : kind == TOp::Gt ? a > b
                   : kind == TOp::Le ? a <= b
                   : kind == TOp::Ge ? a >= b
                                     : a != b;
      PutResult(holds ? 1 : 0);
      break;
    }
    case TOp::Comma:
      break;  // the arguments stay on the stack for the function
    case TOp::Other:
      EngineOperation(op);
      break;
  }
}

void TRPNoteEval::Resolve(TValue& v) {
  if (v.Kind != rkIdent || v.State != 0) return;
  if (!v.Token) Unsure();
  const TRPItem* var = engine_.VarTable.Find(v.Token->Text);
  if (!var) Raise<ERPNotRef>(v.Token);
  v.RoundMode = var->RoundMode;
  v.RoundDigits = var->RoundDigits;
  // Only the low 16 bits of mode and digits take part in rounding.
  v.Value =
      engine_.RoundCached(static_cast<int16_t>(var->RoundDigits), static_cast<int16_t>(var->RoundMode), var->Value);
  v.State = 2;
  TRPNoteToken& t = *v.Token;
  t.RoundMode = v.RoundMode;
  t.RoundDigits = v.RoundDigits;
  t.Value = v.Value;
  t.State = v.State;
}

TRPNoteEval::TValue TRPNoteEval::TakeBinary() {
  // A missing operand fails as the engine's lookup of a null item does.
  if (stack_.size() < 2) Raise<ERPFormat>(nullptr);
  TValue right = stack_.back();
  stack_.pop_back();
  Resolve(stack_.back());
  Resolve(right);
  return right;
}

TRPNoteEval::TValue& TRPNoteEval::TakeUnary() {
  if (stack_.empty()) Raise<ERPFormat>(nullptr);
  Resolve(stack_.back());
  return stack_.back();
}

void TRPNoteEval::PutResult(long double value) {
  RPCheckFinite(value);
  stack_.back() = TValue{nullptr, value, -1, 0, 0, rkNumber, {}};
}

void TRPNoteEval::Arithmetic(TOp op) {
  const TValue right = TakeBinary();
  const long double a = stack_.back().Value;
  const long double b = right.Value;
  if (op == TOp::Div && b == 0) Raise<EZeroDivide>(right.Token);
  if (binary_) {
    PutResult(op == TOp::Add ? a + b : op == TOp::Sub ? a - b : op == TOp::Mul ? a * b : a / b);
    return;
  }
  // Exact decimal arithmetic; its result is taken as it comes.
  left_.Value = a;
  right_.Value = b;
  const int code = op == TOp::Add ? 0 : op == TOp::Sub ? 1 : op == TOp::Mul ? 2 : 3;
  long double value;
  try {
    value = engine_.DecimalCalc(&left_, &right_, code);
  } catch (...) {
    // The operand it named, when that is a token.
    const TRPItem* named = engine_.ErrItems.Top();
    raisedBy_ = named == &left_ ? stack_.back().Token : named == &right_ ? right.Token : nullptr;
    throw;
  }
  stack_.back() = TValue{nullptr, value, -1, 0, 0, rkNumber, {}};
}

void TRPNoteEval::Assign() {
  if (stack_.size() < 2) Raise<ERPFormat>(nullptr);
  const TValue target = stack_.back();
  stack_.pop_back();
  TValue& value = stack_.back();
  Resolve(value);
  if (target.Kind != rkIdent) Raise<ERPNotLet>(target.Token);
  const std::string_view name = target.Token ? target.Token->Text : target.Name;
  // Off: no rounding at all. On: the value's own rounding (a number's
  // written decimals, a variable, round()) wins over the note's.
  const bool own = engine_.RoundMode >= 0 && value.RoundMode >= 0;
  const int32_t mode = own ? value.RoundMode : engine_.RoundMode;
  const int32_t digits = own ? value.RoundDigits : engine_.RoundDigits;
  const long double assigned = value.Value;
  // A token keeps the assigned value for the reference text; an earlier
  // assignment's result takes it and passes it on.
  if (TRPNoteToken* t = target.Token) {
    t->Value = assigned;
    t->RoundMode = mode;
    t->RoundDigits = digits;
    t->State = 1;
  }
  // One item per name, changed in place, in the list the engine saves it
  // to: nothing keeps a variable's item but the table, as every reader
  // copies the value out. It is the copy of the assigned name's token the
  // engine's result item is.
  TRPItem*& var = engine_.VarTable.Slot(name);
  if (!var) {
    var = name.empty() ? unnamed_.NewItem() : name[0] == '%' ? engine_.PctVars.NewItem() : engine_.Vars.NewItem();
    var->Text.assign(name);
    var->Kind = rkIdent;
  }
  const TRPNoteToken* origin = target.Token ? target.Token : target.Origin;
  if (origin) {
    var->OrgText.assign(origin->OrgText);
    var->Col = origin->Col;
    var->Line = origin->Line;
    var->Func = origin->Func;
    var->Mark = origin->Mark;
  }
  var->Value = assigned;
  var->RoundMode = mode;
  var->RoundDigits = digits;
  var->State = 1;
  // The statement's value is the assigned one, so a chain assigns it again.
  value = TValue{nullptr, assigned, mode, digits, 1, rkIdent, name, origin};
}

void TRPNoteEval::EngineOperation(TRPNoteToken* op) {
  // The stack as items the operation can take.
  const size_t n = stack_.size();
  if (items_.size() < n) items_.resize(n);
  engine_.Stack.Clear();
  for (size_t k = 0; k < n; ++k) {
    const TValue& v = stack_[k];
    TRPItem& item = items_[k];
    item.Text.assign(v.Token ? v.Token->Text : v.Name);
    item.Value = v.Value;
    item.RoundMode = v.RoundMode;
    item.RoundDigits = v.RoundDigits;
    item.State = v.State;
    item.Kind = v.Kind;
    item.Func = v.Token ? v.Token->Func : nullptr;
    item.Col = v.Token ? v.Token->Col : 0;
    item.Line = v.Token ? v.Token->Line : 0;
    engine_.Stack.Push(&item);
  }
  opItem_.Text.clear();
  opItem_.Value = op->Value;
  opItem_.Col = op->Col;
  opItem_.Line = op->Line;
  opItem_.RoundMode = op->RoundMode;
  opItem_.RoundDigits = op->RoundDigits;
  opItem_.Func = op->Func;
  opItem_.State = op->State;
  opItem_.Kind = op->Kind;
  results_ = true;
  try {
    (engine_.*(op->Func->Proc))(&opItem_);
  } catch (...) {
    // The names it looked up keep their values; the item it named, when
    // that stands for a token, is where it failed.
    KeepResolved(n);
    const TRPItem* named = engine_.ErrItems.Top();
    const TRPItem* const first = items_.data();
    if (named >= first && named < first + n)
      raisedBy_ = stack_[static_cast<size_t>(named - first)].Token;
    else if (named == &opItem_)
      raisedBy_ = op;
    throw;
  }
  // What the operation left in the operator (an "if" keeps its condition)
  // and in the names it looked up.
  op->Value = opItem_.Value;
  KeepResolved(n);
  // The stack it left: entries kept, and its results.
  next_.clear();
  const TRPItem* const first = items_.data();
  for (int k = 0; k < engine_.Stack.Count(); ++k) {
    const TRPItem* item = engine_.Stack.GetItem(k);
    if (item >= first && item < first + n)
      next_.push_back(stack_[static_cast<size_t>(item - first)]);
    else
      next_.push_back(
          {nullptr, item->Value, item->RoundMode, item->RoundDigits, item->State, static_cast<int8_t>(item->Kind), {}});
  }
  stack_.swap(next_);
}

void TRPNoteEval::KeepResolved(size_t n) {
  for (size_t k = 0; k < n; ++k) {
    TValue& v = stack_[k];
    const TRPItem& item = items_[k];
    v.Value = item.Value;
    v.RoundMode = item.RoundMode;
    v.RoundDigits = item.RoundDigits;
    v.State = item.State;
    if (TRPNoteToken* t = v.Token) {
      t->Value = item.Value;
      t->RoundMode = item.RoundMode;
      t->RoundDigits = item.RoundDigits;
      t->State = item.State;
    }
  }
}
