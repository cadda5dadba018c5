// Colour values to QColor and back, the system colour indexes read from the palette roles that stand in for them.
#include "forms/QtColor.h"

#include <QGuiApplication>
#include <iterator>

namespace forms {

namespace {

constexpr uint32_t kNone = 0x1FFFFFFFu;
constexpr uint32_t kSystemBase = 0xFF000000u;

struct TSystemColor {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// The palette entry that plays the part of each system colour index; index 25
// is no colour.
constexpr TSystemColor kSystemColors[] = {
    {QPalette::Active, QPalette::Button},           // 0 scroll bar
    {QPalette::Active, QPalette::Dark},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active caption
    {QPalette::Inactive, QPalette::Mid},            // 3 inactive caption
    {QPalette::Active, QPalette::Window},           // 4 menu
    {QPalette::Active, QPalette::Base},             // 5 window
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 caption text
    {QPalette::Active, QPalette::Window},           // 10 active border
    {QPalette::Inactive, QPalette::Window},         // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application work space
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlighted text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::WindowText},     // 19 inactive caption text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 tool-tip text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 tool-tip background
    {QPalette::Active, QPalette::NoRole},           // 25 (none)
    {QPalette::Active, QPalette::Link},             // 26 hot light
    {QPalette::Active, QPalette::Highlight},        // 27 gradient of the active caption
    {QPalette::Inactive, QPalette::Mid},            // 28 gradient of the inactive caption
    {QPalette::Active, QPalette::Highlight},        // 29 menu highlight
    {QPalette::Active, QPalette::Window},           // 30 menu bar
};

}  // namespace

QColor ColorToQColor(int32_t value, const QPalette& palette, const QColor& fallback) {
  const uint32_t u = static_cast<uint32_t>(value);
  if (u <= 0x00FFFFFFu) return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
  if (u >= kSystemBase) {
    const uint32_t index = u - kSystemBase;
    if (index < std::size(kSystemColors) && kSystemColors[index].Role != QPalette::NoRole)
      return palette.color(kSystemColors[index].Group, kSystemColors[index].Role);
  }
  return fallback;
}

QColor ColorToQColor(int32_t value, const QColor& fallback) {
  return ColorToQColor(value, QGuiApplication::palette(), fallback);
}

int32_t QColorToColor(const QColor& color) {
  if (!color.isValid()) return static_cast<int32_t>(kNone);
  const QColor rgb = color.toRgb();
  return static_cast<int32_t>(uint32_t(rgb.red()) | uint32_t(rgb.green()) << 8 | uint32_t(rgb.blue()) << 16);
}

}  // namespace forms
