// THourglass: the override cursor set with only posted events processed, restored when it goes; a control's own cursor.
#include "forms/LibMouse.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace forms {

// processEvents(ExcludeUserInputEvents | ExcludeSocketNotifiers) would not do:
// the GLib event dispatcher (Qt's default on Linux) ignores ExcludeSocketNotifiers
// and still runs timers, so a second instance's request could be handled in the
// middle of a save. Posted events alone are the repaints and queued calls; user
// input, socket notifiers and timers stay queued. The cursor itself reaches the
// window system when it is set.
void ProcessPendingEvents() { QCoreApplication::sendPostedEvents(); }

THourglass::THourglass(Qt::CursorShape shape) {
  QApplication::setOverrideCursor(QCursor(shape));
  ProcessPendingEvents();
}

// No events are processed here: a destructor may run while an exception
// unwinds, and the cursor shows at the next turn of the event loop anyway.
THourglass::~THourglass() { QApplication::restoreOverrideCursor(); }

void SetMouseCursor(QWidget* control, Qt::CursorShape shape) {
  if (control) {
    if (shape == Qt::ArrowCursor)
      control->unsetCursor();
    else
      control->setCursor(shape);
  }
  ProcessPendingEvents();
}

}  // namespace forms
