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

// Places a window by its outer frame. The window manager frames a window
// only after it is shown, and Qt learns the frame later still, often without
// a move or resize of the client area. Until then the frame of the parent's
// window stands in; the window is placed again whenever its size or its known
// frame changes. The client area is placed itself, so the place does not
// depend on how far Qt has learnt the frame when it is set.
class TPlaceByFrame : public QObject {
 public:
  TPlaceByFrame(QWidget& window, std::function<QPoint(const QSize&, const QMargins&)> place, const QWidget* parent)
      : window_(window), place_(std::move(place)) {
    const QMargins guess =
        parent != nullptr && parent->window()->isVisible() ? FrameMargins(parent->window()) : QMargins();
    PlaceWith(guess);
    window_.installEventFilter(this);
  }
  ~TPlaceByFrame() override { window_.removeEventFilter(this); }

  // Every event of the window: the frame may become known with any of them.
  bool eventFilter(QObject*, QEvent*) override {
    if (!window_.isVisible()) return false;
    const QMargins frame = FrameMargins(&window_);
    // No frame yet on a window that will get one: the stand-in holds.
    const bool unknown = frame.isNull() && !margins_.isNull();
    if (window_.size() != size_ || (!unknown && frame != margins_)) PlaceWith(unknown ? margins_ : frame);
    return false;
  }

 private:
  void PlaceWith(const QMargins& margins) {
    margins_ = margins;
    size_ = window_.size();
    window_.setGeometry(QRect(place_(size_, margins), size_));
  }

  QWidget& window_;
  std::function<QPoint(const QSize&, const QMargins&)> place_;
  QMargins margins_;
  QSize size_;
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
