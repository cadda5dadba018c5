#pragma once
// The evaluation kernel that the full steps and the one-pass evaluator share:
// the statement loop, the lookup of a name's value, and + - * /, comparisons
// and signs on operand values.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/LibRPCore.h"
#include "engine/RPErrors.h"

// The operations the kernel works on values; Other is any other operation.
enum class TRPBasicOp : uint8_t { Other, Let, Add, Sub, Mul, Div, Plus, Minus, Eq, Lt, Gt, Le, Ge, Ne, Comma };

// The operand a failing operation names.
enum class TRPOperand : uint8_t { None, Left, Right };

inline bool RPIsArithmetic(TRPBasicOp op) { return op >= TRPBasicOp::Add && op <= TRPBasicOp::Div; }
inline bool RPIsSign(TRPBasicOp op) { return op == TRPBasicOp::Plus || op == TRPBasicOp::Minus; }

// Op on resolved operand values (A alone for a sign), + - * / in 80-bit
// binary arithmetic. Named tells which operand a failure names; a result that
// is not finite is refused.
inline long double RPBasicValue(TRPBasicOp op, long double a, long double b, TRPOperand& named) {
  long double value = 0;
  switch (op) {
    case TRPBasicOp::Add:
      value = a + b;
      break;
    case TRPBasicOp::Sub:
      value = a - b;
      break;
    case TRPBasicOp::Mul:
      value = a * b;
      break;
    case TRPBasicOp::Div:
      if (b == 0) {
        named = TRPOperand::Right;
        throw EZeroDivide();
      }
      value = a / b;
      break;
    case TRPBasicOp::Plus:
      value = a;
      break;
    case TRPBasicOp::Minus:
      value = a * -1;
      break;
    case TRPBasicOp::Eq:
      value = a == b ? 1 : 0;
      break;
    case TRPBasicOp::Lt:
      value = a < b ? 1 : 0;
      break;
    case TRPBasicOp::Gt:
      value = a > b ? 1 : 0;
      break;
    case TRPBasicOp::Le:
      value = a <= b ? 1 : 0;
      break;
    case TRPBasicOp::Ge:
      value = a >= b ? 1 : 0;
      break;
    case TRPBasicOp::Ne:
      value = a != b ? 1 : 0;
      break;
    default:
      break;
  }
  return RPCheckFinite(value);
}

// The operand record of a name (a TRPItem, or an evaluator's own entry with
// Value, RoundMode, RoundDigits and State) takes the value of Var: its
// rounding pair and its value rounded by it.
template <class R>
void RPTakeVariable(const TRPCore& core, const TRPItem& var, R& operand) {
  operand.RoundMode = var.RoundMode;
  operand.RoundDigits = var.RoundDigits;
  // Only the low 16 bits of mode and digits take part in rounding.
  operand.Value =
      core.RoundCached(static_cast<int16_t>(var.RoundDigits), static_cast<int16_t>(var.RoundMode), var.Value);
  operand.State = 2;
}

// The target of an assignment takes the assigned value with its rounding pair.
template <class R>
void RPTakeAssigned(R& target, long double value, int32_t mode, int32_t digits) {
  target.Value = value;
  target.RoundMode = mode;
  target.RoundDigits = digits;
  target.State = 1;
}

// The item of the variable an assignment stores (Var) takes the assigned
// name's record (a TRPItem, or an evaluator's own token with the same fields):
// its texts, place, kind, mark and entry, then the assigned value with its
// rounding pair. What a variable keeps of its assignment is decided here.
// A new variable's texts are empty and take the name by the shorter append;
// one assigned again mostly has them already, and is not copied to then.
inline void RPTakeText(std::string& to, std::string_view from) {
  if (to.empty())
    to.append(from);
  else if (std::string_view(to) != from)
    to.assign(from);
}

template <class Name>
void RPStoreAssigned(TRPItem& var, const Name& name, long double value, int32_t mode, int32_t digits) {
  // The binding names every field of the item, so a field added to TRPItem
  // stops this from compiling until it is taken here too.
  [[maybe_unused]] auto& [text, orgText, itemValue, col, line, roundMode, roundDigits, func, state, kind, mark] = var;
  RPTakeText(text, name.Text);
  RPTakeText(orgText, name.OrgText);
  col = name.Col;
  line = name.Line;
  func = name.Func;
  kind = name.Kind;
  mark = name.Mark;
  // itemValue, roundMode, roundDigits and state:
  RPTakeAssigned(var, value, mode, digits);
}

template <class Compute>
void TRPCore::PutBasic(TRPItem* op, TRPBasicOp kind, Compute compute) {
  TRPItem* a;
  TRPItem* b = nullptr;
  if (RPIsSign(kind))
    a = TakeUnary();
  else
    TakeBinary(a, b);
  TRPOperand named = TRPOperand::None;
  long double value;
  try {
    value = compute(kind, a->Value, b ? b->Value : 0, named);
  } catch (...) {
    if (TRPItem* item = named == TRPOperand::Left ? a : named == TRPOperand::Right ? b : nullptr) ErrItems.Push(item);
    throw;
  }
  TRPItem* result = NewResult(op);
  result->Value = value;
  Stack.SetTop(result);
}

// Evaluates Statement, tokens in reverse-Polish order, on Machine's stack:
// numbers and names are pushed, operations run, brackets and stray tokens
// refused. Current follows the token being worked on, so that a failure is
// pinned to it. The machine gives
//   int32_t Push(Token*): a number or name onto the stack; 0 or a code;
//   void Operate(Token*): runs the token's operation, raising its failure;
//   void Failed(Token*& current): after a failing operation, the token it named;
//   size_t Depth() const: the entries on the stack;
//   TEscape: an exception that leaves the loop as it is.
// The code of the first failure, or 0.
template <class Token, class Statement, class Machine>
int32_t RPRunStatement(const Statement& statement, Machine& machine, Token*& current) {
  const int count = statement.Count();
  // A value or a sign and a value alone: nothing is computed.
  if (count == 1 || count == 2) {
    current = statement.GetItem(0);
    return RPERR_FORMAT;
  }
  int32_t code = 0;
  for (int i = 0; i < count && code == 0; ++i) {
    Token* item = statement.GetItem(i);
    current = item;
    if (item->Kind == rkNumber || item->Kind == rkIdent) {
      code = machine.Push(item);
    } else if (item->Func && item->Func->Proc) {
      try {
        machine.Operate(item);
      } catch (const typename Machine::TEscape&) {
        throw;
      } catch (...) {
        code = RPCodeOfCurrentException();
        machine.Failed(current);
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
  if (code == 0 && machine.Depth() > 1) code = RPERR_FORMAT;
  return code;
}
