// Placement on the work area and over a form, and the filter that beeps for blocked windows and guards Close.
#include "forms/LibForm.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QWindow>

#include <cstdint>

#include "forms/XcbButtonPress.h"

namespace forms {

// Clamps the size to the work area first, then pulls the left and top edges inside, then the right
// and bottom ones; because the size already fits, the last two moves cannot push the left or top
// edge back out. With a work area of (0,0,800,600) and b at (700,500) sized 300x200: 700+300 > 800
// gives moveLeft(500), and 500+200 > 600 gives moveTop(400).
QRect FitToWorkArea(QRect b, const QRect& wa) {
  const int right = wa.x() + wa.width();
  const int bottom = wa.y() + wa.height();
  if (wa.width() < b.width()) b.setWidth(wa.width());
  if (wa.height() < b.height()) b.setHeight(wa.height());
  if (b.x() < wa.x()) b.moveLeft(wa.x());
  if (b.y() < wa.y()) b.moveTop(wa.y());
  if (b.x() + b.width() > right) b.moveLeft(right - b.width());
  if (b.y() + b.height() > bottom) b.moveTop(bottom - b.height());
  return b;
}

// Centres the size clamped to the work area. A 300x200 rect on (0,0,800,600) lands at
// ((800-300)/2, (600-200)/2) = (250,200).
QRect CenterOnWorkArea(QRect b, const QRect& wa) {
  const int width = std::min(b.width(), wa.width());
  const int height = std::min(b.height(), wa.height());
  b = QRect((wa.width() - width) / 2 + wa.x(), (wa.height() - height) / 2 + wa.y(), width, height);
  return FitToWorkArea(b, wa);
}

// Centres b over the form's rect, which may leave it partly off screen when b is larger than the
// form; only a given work area pulls it back. A 200x100 b over a form at (100,100) sized 400x300
// goes to (200,200).
QRect CenterOnForm(QRect b, const QRect& form, const std::optional<QRect>& wa) {
  // Integer division truncates toward zero, as the placement asks.
  b.moveTo((form.width() - b.width()) / 2 + form.x(), (form.height() - b.height()) / 2 + form.y());
  return wa ? FitToWorkArea(b, *wa) : b;
}

namespace {

// A window that was never shown or resized takes the size it will show with.
void EnsureSized(QWidget* window) {
  if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
}

}  // namespace

// Uses the window's own screen, else the primary one; nullopt when there is no screen at all, and
// callers then leave the window where it is.
std::optional<QRect> WorkArea(const QWidget* window) {
  QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  return screen->availableGeometry();
}

QRect OuterBounds(const QWidget* window) { return window->frameGeometry(); }

// The decoration size is the frame minus the client geometry, read before moving. resize() takes
// the client size, so it is subtracted and clamped at 0: a frame of 410x330 around 400x300 turns
// bounds of 500x400 into resize(490,370).
void SetOuterBounds(QWidget* window, const QRect& bounds) {
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  const int extraWidth = frame.width() - inner.width();
  const int extraHeight = frame.height() - inner.height();
  // move() places the outer frame of a window.
  window->move(bounds.topLeft());
  window->resize(std::max(0, bounds.width() - extraWidth), std::max(0, bounds.height() - extraHeight));
}

// EnsureSized comes first so that a window never shown is centred at the size it will show with,
// not at its default size.
void CenterOnWorkArea(QWidget* window) {
  EnsureSized(window);
  const std::optional<QRect> wa = WorkArea(window);
  if (!wa) return;
  SetOuterBounds(window, CenterOnWorkArea(OuterBounds(window), *wa));
}

void CenterOnForm(QWidget* window, const QWidget* form) {
  if (!form) {
    CenterOnWorkArea(window);
    return;
  }
  EnsureSized(window);
  SetOuterBounds(window, CenterOnForm(OuterBounds(window), OuterBounds(form), WorkArea(window)));
}

void FitToWorkArea(QWidget* window) {
  const std::optional<QRect> wa = WorkArea(window);
  if (!wa) return;
  SetOuterBounds(window, FitToWorkArea(OuterBounds(window), *wa));
}

namespace {

// The property holds the window flags from before Close was disabled; its mere presence is what
// marks Close as disabled.
constexpr char kCloseDisabledFlags[] = "tabuloFlagsWithClose";

// One instance per application, parented to the application object: as a Qt event filter on
// registered windows it tracks modal blocking and guards Close, and as a native filter it beeps
// for X11 presses on blocked windows.
class TBlockedFeedback : public QObject, public QAbstractNativeEventFilter {
 public:
  // The QPointer clears when the application deletes the instance, so the next call makes a fresh
  // one under the current application.
  static TBlockedFeedback& Instance() {
    static QPointer<TBlockedFeedback> instance;
    if (!instance) instance = new TBlockedFeedback(QCoreApplication::instance());
    return *instance;
  }

  // The property keeps a window from getting the filter installed twice.
  void Register(QWidget* window) {
    if (window->property("tabuloFeedback").toBool()) return;
    window->setProperty("tabuloFeedback", true);
    window->installEventFilter(this);
  }

