// The engine as it stood before its evaluation was made faster, kept whole
// in its own namespace so that the differential test can hold the faster
// engine to it bit for bit. Never changed; removed with that test.
#include <stdexcept>

#include "tests/engine/frozen/LibRPCore.h"

namespace frozen {

// The hiding step works on a statement in reverse-Polish order, where a
// bracketed group leaves its arguments, their commas, then ")" and "(" and,
// for a call, the function right after them. Each group collects the commas of
// its own argument list when its "(" arrives, so that the commas of calls and
// groups inside an argument never count for the call around them.

namespace {

// A failure of the hiding step; the statement ends with -3.
class EHidePosition : public std::runtime_error {
 public:
  EHidePosition() : std::runtime_error("position of a hidden call not found") {}
};

// Token order within the note: tokens are made line by line, left to right.
bool LiesBefore(const TRPItem* a, const TRPItem* b) {
  return a->Line < b->Line || (a->Line == b->Line && a->Col < b->Col);
}

// Index of Item in Items, or -1. Items are ordered by line and column, so a
// binary search finds a token; anything else falls back to a plain search.
int PositionOf(const TRPItems& items, const TRPItem* item) {
  int low = 0;
  int high = items.Count() - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    const TRPItem* m = items.GetItem(middle);
    if (m == item) return middle;
    if (LiesBefore(m, item))
      low = middle + 1;
    else if (LiesBefore(item, m))
      high = middle - 1;
    else
      break;
  }
  return items.IndexOf(item);
}

// Marks every token from A to B, both included, as hidden; nothing when B
// lies before A.
void Hide(TRPItems& items, const TRPItem* a, const TRPItem* b) {
  int from = PositionOf(items, a);
  int to = PositionOf(items, b);
  if (from < 0 || to < 0) throw EHidePosition();
  for (int i = from; i <= to; ++i) items.GetItem(i)->Mark = rmHidden;
}

// Pops items until it has popped a comma and returns it; null when the
// list runs out first.
TRPItem* PopToComma(TRPLinks& list) {
  for (TRPItem* item = list.Pop(); item; item = list.Pop())
    if (item->Kind == rkComma) return item;
  return nullptr;
}

TRPItem* NeedComma(TRPLinks& commas) {
  TRPItem* comma = PopToComma(commas);
  if (!comma) throw EHidePosition();
  return comma;
}

}  // namespace

int32_t TRPCore::MarkLines(TRPItems& items, TRPLines& lines) {
  for (int i = 0; i < lines.Count(); ++i) {
    int32_t code = MarkLine(items, *lines.GetLinks(i));
    if (code != 0) return code;
  }
  return 0;
}

int32_t TRPCore::MarkLine(TRPItems& items, TRPLinks& statement) {
  TRPLinks stack;           // commas and closing brackets not yet claimed by a group
  TRPLinks commas;          // the own commas of the group that precedes a call
  TRPItem* open = nullptr;  // that group's brackets; null when no group precedes
  TRPItem* close = nullptr;
  try {
    for (int j = 0; j < statement.Count(); ++j) {
      TRPItem* item = statement.GetItem(j);
      items.Current = item;
      if (item->Kind == rkComma || item->Kind == rkClose) {
        stack.Push(item);
        continue;
      }
      if (item->Kind == rkOpen) {
        // A "(" right after its ")" closes a group: the commas between
        // the two are its own. An unclosed "(" claims nothing.
        TRPItem* top = stack.Top();
        if (!top || top->Kind != rkClose || j == 0 || statement.GetItem(j - 1) != top) continue;
        stack.Pop();
        commas.Clear();
        while (stack.Top() && stack.Top()->Kind == rkComma && LiesBefore(item, stack.Top()) &&
               LiesBefore(stack.Top(), top))
          commas.InsertItem(0, stack.Pop());
        open = item;
        close = top;
        continue;
      }
      if (item->Kind != rkFunction || !item->Func) continue;
      // The call's own group is the one whose "(" stands right before it.
      bool hasGroup = open && j > 0 && statement.GetItem(j - 1) == open;
      TRPItem* ownOpen = hasGroup ? open : nullptr;
      TRPItem* ownClose = hasGroup ? close : nullptr;
      open = close = nullptr;
      if (item->Func->Disp) continue;
      TRPProc proc = item->Func->Proc;
      bool isIf = proc == &TRPCore::FnIf;
      bool isRound = proc == &TRPCore::FnRound || proc == &TRPCore::FnRoundUp || proc == &TRPCore::FnRoundDown;
      bool isSingle =
          proc == &TRPCore::FnInt || proc == &TRPCore::FnFix || proc == &TRPCore::FnFrac || proc == &TRPCore::FnAbs;
      if (!isIf && !isRound && !isSingle) continue;
      if (!hasGroup) throw EHidePosition();
      if (isIf) {
        TRPItem* third = NeedComma(commas);   // the comma before the third argument
        TRPItem* second = NeedComma(commas);  // the comma before the second argument
        // The evaluator leaves the condition's value in the if token.
        if (item->Value != 0) {
          Hide(items, item, second);
          Hide(items, third, ownClose);
        } else {
          Hide(items, item, third);
          Hide(items, ownClose, ownClose);
        }
      } else if (isRound) {
        TRPItem* digits = NeedComma(commas);  // the comma before the number of digits
        Hide(items, item, ownOpen);
        Hide(items, digits, ownClose);
      } else {
        Hide(items, item, ownOpen);
        Hide(items, ownClose, ownClose);
      }
    }
  } catch (...) {
    items.SetError(RPERR_FORMAT);
    return RPERR_FORMAT;
  }
  return 0;
}

}  // namespace frozen
