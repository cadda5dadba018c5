// FrameHints and ApplyFrameHints: the wizard's frame functions written as _MOTIF_WM_HINTS on X11.
#include "setup/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace setup {

// Flags 3 marks Functions and Decorations as valid. With Close enabled, Functions is 4 | 32 = 36;
// without it, Functions is 4 (move only). Decorations is 2 | 8 | 16 = 26. Resize, minimise and
// maximise are never offered.
TFrameHints FrameHints(bool closeEnabled) {
  return {kHintFunctions | kHintDecorations, kFunctionMove | (closeEnabled ? kFunctionClose : 0u),
          kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
}

void ApplyFrameHints(QWidget* window, bool closeEnabled) {
  // The offscreen platform answers for X11 too, without a connection.
  if (QGuiApplication::platformName() != QStringLiteral("xcb") || !window->testAttribute(Qt::WA_WState_Created)) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  static const char kName[] = "_MOTIF_WM_HINTS";
  // only_if_exists is 0, so the atom is made if the server has none; the reply is allocated by xcb
  // and freed below.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return;
  const TFrameHints hints = FrameHints(closeEnabled);
  // Replaces Qt's own hints: five 32-bit items, typed with the same atom.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                      atom->atom, 32, 5, &hints);
  // Sent to the server now rather than with the next request.
  xcb_flush(connection);
  std::free(atom);
}

}  // namespace setup
