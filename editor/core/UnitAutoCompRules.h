#pragma once
// The variable list's decisions that need no widget: which names it lists in
// which order, the prefix filter, and where the popup opens.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/UnitMainRules.h"

namespace editor {

struct TVarRow {
  std::string Name;   // as typed where the variable was met first
  std::string Value;  // as the reference text shows it; empty without a value
};

// The identifiers of the last calculation, in the order of its statements
// and tokens, reduced to one per name regardless of letter case (the first
// form met stays) and sorted regardless of letter case.
std::vector<std::string> UniqueVarNames(const std::vector<std::string>& identifiers);

// True when `name` begins with `prefix`, both folded to half-width lower case
// and compared character by character.
bool MatchPrefix(std::string_view prefix, std::string_view name);

// The rows of the list: the unique names that match `prefix` (every name when
// it is empty), each with the value `valueOf` gives, or the empty text.
std::vector<TVarRow> MakeVarRows(const std::vector<std::string>& identifiers, std::string_view prefix,
                                 const std::function<std::optional<std::string>(const std::string&)>& valueOf);

struct TPoint {
  int X = 0;
  int Y = 0;

  bool operator==(const TPoint&) const = default;
};

// Where the popup opens: one text line (`fontHeight`) below the caret, or
// above the caret's line when it would pass the bottom of the screen's work
// area; left of the caret when it would pass the right edge. `size` is the
// popup's size before it is filled.
TPoint PopupPosition(TPoint caret, int fontHeight, int width, int height, const TBounds& workArea);

// The popup's width from its columns: each column as wide as its widest text
// (the header's included) plus 20, plus the scroll bar and 20.
int PopupWidth(int nameWidth, int valueWidth, int scrollBarWidth);

}  // namespace editor
