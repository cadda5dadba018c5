#pragma once
// The hourglass around long operations (opening, saving, inserting files,
// making a library):
//
//   {
//     forms::THourglass hourglass;   // every window shows the wait cursor
//     ... the operation ...
//   }                                // the cursor before it, also on an exception
//
// Pending repaints are processed so that the windows show at once. User input,
// socket notifiers and timers (a dropped file, the request of a second program
// instance) wait until the operation is over, so no handler can open another
// note in the middle of a save.
#include <Qt>

class QWidget;

namespace forms {

// Processes the events already posted (repaints, queued calls); user input,
// socket notifiers and timers stay queued.
void ProcessPendingEvents();

// The wait cursor over every window of the program while the object lives.
// Guards nest; each restores what was there before it.
class [[nodiscard]] THourglass {
 public:
  explicit THourglass(Qt::CursorShape shape = Qt::WaitCursor);
  ~THourglass();
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;
};

// The cursor of one control (Qt::ArrowCursor for the default), then the
// pending events as above.
void SetMouseCursor(QWidget* control, Qt::CursorShape shape);

}  // namespace forms
