// RunReplace's loop over the confirmation's answers, and the confirmation's place above the caret, else below it.
#include "editor/core/UnitMainFindRules.h"

namespace editor {

void RunReplace(uint16_t& options, TReplaceSteps& steps) {
  for (;;) {
    // A failed search ends every run, even after replacements; Settle comes first so that the
    // reference pane is current when the box appears.
    if (!steps.Find(options)) {
      steps.Settle();
      steps.NotFound();
      return;
    }
    if (options & SearchConfirm) {
      steps.Settle();
      // Settle has just run, so the note is evaluated before each question.
      switch (steps.Confirm()) {
        case TReplaceAnswer::Cancel:
          return;
        case TReplaceAnswer::Yes:
          steps.ReplaceOne(options);
          break;
        case TReplaceAnswer::No:
          break;
        case TReplaceAnswer::All:
          steps.ReplaceOne(options);
          // With SearchReplaceAll now set, the check at the loop's end no longer returns, and with
          // SearchConfirm cleared no further hit is offered.
          options = static_cast<uint16_t>((options | SearchReplaceAll) & ~SearchConfirm);
          break;
      }
    } else {
      steps.ReplaceOne(options);
    }
    // Without SearchReplaceAll, one hit ends the run, whether it was replaced or skipped with No.
    if (!(options & SearchReplaceAll)) return;
  }
}

TPoint ConfirmPosition(TPoint caret, int rowHeight, int width, int height, const TFrameMargins& frame,
                       const TBounds& workArea) {
  const int outerWidth = width + frame.Left + frame.Right;
  const int outerHeight = height + frame.Top + frame.Bottom;
  // Example: caret (100, 50), rowHeight 16, height 80, frame top 30 and bottom 5 give outerHeight
  // 115 and Y -81; above a work area starting at 0 it moves to 66, and the client area's top is
  // 96.
  TPoint outer{caret.X + 2, caret.Y - outerHeight - rowHeight};
  if (outer.Y < workArea.Top) outer.Y = caret.Y + rowHeight;
  const int right = workArea.Left + workArea.Width;
  // Example: right edge 800, outerWidth 300 and caret X 600 give 602 + 300, which passes 800, so X
  // becomes 496.
  if (outer.X + outerWidth > right) outer.X = right - outerWidth - 4;
  return {outer.X + frame.Left, outer.Y + frame.Top};
}

}  // namespace editor
