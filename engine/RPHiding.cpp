// The hiding step on the engine's items: hidden parts of calls flagged, a misplaced call a format error.
#include "engine/LibRPCore.h"
#include "engine/RPHidingSteps.h"

namespace {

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

}  // namespace

int32_t TRPCore::MarkLines(TRPItems& items, TRPLines& lines) {
  for (int i = 0; i < lines.Count(); ++i) {
    int32_t code = MarkLine(items, *lines.GetLinks(i));
    if (code != 0) return code;
  }
  return 0;
}

int32_t TRPCore::MarkLine(TRPItems& items, TRPLinks& statement) {
  try {
    TRPLinks stack, commas;
    RPMarkHidden<TRPItem>(
        statement, stack, commas, LiesBefore, [&items](const TRPItem* a, const TRPItem* b) { Hide(items, a, b); },
        [&items](TRPItem* item) { items.Current = item; });
  } catch (...) {
    items.SetError(RPERR_FORMAT);
    return RPERR_FORMAT;
  }
  return 0;
}
