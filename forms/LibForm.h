#pragma once
// The base of the programs' windows and dialogs: placement on the work area or
// over another window, the hourglass and beep of a window that a modal dialog
// blocks, the show operations, and the Close command of the window's frame.
//
// TFormEx<QDialog>, TFormEx<QWidget> or TFormEx<QMainWindow> is the base class of
// a form; the operations are also free functions on any top-level QWidget.
// Bounds are those of the outer frame (what a user sees as the window) in screen
// pixels; the work area is the screen's available geometry (the desktop without
// panels and docks). Before a window is first shown the window system has not
// told its frame yet: it is then placed by its inner size.
#include <QDialog>
#include <QRect>
#include <QWidget>

#include <concepts>
#include <functional>
#include <optional>

namespace forms {

// Placement on given rectangles, for bounds kept as left, top, width and height.
// The work area's right edge is left + width, its bottom edge top + height.
// Clamps the size into the work area first, then the left and top edges, then
// the right and bottom edges: a window larger than the work area ends at the
// work area's size and origin.
QRect FitToWorkArea(QRect bounds, const QRect& workArea);
// Centred on the work area (halves rounded toward zero), then fitted.
QRect CenterOnWorkArea(QRect bounds, const QRect& workArea);
// Centred over `form`, then fitted into the work area when there is one.
QRect CenterOnForm(QRect bounds, const QRect& form, const std::optional<QRect>& workArea);

// The same on windows.
std::optional<QRect> WorkArea(const QWidget* window);
QRect OuterBounds(const QWidget* window);
void SetOuterBounds(QWidget* window, const QRect& bounds);
void CenterOnWorkArea(QWidget* window);
void CenterOnForm(QWidget* window, const QWidget* form);
void FitToWorkArea(QWidget* window);

// Greys (false) or restores (true) the Close command of the window's frame
// through the window-manager hints, and while it is greyed refuses a close
// that comes from the window system; the window's own buttons still close it.
void EnableCloseCommand(QWidget* window, bool enabled);
bool IsCloseCommandEnabled(const QWidget* window);

// While a modal dialog blocks the window, the pointer over it is the hourglass
// and a left, right or middle button press beeps (the press itself is dropped
// by Qt's modality). TFormEx installs this on every form.
void InstallBlockedFeedback(QWidget* window);
bool IsBlockedByModal(const QWidget* window);
// What a button press on the window does while it is blocked: true (after the
// beep) for the left, right and middle buttons of a blocked window.
bool NoteBlockedButtonPress(QWidget* window, Qt::MouseButton button);
// Replaces the beep (tests count beeps); returns the previous one. An empty
// function restores QApplication::beep.
std::function<void()> SetBeep(std::function<void()> beep);

template <class TBase>
class TFormEx : public TBase {
 public:
  explicit TFormEx(QWidget* parent = nullptr, Qt::WindowFlags flags = {}) : TBase(parent, flags) {
    InstallBlockedFeedback(this);
  }

  void ShowKeepBounds() { this->show(); }
  int ShowModalKeepBounds() requires std::derived_from<TBase, QDialog> { return this->exec(); }
  // The launch of a dialog: centred over the main window, shown modally.
  int ExecOver(const QWidget* mainWindow) requires std::derived_from<TBase, QDialog> {
    CenterOnForm(mainWindow);
    return ShowModalKeepBounds();
  }

  void CenterOnWorkArea() { forms::CenterOnWorkArea(this); }
  void CenterOnForm(const QWidget* form) { forms::CenterOnForm(this, form); }
  void FitToWorkArea() { forms::FitToWorkArea(this); }
  void EnableCloseCommand(bool enabled) { forms::EnableCloseCommand(this, enabled); }
};

}  // namespace forms
