#pragma once
// The system's colour values and QColor, converted in one place. A colour value
// is 0x00BBGGRR for a plain colour, 0x1FFFFFFF for "none" (no colour of its
// own), 0x20000000 for "default" (the control's own colour), or 0xFF000000 plus
// a system colour index (0 to 24, 26 to 30), which is read from a palette.
#include <QColor>
#include <QPalette>
#include <cstdint>

namespace forms {

// The QColor of a colour value. "none", "default" and values that are no
// colour give `fallback` (invalid unless given); system colours come from
// `palette`.
QColor ColorToQColor(int32_t value, const QPalette& palette, const QColor& fallback = QColor());
// The same with the application's palette.
QColor ColorToQColor(int32_t value, const QColor& fallback = QColor());

// The plain colour value 0x00BBGGRR of a QColor (alpha dropped); an invalid
// QColor gives "none".
int32_t QColorToColor(const QColor& color);

}  // namespace forms
