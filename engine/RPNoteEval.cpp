// TRPNoteEval: names, numbers, + - * /, signs, comparisons, assignments on a value stack; the rest by the engine.
#include "engine/RPNoteEval.h"

#include "engine/RPEvalKernel.h"
#include "engine/RPPrefixSort.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

[[noreturn]] void Unsure() { throw TRPNoteEval::EUnsure(); }

}  // namespace

TRPNoteEval::TRPNoteEval(TRPSF& engine) : engine_(engine) {
  using TOp = TRPBasicOp;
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
    // Open addressing over the few entries worked here, one lookup per operator.
    if (op == TOp::Other) continue;
    size_t slot = OpSlot(func);
    while (ops_[slot].Func) slot = (slot + 1) % kOpSlots;
    ops_[slot] = {func, op};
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
  SortByName(engine_.Vars, varOrder_);
  SortByName(engine_.PctVars, pctOrder_);
}

void TRPNoteEval::SortByName(TRPItems& list, std::vector<uint32_t>& order) {
  const size_t n = static_cast<size_t>(list.Count());
  if (n < 2) return;
  work_.resize(n);
  for (size_t i = 0; i < n; ++i) work_[i] = list.GetItem(static_cast<int>(i));
  const auto text = [this](uint32_t i) -> std::string_view { return work_[i]->Text; };
  // The order the last note's list took, if it is this list's byte order of
  // names: each name before the next one. One item per name, so the order
  // is complete and no other order passes.
  bool known = order.size() == n;
  if (known) {
    uint64_t key = RPPrefixKey(text(order[0]));
    for (size_t k = 1; k < n && known; ++k) {
      const uint64_t next = RPPrefixKey(text(order[k]));
      known = key < next || (key == next && RPCompareText(text(order[k - 1]), text(order[k])) < 0);
      key = next;
    }
  }
  if (!known) {
    order.resize(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    RPSortDistinctTexts(order, text);
  }
  for (size_t k = 0; k < n; ++k) list.Put(static_cast<int>(k), work_[order[k]]);
}

void TRPNoteEval::Grow(size_t depth) {
  const size_t room = std::max(depth, 2 * room_);
  std::unique_ptr<TValue[]> stack(new TValue[room]);
  std::copy(stack_.get(), stack_.get() + depth_, stack.get());
  stack_ = std::move(stack);
  room_ = room;
}

// The one pass's stack for the kernel's statement loop.
struct TRPNoteEval::TMachine {
  using TEscape = EUnsure;
  TRPNoteEval& Eval;
  int32_t Push(TRPNoteToken* item) {
    // A name is looked up again when an operation takes it.
    if (item->Kind == rkIdent) item->State = 0;
    Eval.stack_[Eval.depth_++] = {item->Value,       item,        nullptr,   item->RoundMode,
                                  item->RoundDigits, item->State, item->Kind};
    return 0;
  }
  void Operate(TRPNoteToken* op) {
    Eval.raisedBy_ = nullptr;
    Eval.Operate(op);
  }
  // The token an operation named wins.
  void Failed(TRPNoteToken*& current) {
    if (Eval.raisedBy_) current = Eval.raisedBy_;
  }
  size_t Depth() const { return Eval.depth_; }
};

int32_t TRPNoteEval::Evaluate(const TRPTokenRefs<TRPNoteToken>& statement, TRPNoteToken*& errorToken) {
  errorToken = nullptr;
  // An engine of another class evaluates the whole note itself.
  if (!own_) return kRPNoteUnsure;
  // Each push is a token of the statement.
  tokens_ = static_cast<size_t>(statement.Count());
  Reserve(tokens_);
  depth_ = 0;
  results_ = false;
  engine_.ErrItems.Clear();
  TRPNoteToken* current = nullptr;  // the token a failure is pinned to
  TMachine machine{*this};
  int32_t code;
  try {
    code = RPRunStatement(statement, machine, current);
  } catch (const EUnsure&) {
    return kRPNoteUnsure;
  }
  if (results_) engine_.Results.Clear();
  if (code != 0) errorToken = current;
  return code;
}

void TRPNoteEval::Operate(TRPNoteToken* op) {
  switch (const TRPBasicOp kind = OpOf(op->Func)) {
    case TRPBasicOp::Let:
      Assign();
      break;
    case TRPBasicOp::Comma:
      break;  // the arguments stay on the stack for the function
    case TRPBasicOp::Other:
      EngineOperation(op);
      break;
    default:
      Basic(kind);
      break;
  }
}

void TRPNoteEval::Lookup(TValue& v) {
  if (!v.Token) Unsure();
  const TRPItem* var = engine_.VarTable.Find(v.Token->Text);
  if (!var) Raise<ERPNotRef>(v.Token);
  RPTakeVariable(engine_, *var, v);
  TRPNoteToken& t = *v.Token;
  t.RoundMode = v.RoundMode;
  t.RoundDigits = v.RoundDigits;
  t.Value = v.Value;
  t.State = v.State;
}

void TRPNoteEval::Basic(TRPBasicOp op) {
  // A missing operand fails as the engine's lookup of a null item does.
  const bool sign = RPIsSign(op);
  if (depth_ < (sign ? 1u : 2u)) Raise<ERPFormat>(nullptr);
  // The right operand stays where it was, above the new top.
  if (!sign) --depth_;
  TValue& left = stack_[depth_ - 1];
  TValue* const right = sign ? nullptr : &stack_[depth_];
  Resolve(left);
  if (right) Resolve(*right);
  TRPOperand named = TRPOperand::None;
  long double value;
  try {
    value = engine_.BasicValue(op, left.Value, right ? right->Value : 0, named);
  } catch (...) {
    raisedBy_ = named == TRPOperand::Left ? left.Token : named == TRPOperand::Right && right ? right->Token : nullptr;
    throw;
  }
  left = TValue{value, nullptr, nullptr, -1, 0, 0, rkNumber};
}

void TRPNoteEval::Assign() {
  if (depth_ < 2) Raise<ERPFormat>(nullptr);
  const TValue& target = stack_[--depth_];
  TValue& value = stack_[depth_ - 1];
  Resolve(value);
  if (target.Kind != rkIdent) Raise<ERPNotLet>(target.Token);
  const std::string_view name = target.Name();
  const auto [mode, digits] = engine_.AssignedRounding(value.RoundMode, value.RoundDigits);
  const long double assigned = value.Value;
  // A token keeps the assigned value for the reference text; an earlier
  // assignment's result takes it and passes it on.
  if (TRPNoteToken* t = target.Token) RPTakeAssigned(*t, assigned, mode, digits);
  // One item per name, changed in place, in the list the engine saves it
  // to: nothing keeps a variable's item but the table, as every reader
  // copies the value out. It is the copy of the assigned name's token the
  // engine's result item is.
  TRPItem*& var = engine_.VarTable.Slot(name);
  const bool made = !var;
  if (made)
    var = name.empty() ? unnamed_.NewItem() : name[0] == '%' ? engine_.PctVars.NewItem() : engine_.Vars.NewItem();
  const TRPNoteToken* origin = target.Token ? target.Token : target.Origin;
  if (origin) {
    RPStoreAssigned(*var, *origin, assigned, mode, digits);
  } else {
    // A name an engine operation left has no token and no text: the item of
    // the unnamed variable takes the value alone.
    if (made) var->Kind = rkIdent;
    RPTakeAssigned(*var, assigned, mode, digits);
  }
  // The statement's value is the assigned one, so a chain assigns it again.
  value = TValue{assigned, nullptr, origin, mode, digits, 1, rkIdent};
}

void TRPNoteEval::EngineOperation(TRPNoteToken* op) {
  // The stack as items the operation can take.
  const size_t n = depth_;
  if (items_.size() < n) items_.resize(n);
  engine_.Stack.Clear();
  for (size_t k = 0; k < n; ++k) {
    const TValue& v = stack_[k];
    TRPItem& item = items_[k];
    // An operation reads the text of a name only: to look it up, or to copy
    // the target of an assignment.
    if (const std::string_view name = v.Name(); name.empty() || v.Kind != rkIdent)
      item.Text.clear();
    else
      item.Text.assign(name);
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
  // The stack it left: entries kept, and its results. An operation takes
  // its operands from the top and leaves its results there, so the entries
  // kept are mostly where they were, and only the results are new.
  const TRPItem* const first = items_.data();
  const size_t count = static_cast<size_t>(engine_.Stack.Count());
  bool inPlace = true;
  for (size_t k = 0; k < count && inPlace; ++k) {
    const TRPItem* item = engine_.Stack.GetItem(static_cast<int>(k));
    inPlace = item == first + k || item < first || item >= first + n;
  }
  const auto result = [](const TRPItem* item) {
    return TValue{item->Value,
                  nullptr,
                  nullptr,
                  item->RoundMode,
                  item->RoundDigits,
                  item->State,
                  static_cast<int8_t>(item->Kind)};
  };
  if (!inPlace) {
    next_.clear();
    for (size_t k = 0; k < count; ++k) {
      const TRPItem* item = engine_.Stack.GetItem(static_cast<int>(k));
      next_.push_back(item >= first && item < first + n ? stack_[static_cast<size_t>(item - first)] : result(item));
    }
  }
  // Room for what it left and the pushes still to come.
  Reserve(count + tokens_);
  if (!inPlace) {
    std::copy(next_.begin(), next_.end(), stack_.get());
  } else {
    for (size_t k = 0; k < count; ++k) {
      const TRPItem* item = engine_.Stack.GetItem(static_cast<int>(k));
      if (item != first + k) stack_[k] = result(item);
    }
  }
  depth_ = count;
}

void TRPNoteEval::KeepResolved(size_t n) {
  for (size_t k = 0; k < n; ++k) {
    TValue& v = stack_[k];
    // The engine's operations change no operand but a name they look up.
    if (v.Kind != rkIdent) continue;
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
