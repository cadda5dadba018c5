#pragma once
// Undo and redo of a pane: each step replaced `removed` by `inserted` at an
// offset; the oldest steps fall off past the limit.
#include <deque>
#include <string>
#include <vector>

namespace editor {

struct PaneEdit {
  int offset = 0;
  std::string removed;
  std::string inserted;
  int anchorBefore = 0, caretBefore = 0;  // selection before the step, as offsets
  int anchorAfter = 0, caretAfter = 0;    // and after it
};

class PaneUndo {
 public:
  void SetLimit(int limit);
  int Limit() const { return limit_; }
  void Push(PaneEdit edit);  // clears the redo steps
  void Clear();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Moves a step to the other list and returns it; call only when allowed.
  PaneEdit TakeUndo();
  PaneEdit TakeRedo();

 private:
  int limit_ = 64;
  std::deque<PaneEdit> undo_;
  std::vector<PaneEdit> redo_;
};

}  // namespace editor