  bool IsBlocked(const QWidget* window) const { return blocked_.contains(const_cast<QWidget*>(window)); }

  // Returns true only when it beeped: the window must be blocked and the button must be left,
  // right or middle.
  bool NotePress(QWidget* window, Qt::MouseButton button) {
    if (!IsBlocked(window)) return false;
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) return false;
    if (beep_)
      beep_();
    else
      QApplication::beep();
    return true;
  }

  // Hands back the previous beep so a caller can restore it; an empty function falls back to
  // QApplication::beep.
  std::function<void()> SetBeep(std::function<void()> beep) {
    std::function<void()> previous = std::move(beep_);
    beep_ = std::move(beep);
    return previous;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow()) return false;
    switch (event->type()) {
      case QEvent::WindowBlocked:
        Block(window);
        break;
      case QEvent::WindowUnblocked:
        Unblock(window);
        break;
      case QEvent::Close:
        // Only a spontaneous Close, the one the window system sends, is swallowed; a close() from
        // code still goes through.
        if (event->spontaneous() && !IsCloseCommandEnabled(window)) {
          event->ignore();
          return true;
        }
        break;
      default:
        break;
    }
    return false;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    // Returns at once while nothing is blocked, so ordinary events cost one check.
    if (blocked_.isEmpty() || eventType != "xcb_generic_event_t") return false;
    const std::optional<TXcbButtonPress> event = ReadXcbButtonPress(message);
    if (!event) return false;
    Qt::MouseButton button = Qt::NoButton;
    switch (event->Button) {
      case 1:
        button = Qt::LeftButton;
        break;
      case 2:
        button = Qt::MiddleButton;
        break;
      case 3:
        button = Qt::RightButton;
        break;
      // Other X buttons, such as the wheel's 4 and 5, make no beep.
      default:
        return false;
    }
    for (QWidget* window : std::as_const(blocked_)) {
      const QWindow* handle = window->windowHandle();
      // Only windows that already have a native window are compared with the press's window id.
      if (handle && handle->handle() && handle->winId() == event->Window) {
        // One beep for each press, however many copies of it arrive.
        if (repeats_.IsNewPress(*event)) NotePress(window, button);
        break;
      }
    }
    return false;  // Qt's modality still drops the press
  }

 private:
  explicit TBlockedFeedback(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  void Block(QWidget* window) {
    if (blocked_.contains(window)) return;
    blocked_.insert(window);
    // Removes a deleted window from blocked_ so no dangling pointer is left there.
    connect(window, &QObject::destroyed, this, [this, window] { blocked_.remove(window); });
    // No pointer events reach a blocked window, so the cursor set on its
    // native window stays until the block ends.
    if (QWindow* handle = window->windowHandle()) handle->setCursor(Qt::WaitCursor);
  }

  void Unblock(QWidget* window) {
    if (!blocked_.remove(window)) return;
    // Drops this object's destroyed connection for the window, matching the one Block made.
    disconnect(window, &QObject::destroyed, this, nullptr);
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    // Back to the cursor of the widget under the pointer.
    QWidget* under = window->childAt(window->mapFromGlobal(QCursor::pos()));
    handle->setCursor((under ? under : window)->cursor());
  }

  QSet<QWidget*> blocked_;
  TPressRepeats repeats_;
  std::function<void()> beep_;
};

}  // namespace

void InstallBlockedFeedback(QWidget* window) { TBlockedFeedback::Instance().Register(window); }

bool IsBlockedByModal(const QWidget* window) { return TBlockedFeedback::Instance().IsBlocked(window); }

bool NoteBlockedButtonPress(QWidget* window, Qt::MouseButton button) {
  return TBlockedFeedback::Instance().NotePress(window, button);
}

std::function<void()> SetBeep(std::function<void()> beep) {
  return TBlockedFeedback::Instance().SetBeep(std::move(beep));
}

bool IsCloseCommandEnabled(const QWidget* window) { return !window->property(kCloseDisabledFlags).isValid(); }

void EnableCloseCommand(QWidget* window, bool enabled) {
  // Returns early when already in the requested state, so a second disable cannot overwrite the
  // saved flags with the altered ones.
  if (enabled == IsCloseCommandEnabled(window)) return;
  Qt::WindowFlags flags;
  if (enabled) {
    flags = Qt::WindowFlags::fromInt(window->property(kCloseDisabledFlags).toInt());
    window->setProperty(kCloseDisabledFlags, QVariant());
  } else {
    // The close filter lives with the blocked-window feedback.
    InstallBlockedFeedback(window);
    const Qt::WindowFlags before = window->windowFlags();
    window->setProperty(kCloseDisabledFlags, before.toInt());
    // Hints only count with CustomizeWindowHint; keep the title and the menu.
    flags = (before | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint) &
            ~Qt::WindowCloseButtonHint;
  }
  // Told to the window system directly: setWindowFlags() would hide the window.
  window->overrideWindowFlags(flags);
  // The native window, when it exists, is given the same flags at once.
  if (QWindow* handle = window->windowHandle()) handle->setFlags(flags);
}

}  // namespace forms
