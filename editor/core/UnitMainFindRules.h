#pragma once
// The replace command's loop and the place of its confirmation dialog,
// without widgets.
#include <cstdint>
#include <string_view>

#include "editor/core/PaneSearch.h"
#include "editor/core/UnitAutoCompRules.h"

namespace editor {

enum class TReplaceAnswer { Yes, No, Cancel, All };

// The steps the loop runs on the input pane.
class TReplaceSteps {
 public:
  virtual ~TReplaceSteps() = default;
  // Searches with the current search text and `options`; a hit becomes the
  // selection. Answers whether there was one.
  virtual bool Find(uint16_t options) = 0;
  // Tells the user that the search text was not found.
  virtual void NotFound() = 0;
  // Asks whether to replace the selected hit.
  virtual TReplaceAnswer Confirm() = 0;
  // Replaces the selected hit (see ReplaceSelectedHit). The note's
  // evaluation waits meanwhile (see Settle).
  virtual void ReplaceOne(uint16_t options) = 0;
  // Evaluates the note when it changed since its last evaluation, so that
  // the reference pane is current whenever the user is shown something.
  virtual void Settle() = 0;
};

// Replaces the first hit, or every hit up to the end of the text (its start
// when searching backward) with SearchReplaceAll; with SearchConfirm each hit
// is offered first. The answer All replaces this hit and, from then on, every
// one without asking (SearchReplaceAll set, SearchConfirm cleared in
// `options`). Each hit is at least one character and the next search starts
// beyond the inserted text, so the loop always ends. The note is evaluated
// before each question and before the closing "not found" box, never between
// two replacements; the caller evaluates it once more after the loop when
// its last replacement came after the last question.
void RunReplace(uint16_t& options, TReplaceSteps& steps);

// Replaces a pane's selection by `replacement`, leaving the caret after it
// when searching forward and before it when searching backward, so that the
// next search never meets the new text. TPane offers SelStart, SetSelStart
// and SetSelText with byte offsets.
template <class TPane>
void ReplaceSelectedHit(TPane& pane, std::string_view replacement, uint16_t options) {
  pane.SetSelText(replacement);
  if (!(options & SearchForward)) pane.SetSelStart(pane.SelStart() - static_cast<int>(replacement.size()));
}

// The frame the window system puts round a window's client area (title bar
// and borders), in pixels on each side; all 0 without a window manager.
struct TFrameMargins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool operator==(const TFrameMargins&) const = default;
};

// Top left of the confirmation dialog's client area, whose size is `width` x
// `height`, so that its outer frame (the client area grown by `frame`) stands
// above the caret's row (`caret` is the caret's top left on the screen), or
// below it when the frame would pass the top of the work area; the frame's
// left 2 pixels right of the caret, or moved left so that it ends 4 pixels
// before the work area's right edge.
TPoint ConfirmPosition(TPoint caret, int rowHeight, int width, int height, const TFrameMargins& frame,
                       const TBounds& workArea);

}  // namespace editor
