#pragma once
// What the window manager may do with the wizard's frame: move it always,
// close it only while Close is enabled, never resize, maximise or minimise it.
// Told through the Motif hints X11 window managers read: once a window offers
// none of Close, minimise and maximise, Qt's own hints allow resizing and
// leave the decorations to the window manager, which may then draw minimise
// and maximise buttons on step 3. (Some window managers, openbox among them,
// keep Close and minimise whatever the hints say.)
#include <cstdint>

class QWidget;

namespace setup {

// The hints as the window manager reads them (five 32-bit values).
struct TFrameHints {
  uint32_t Flags;
  uint32_t Functions;
  uint32_t Decorations;
  int32_t InputMode;
  uint32_t Status;
};

// The bits of the hints.
inline constexpr uint32_t kHintFunctions = 1, kHintDecorations = 2;
inline constexpr uint32_t kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8, kFunctionMaximize = 16,
                          kFunctionClose = 32;
inline constexpr uint32_t kDecorationBorder = 2, kDecorationResize = 4, kDecorationTitle = 8, kDecorationMenu = 16,
                          kDecorationMinimize = 32, kDecorationMaximize = 64;

TFrameHints FrameHints(bool closeEnabled);

// Puts the hints on the window's frame; nothing where the window is not an
// X11 window (another platform, offscreen) or not created yet.
void ApplyFrameHints(QWidget* window, bool closeEnabled);

}  // namespace setup
