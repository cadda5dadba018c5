#pragma once
// When the main window evaluates the note: after every change, except while a
// command that changes it many times in one go holds the evaluation back.

namespace editor {

// Counts the open holds and whether an evaluation waits for their end.
// Holds nest; only the outermost one's end evaluates.
class TDeferredCalc {
 public:
  // The note changed, or its evaluation was asked for: true when it is to be
  // evaluated now (no hold open); else it waits.
  bool Asked();
  void Open() { ++open_; }
  // Ends a hold: true when it was the last one and an evaluation waits.
  bool Close();
  // Before the user is shown something: true when an evaluation waits.
  bool Waiting() const { return pending_; }
  // The note was evaluated: nothing waits any more.
  void Evaluated() { pending_ = false; }

 private:
  int open_ = 0;
  bool pending_ = false;
};

}  // namespace editor
