#pragma once
// Bounds kept as the outer frame of a window (what the user sees), as the
// options store them. Until the window manager has framed a window, Qt knows
// only its client area; PlaceWindow sets the bounds at once and sets them
// again when the frame becomes known, so that a window neither grows nor
// creeps from one start to the next. Without a window manager (no frame) the
// first setting stands.
#include <QRect>
#include <vector>

#include "editor/core/UnitMainRules.h"

class QWidget;

namespace editor {

// The available areas of every screen.
std::vector<TBounds> ScreenAreas();

// The outer bounds a window starts with from its stored texts: the stored
// place when there is one and it can still be reached on a screen, else
// centred on the work area of the window's screen.
QRect StartBounds(const QWidget* window, const TStartBounds& start);

// Sets the outer bounds now and once more when the frame arrives.
void PlaceWindow(QWidget* window, const QRect& outer);

}  // namespace editor
