#pragma once
// The steps that turn a note's tokens into statements in reverse-Polish order:
// where a statement starts, the "$ name = expression" rewrite, signs and
// comparisons, the names shown by name, and the conversion by an operator
// stack. They work on any token record with the fields of TRPItem and any
// statement list with the members of TRPRefs, so that the engine's parser and
// the one-pass evaluator share them.
#include <cstdint>
#include <initializer_list>

#include "engine/LibRPCore.h"

namespace rpsteps {

// A set of kinds as one bit each: every token asks these questions.
constexpr uint32_t KindBits(std::initializer_list<int32_t> kinds) {
  uint32_t bits = 0;
  for (int32_t k : kinds) bits |= 1u << k;
  return bits;
}
inline bool KindIn(int32_t kind, uint32_t bits) { return static_cast<uint32_t>(kind) < 32 && (bits >> kind & 1u); }

// Items that belong to no statement.
inline bool IsPassedOver(int32_t kind) {
  return KindIn(kind, KindBits({rkBlank, rkPageBreak, rkNote, rkComment, rkAtMark, rkEndOfLine}));
}

// Whether an item of kind K starts a new statement after one of kind Pk, the
// last item put into one.
inline bool StartsStatement(int32_t k, int32_t pk) {
  if (k == rkStatement) return true;
  constexpr uint32_t operands = KindBits({rkNumber, rkIdent, rkConst});
  // After an operand or a closing bracket, an operand, a function or an
  // opening bracket starts the next statement.
  return KindIn(pk, operands | KindBits({rkClose})) && KindIn(k, operands | KindBits({rkFunction, rkOpen}));
}

// A line that starts with "-" continues the statement above unless that one
// is a "$" statement or ends in an assignment to a name: whether Item, put
// after an item on line PrevLine, must start a new statement instead of
// continuing Current.
template <class Item, class Statement>
bool MinusStartsStatement(const Statement& current, const Item* item, int32_t prevLine) {
  if (item->Kind != rkBinary || item->Text != "-" || item->Line == prevLine) return false;
  if (current.Count() > 0 && current.GetItem(0)->Kind == rkStatement) return true;
  int n = current.Count();
  return n >= 2 && current.GetItem(n - 1)->Kind == rkIdent && current.GetItem(n - 2)->Kind == rkLet;
}

// The split of a note's items, fed one by one in order, into statements.
// Statements are not bound to lines: each decision looks only at the
// statement being filled and at the item put into one last.
class TStatementSplit {
 public:
  // Whether Item, the next item of a statement (see IsPassedOver), starts a
  // new one after Current, the statement being filled; Item is then the
  // item put last.
  template <class Item, class Statement>
  bool Starts(const Item* item, const Statement& current) {
    const bool starts =
        !started_ || StartsStatement(item->Kind, prevKind_) || MinusStartsStatement(current, item, prevLine_);
    started_ = true;
    prevKind_ = item->Kind;
    prevLine_ = item->Line;
    return starts;
  }

