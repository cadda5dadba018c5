#pragma once
// The hiding step: the hidden parts of the calls of hidden functions in one
// statement; which functions may be hidden, and what of a call stays, is the
// table NoDispFuncs (documents/LibINI.h). It works on any token record with
// the fields of TRPItem, so that the engine and the one-pass evaluator share it.
//
// The step works on a statement in reverse-Polish order, where a bracketed
// group leaves its arguments, their commas, then ")" and "(" and, for a call,
// the function right after them. Each group collects the commas of its own
// argument list when its "(" arrives, so that the commas of calls and groups
// inside an argument never count for the call around them.
#include <stdexcept>
#include <type_traits>

#include "documents/LibINI.h"
#include "engine/LibRPCore.h"

// A failure of the hiding step; the statement ends with -3.
class EHidePosition : public std::runtime_error {
 public:
  EHidePosition() : std::runtime_error("position of a hidden call not found") {}
};

namespace rphiding {

// Pops items until it has popped a comma and returns it; null when the
// list runs out first.
template <class List>
auto* PopToComma(List& list) {
  using Item = std::remove_pointer_t<decltype(list.Pop())>;
  for (Item* item = list.Pop(); item; item = list.Pop())
    if (item->Kind == rkComma) return item;
  return static_cast<Item*>(nullptr);
}

template <class List>
auto* NeedComma(List& commas) {
  auto* comma = PopToComma(commas);
  if (!comma) throw EHidePosition();
  return comma;
}

}  // namespace rphiding

// Marks the hidden parts of Statement's hidden calls. LiesBefore(a, b) tells
// whether token a comes before token b in the note; Hide(a, b) marks every
// token from a to b, both included. Stack and Commas are work lists. Raises
// EHidePosition when a call's brackets or commas are not where they must be.
template <class Item, class Statement, class List, class LiesBefore, class Hide, class OnItem>
void RPMarkHidden(const Statement& statement, List& stack, List& commas, LiesBefore liesBefore, Hide hide,
                  OnItem onItem) {
  using rphiding::NeedComma;
  // Stack: commas and closing brackets not yet claimed by a group; Commas:
  // the own commas of the group that precedes a call.
  stack.Clear();
  commas.Clear();
  Item* open = nullptr;  // that group's brackets; null when no group precedes
  Item* close = nullptr;
  for (int j = 0; j < statement.Count(); ++j) {
    Item* item = statement.GetItem(j);
    onItem(item);
    if (item->Kind == rkComma || item->Kind == rkClose) {
      stack.Push(item);
      continue;
    }
    if (item->Kind == rkOpen) {
      // A "(" right after its ")" closes a group: the commas between the two
      // are its own. An unclosed "(" claims nothing.
      Item* top = stack.Top();
      if (!top || top->Kind != rkClose || j == 0 || statement.GetItem(j - 1) != top) continue;
      stack.Pop();
      commas.Clear();
      while (stack.Top() && stack.Top()->Kind == rkComma && liesBefore(item, stack.Top()) &&
             liesBefore(stack.Top(), top))
        commas.InsertItem(0, stack.Pop());
      open = item;
      close = top;
      continue;
    }
    if (item->Kind != rkFunction || !item->Func) continue;
    // The call's own group is the one whose "(" stands right before it.
    bool hasGroup = open && j > 0 && statement.GetItem(j - 1) == open;
    Item* ownOpen = hasGroup ? open : nullptr;
    Item* ownClose = hasGroup ? close : nullptr;
    open = close = nullptr;
    if (item->Func->Disp) continue;
    // The table of hidden functions says what of the call stays; a function
    // it does not list is never hidden.
    const TNoDispFunc* row = FindNoDispFunc(item->Func->Name);
    if (!row) continue;
    if (!hasGroup) throw EHidePosition();
    if (row->Keeps == TNoDispKeeps::Branch) {
      Item* third = NeedComma(commas);   // the comma before the third argument
      Item* second = NeedComma(commas);  // the comma before the second argument
      // The evaluator leaves the condition's value in the if token.
      if (item->Value != 0) {
        hide(item, second);
        hide(third, ownClose);
      } else {
        hide(item, third);
        hide(ownClose, ownClose);
      }
    } else if (row->Keeps == TNoDispKeeps::FirstArgument) {
      Item* digits = NeedComma(commas);  // the comma before the number of digits
      hide(item, ownOpen);
      hide(digits, ownClose);
    } else {
      hide(item, ownOpen);
      hide(ownClose, ownClose);
    }
  }
}
