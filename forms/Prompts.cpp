// The current prompts object and the Qt prompts: message boxes, file and colour dialogs placed by their outer frame.
#include "forms/Prompts.h"

#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QPushButton>

#include <optional>

namespace forms {

namespace {

TPrompts* g_current = nullptr;

TQtPrompts& QtPrompts() {
  static TQtPrompts prompts;
  return prompts;
}

QMargins FrameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                  frame.bottom() - inner.bottom());
}

// Places a window by its outer frame. The window manager frames it only after
// it is shown; until then the frame of the parent's window stands in, and once
// the real frame is known (or whenever it changes) the window is placed again.
class TPlaceByFrame : public QObject {
 public:
  TPlaceByFrame(QWidget& window, std::function<QPoint(const QSize&)> place, const QWidget* parent)
      : window_(window), place_(std::move(place)) {
    const QMargins guess =
        parent != nullptr && parent->window()->isVisible() ? FrameMargins(parent->window()) : QMargins();
    PlaceWith(guess);
    window_.installEventFilter(this);
  }
  ~TPlaceByFrame() override { window_.removeEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Expose:
        if (window_.isVisible() && FrameMargins(&window_) != margins_) PlaceWith(FrameMargins(&window_));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void PlaceWith(const QMargins& margins) {
    margins_ = margins;
    // move() places a window's outer frame.
    window_.move(place_(window_.size().grownBy(margins)));
  }

  QWidget& window_;
  std::function<QPoint(const QSize&)> place_;
  QMargins margins_;
};

}  // namespace

TPrompts& Prompts() { return g_current ? *g_current : QtPrompts(); }

TPrompts* SetPrompts(TPrompts* prompts) {
  TPrompts* previous = g_current;
  g_current = prompts;
  return previous;
}

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                       QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton) {
  TMessageRequest request;
  request.Caption = caption;
  request.Text = text;
  request.Icon = icon;
  request.Buttons = buttons;
  request.DefaultButton = defaultButton;
  return Prompts().Message(parent, request);
}

QMessageBox::StandardButton TQtPrompts::Message(QWidget* parent, const TMessageRequest& request) {
  QMessageBox box(request.Icon, request.Caption, request.Text, request.Buttons, parent);
  box.setTextFormat(Qt::PlainText);
  if (request.DefaultButton != QMessageBox::NoButton) box.setDefaultButton(request.DefaultButton);
  for (const auto& [which, text] : request.ButtonTexts) {
    if (QAbstractButton* button = box.button(which)) button->setText(text);
  }
  std::optional<TPlaceByFrame> placement;
  if (request.Place) {
    // The box's size is known once its layout has run.
    box.adjustSize();
    placement.emplace(box, request.Place, parent);
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (!clicked) return QMessageBox::NoButton;
  return box.standardButton(clicked);
}

std::optional<QString> TQtPrompts::ChooseFile(QWidget* parent, const TFileRequest& request) {
  QFileDialog dialog(parent, request.Title, request.Folder, request.Filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::ReadOnly, false);
  switch (request.Kind) {
    case TFileDialogKind::Open:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
      break;
    case TFileDialogKind::Save:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
      break;
    case TFileDialogKind::Folder:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly, true);
      break;
  }
  if (!request.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.DefaultSuffix);
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.front();
}

std::optional<QColor> TQtPrompts::ChooseColor(QWidget* parent, const QString& title, const QColor& initial) {
  QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::white), parent);
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}

}  // namespace forms
