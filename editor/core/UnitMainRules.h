#pragma once
// The main window's decisions that need no widget: where the window starts,
// which menu items and tool buttons are enabled, how far a wheel step
// scrolls, and the view mode kept in the options.
#include <cstdint>
#include <string_view>
#include <vector>

namespace editor {

struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  bool operator==(const TBounds&) const = default;
};

struct TStartBounds {
  TBounds Bounds;       // Left and Top only meaningful when Centre is false
  bool Centre = false;  // centre the window on the work area
};

// The bounds a window starts with from its stored texts: a width and height
// above 0, else the defaults; the stored position when either of top and left
// is not empty (an empty one, or one that is no number, gives 0), else centred.
TStartBounds StoredBounds(std::string_view top, std::string_view left, std::string_view width, std::string_view height,
                          int defWidth, int defHeight);

// True when at least a grip of the window (a 32 x 32 pixel corner of it, or all
// of it when smaller) lies on one of the screens; a stored position that fails
// this (a screen taken away since) is centred instead.
bool ReachableOnScreens(const TBounds& window, const std::vector<TBounds>& screens);

// The view modes as stored: 1 input pane only, 2 reference pane only, 3 split
// top and bottom, 4 split left and right.
enum class TViewMode { InpOnly = 1, DspOnly = 2, DivJ = 3, DivS = 4 };
// The stored number of a mode read back; any other number is input pane only.
TViewMode ViewModeOf(int32_t stored);

// Which pane of the main window has the focus while the window is active.
enum class TActivePane { None, Input, Reference };

struct TPaneFacts {
  bool InpCanUndo = false;
  bool InpCanRedo = false;
  bool InpHasSelection = false;
  bool DspHasSelection = false;
  bool ClipboardHasText = false;
};

struct TMenuState {
  bool Undo = false, Redo = false, Cut = false, Indent = false, UnIndent = false, Copy = false, Paste = false;
  bool AllSelect = false, Find = false, NextFind = false, Prev = false;
  bool Replace = false, ErrFind = false, AutoComp = false, OverWrite = false;

  bool operator==(const TMenuState&) const = default;
};
TMenuState MenuStateFor(TActivePane active, const TPaneFacts& facts);

struct TToolState {
  bool Undo = false, Cut = false, Copy = false, Paste = false, Find = false;

  bool operator==(const TToolState&) const = default;
};
TToolState ToolStateFor(TActivePane active);

// Scroll codes of a pane, as a wheel step sends them.
enum TScrollCode { ScrollLineUp = 0, ScrollLineDown = 1, ScrollPageUp = 2, ScrollPageDown = 3 };
struct TWheelStep {
  TScrollCode Code = ScrollLineUp;
  int Count = 0;

  bool operator==(const TWheelStep&) const = default;
};
// One wheel event, whatever its size: `rowsPerStep` rows (0: one page), down
// when the delta is below 0 (the wheel turned toward the user).
TWheelStep WheelStepFor(int wheelDelta, int rowsPerStep);

// The caret's place as the status bar counts it (both from 1). By rows: the
// display row and the cell in it. By lines: the logical line and the cell
// counted from the start of that line.
struct TCaretPlace {
  int Line = 1;
  int Column = 1;
};
TCaretPlace CaretPlaceFor(bool byLines, int row, int rowCell, int line, int lineCell);

}  // namespace editor
