// RunReplace's loop over the confirmation's answers, and the confirmation's place above the caret, else below it.
#include "editor/core/UnitMainFindRules.h"

namespace editor {

void RunReplace(uint16_t& options, TReplaceSteps& steps) {
  for (;;) {
    if (!steps.ExecFind(options)) return;
    if (options & SearchConfirm) {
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
          options = static_cast<uint16_t>((options | SearchReplaceAll) & ~SearchConfirm);
          break;
      }
    } else {
      steps.ReplaceOne(options);
    }
    if (!(options & SearchReplaceAll)) return;
  }
}

TPoint ConfirmPosition(TPoint caret, int rowHeight, int width, int height, const TBounds& workArea) {
  TPoint at{caret.X + 2, caret.Y - height - rowHeight};
  if (at.Y < workArea.Top) at.Y = caret.Y + rowHeight;
  const int right = workArea.Left + workArea.Width;
  if (at.X + width > right) at.X = right - width - 4;
  return at;
}

}  // namespace editor