 private:
  bool started_ = false;
  int32_t prevKind_ = rkBlank;
  int32_t prevLine_ = -1;
};

// The "$" form: "$ name = expression" becomes "expression = name". Returns the
// position where "= name" went in, or -1.
template <class Statement>
int RewriteStatementMark(Statement& st) {
  int removed = 0;
  while (st.Count() > 0 && st.GetItem(0)->Kind == rkStatement) {
    st.DeleteItem(0);
    ++removed;
  }
  if (removed == 0 || st.Count() < 2 || st.GetItem(0)->Kind != rkIdent || st.GetItem(1)->Kind != rkLet) return -1;
  auto* name = st.GetItem(0);
  auto* let = st.GetItem(1);
  st.DeleteItem(1);
  st.DeleteItem(0);
  if (name->Mark == rmNone) name->Mark = rmByName;
  // Keep a trailing chain "= a = b" after the moved assignment.
  int j = st.Count() - 1;
  while (j >= 0) {
    const auto* item = st.GetItem(j);
    if (item->Kind == rkLet || (item->Kind == rkIdent && j > 0 && st.GetItem(j - 1)->Kind == rkLet))
      --j;
    else
      break;
  }
  int at = j + 1;
  st.InsertItem(at, let);
  st.InsertItem(at + 1, name);
  return at;
}

// Turns a "+" or "-" into a sign: the kind rkUnary and the table entry
// FindSign("++") or FindSign("--").
template <class Item, class FindSign>
void SetSign(Item* item, FindSign findSign) {
  if (item->Text == "+") {
    item->Kind = rkUnary;
    item->Func = findSign("++");
  } else if (item->Text == "-") {
    item->Kind = rkUnary;
    item->Func = findSign("--");
  }
}

template <class Statement>
bool IsSignPosition(const Statement& st, int j) {
  if (j == 0) return true;
  int32_t left = st.GetItem(j - 1)->Kind;
  return left == rkLet || left == rkBinary || left == rkOpen || left == rkCompare || left == rkComma;
}

// The targets: names right of the first "=", at First, are shown by name when
// at most one value stands left of it (Count: the values left of it, signs
// aside, as the sign walk finds them).
template <class Statement>
void MarkTargets(Statement& st, int first, int count) {
  for (int j = first + 1; j < st.Count() && count <= 1; ++j) {
    auto* item = st.GetItem(j);
    if (item->Kind != rkIdent) continue;
    if (item->Mark == rmNone)
      item->Mark = rmByName;
    else if (item->Mark == rmByName)
      ++count;
  }
}

// The steps of a complete statement before its conversion: the "$" form, the
// sign walk and the targets. Compare is the table's "==" entry;
// SetSign(item) turns a "+" or "-" into a sign; OnItem(item) is told of each
// item as it is worked on, so that a failure can be pinned to it.
template <class Statement, class SetSign, class OnItem>
void PrepareStatement(Statement& st, TRPFunc* compare, SetSign setSign, OnItem onItem) {
  // Most statements have no "$" to rewrite.
  const int inserted = st.Count() > 0 && st.GetItem(0)->Kind == rkStatement ? RewriteStatementMark(st) : -1;
  // The sign walk, right to left: once something other than a name or "="
  // has been seen, every "=" further left compares; a + or - in an operand's
  // place is a sign. The same walk finds the first "=" left (the one the "$"
  // form put in when none is left of it) and the values left of it for the
  // targets: the values walked over but the ones from that "=" on.
  bool compares = false;
  int first = inserted;
  int values = 0;      // values walked over
  int valuesFrom = 0;  // the same, from the first "=" on
  for (int j = inserted >= 0 ? inserted - 1 : st.Count() - 1; j >= 0; --j) {
    auto* item = st.GetItem(j);
    onItem(item);
    int32_t kind = item->Kind;
    if (!compares) {
      if (kind != rkIdent && kind != rkLet) compares = true;
    } else if (kind == rkLet) {
      item->Kind = kind = rkCompare;
      item->Func = compare;
    }
    if (kind == rkBinary && IsSignPosition(st, j)) {
      setSign(item);
      kind = item->Kind;
    }
    if (kind != rkUnary) ++values;
    if (kind == rkLet) {
      first = j;
      valuesFrom = values;
    }
  }
  if (first >= 0) MarkTargets(st, first, values - valuesFrom);
}

// Reverse-Polish order by an operator stack on which operands wait too, until
// an item of lower or equal priority arrives. Ops is emptied and used as the
// stack, with Sentinel (priority -1) at its bottom; Out receives the items.
// 0, or RPERR_PARSEBRACKET for a closing bracket without its partner, or
// RPERR_PARSE for an item without table entry; OnItem as above.
template <class Item, class Statement, class List, class OnItem>
int32_t ConvertStatement(Statement& st, List& out, List& ops, Item* sentinel, OnItem onItem) {
  int32_t code = 0;
  ops.Clear();
  ops.Push(sentinel);
  for (int j = 0; j < st.Count(); ++j) {
    Item* item = st.GetItem(j);
    onItem(item);
    const TRPFunc* func = item->Func;
    if (!func) {
      code = RPERR_PARSE;
      break;
    }
    const auto priority = func->Priority;
    for (Item* top = ops.Top(); top->Kind != rkOpen && priority <= top->Func->Priority; top = ops.Top())
      out.Push(ops.Pop());
    const int32_t kind = item->Kind;
    if (kind == rkClose) {
      Item* open = ops.Pop();
      if (open == sentinel || open->Text != func->Pair) {
        code = RPERR_PARSEBRACKET;
        break;
      }
      out.Push(item);
      out.Push(open);
    } else {
      ops.Push(item);
      // Signs in a row wait together, so --3 keeps both.
      if (kind == rkUnary)
        while (j + 1 < st.Count() && st.GetItem(j + 1)->Kind == rkUnary) {
          ++j;
          onItem(st.GetItem(j));
          ops.Push(st.GetItem(j));
        }
    }
  }
  for (Item* item = ops.Pop(); item; item = ops.Pop())
    if (item != sentinel) out.Push(item);
  return code;
}

}  // namespace rpsteps
