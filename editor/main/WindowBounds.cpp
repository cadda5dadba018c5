// Start bounds fitted to the screens, and PlaceWindow, which places by outer frame again once the frame is known.
#include "editor/main/WindowBounds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "forms/LibForm.h"

namespace editor {

namespace {

// How long after a window is shown its frame may still arrive.
constexpr int FrameWaitMs = 3000;

class TFrameKeeper : public QObject {
 public:
  TFrameKeeper(QWidget* window, const QRect& outer) : QObject(window), window_(window), outer_(outer) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != window_) return false;
    switch (e->type()) {
      case QEvent::Show:
        QTimer::singleShot(FrameWaitMs, this, &QObject::deleteLater);
        [[fallthrough]];
      case QEvent::Move:
      case QEvent::Resize:
        if (window_->isVisible() && window_->frameGeometry().size() != window_->size()) {
          // Framed now: once more with the frame counted, then done.
          window_->removeEventFilter(this);
          if (window_->frameGeometry() != outer_) forms::SetOuterBounds(window_, outer_);
          deleteLater();
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QWidget* window_;
  QRect outer_;
};

}  // namespace

std::vector<TBounds> ScreenAreas() {
  std::vector<TBounds> areas;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect r = screen->availableGeometry();
    areas.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  return areas;
}

QRect StartBounds(const QWidget* window, const TStartBounds& start) {
  QRect bounds(start.Bounds.Left, start.Bounds.Top, start.Bounds.Width, start.Bounds.Height);
  bool centre = start.Centre;
  if (!centre && !ReachableOnScreens(start.Bounds, ScreenAreas())) centre = true;
  if (centre) {
    if (const std::optional<QRect> area = forms::WorkArea(window)) bounds = forms::CenterOnWorkArea(bounds, *area);
  }
  return bounds;
}

void PlaceWindow(QWidget* window, const QRect& outer) {
  for (QObject* child : window->children())
    if (auto* keeper = dynamic_cast<TFrameKeeper*>(child)) {
      window->removeEventFilter(keeper);
      keeper->deleteLater();
    }
  forms::SetOuterBounds(window, outer);
  new TFrameKeeper(window, outer);
}

}  // namespace editor
