// TDeferredCalc: an evaluation runs at once unless a hold is open; the last hold's end runs the one that waits.
#include "editor/core/DeferredCalc.h"

namespace editor {

bool TDeferredCalc::Asked() {
  if (open_ == 0) return true;
  pending_ = true;
  return false;
}

bool TDeferredCalc::Close() {
  if (open_ > 0) --open_;
  return open_ == 0 && pending_;
}

}  // namespace editor
