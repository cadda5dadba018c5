// PaneUndo: the undo and redo stacks of edits, the oldest dropped past the limit.
#include "editor/core/PaneUndo.h"

namespace editor {

void PaneUndo::SetLimit(int limit) {
  limit_ = limit < 0 ? 0 : limit;
  while (static_cast<int>(undo_.size()) > limit_) undo_.pop_front();
}

void PaneUndo::Push(PaneEdit edit) {
  redo_.clear();
  if (limit_ == 0) return;
  undo_.push_back(std::move(edit));
  while (static_cast<int>(undo_.size()) > limit_) undo_.pop_front();
}

void PaneUndo::Clear() {
  undo_.clear();
  redo_.clear();
}

PaneEdit PaneUndo::TakeUndo() {
  PaneEdit e = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(e);
  return e;
}

PaneEdit PaneUndo::TakeRedo() {
  PaneEdit e = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(e);
  return e;
}

}  // namespace editor
