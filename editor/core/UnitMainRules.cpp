// Stored window bounds, view mode, enabled menu items and tools, the wheel step and the caret's row and column.
#include "editor/core/UnitMainRules.h"

#include <algorithm>

#include "documents/LibINI.h"
#include "foundation/LibConv.h"

namespace editor {

TStartBounds StoredBounds(std::string_view top, std::string_view left, std::string_view width, std::string_view height,
                          int defWidth, int defHeight) {
  TStartBounds start;
  start.Bounds.Width = PositiveIntDef(width, defWidth);
  start.Bounds.Height = PositiveIntDef(height, defHeight);
  // Either stored coordinate is enough to keep the stored position, and the other one is still
  // read from its own text.
  if (!top.empty() || !left.empty()) {
    start.Bounds.Top = StrToIntLoose(top);
    start.Bounds.Left = StrToIntLoose(left);
  } else {
    start.Centre = true;
  }
  return start;
}

bool ReachableOnScreens(const TBounds& w, const std::vector<TBounds>& screens) {
  // The grip is the window's size clipped to 32 in each direction, so a 20 x 100 window needs an
  // overlap of 20 x 32.
  const long gripW = std::min(w.Width, 32);
  const long gripH = std::min(w.Height, 32);
  for (const TBounds& s : screens) {
    // The overlap of the window with this screen, computed as long.
    const long left = std::max<long>(w.Left, s.Left);
    const long top = std::max<long>(w.Top, s.Top);
    const long right = std::min<long>(static_cast<long>(w.Left) + w.Width, static_cast<long>(s.Left) + s.Width);
    const long bottom = std::min<long>(static_cast<long>(w.Top) + w.Height, static_cast<long>(s.Top) + s.Height);
    // A window without width or height gets a grip of 0 or less and is never reachable.
    if (right - left >= gripW && bottom - top >= gripH && gripW > 0 && gripH > 0) return true;
  }
  return false;
}

TViewMode ViewModeOf(int32_t stored) {
  switch (stored) {
    case 2:
      return TViewMode::DspOnly;
    case 3:
      return TViewMode::DivJ;
    case 4:
      return TViewMode::DivS;
    default:
      // Both 1 and every unknown stored number read back as input pane only.
      return TViewMode::InpOnly;
  }
}

TMenuState MenuStateFor(TActivePane active, const TPaneFacts& f) {
  TMenuState s;
  // Without a focused pane every item stays disabled.
  if (active == TActivePane::None) return s;
  const bool inp = active == TActivePane::Input;
  s.Undo = inp && f.InpCanUndo;
  s.Redo = inp && f.InpCanRedo;
  s.Cut = s.Indent = s.UnIndent = inp && f.InpHasSelection;
  // Copy follows the selection of whichever pane has the focus; Find and the items after it are
  // enabled for both panes.
  s.Copy = inp ? f.InpHasSelection : f.DspHasSelection;
  s.Paste = inp && f.ClipboardHasText;
  s.AllSelect = s.Find = s.NextFind = s.Prev = true;
  s.Replace = s.ErrFind = s.AutoComp = s.OverWrite = inp;
  return s;
}

TToolState ToolStateFor(TActivePane active) {
  switch (active) {
    case TActivePane::Input:
      return {true, true, true, true, true};
    case TActivePane::Reference:
      // The fields run Undo, Cut, Copy, Paste, Find, so the reference pane enables only Copy and
      // Find.
      return {false, false, true, false, true};
    default:
      return {};
  }
}

TWheelStep WheelStepFor(int wheelDelta, int rowsPerStep) {
  // A delta of 0 counts as upward.
  const bool down = wheelDelta < 0;
  // Example: delta -120 with 3 rows per step gives ScrollLineDown three times; a count of 0 or
  // less gives a single page step instead.
  if (rowsPerStep > 0) return {down ? ScrollLineDown : ScrollLineUp, rowsPerStep};
  return {down ? ScrollPageDown : ScrollPageUp, 1};
}

TCaretPlace CaretPlaceFor(bool byLines, int row, int rowCell, int line, int lineCell) {
  // Row, line and both cells arrive counted from 0.
  if (byLines) return {line + 1, lineCell + 1};
  return {row + 1, rowCell + 1};
}

}  // namespace editor
