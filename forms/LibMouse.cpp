#include "forms/LibMouse.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QWidget>

namespace forms {

void ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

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
