#pragma once
// Every message box, file dialog and colour dialog of the programs goes through
// one replaceable object, so that tests answer them from a script and never
// wait in a modal loop. The programs use the Qt implementation; a test puts a
// TFakePrompts (tests/support/FakePrompts.h) in its place with TScopedPrompts.
#include <QColor>
#include <QList>
#include <QMargins>
#include <QMessageBox>
#include <QPair>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace forms {

struct TMessageRequest {
  QString Caption;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
  // NoButton leaves the choice to the message box.
  QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;
  // Own captions for some of the buttons ("すべて(&A)" on YesToAll, say);
  // the others keep the translated standard texts.
  QList<QPair<QMessageBox::StandardButton, QString>> ButtonTexts;
  // Where the box stands: the top left of its client area on the screen,
  // from the client area's size and the frame the window system puts round
  // it (none without a window manager); empty for the usual place over its
  // parent. Asked again whenever the size or the frame changes.
  std::function<QPoint(const QSize& size, const QMargins& frame)> Place;
};

enum class TFileDialogKind { Open, Save, Folder };

struct TFileRequest {
  TFileDialogKind Kind = TFileDialogKind::Open;
  QString Title;
  // Qt filter form, e.g. "*.kqd (*.kqd)"; empty for every file.
  QString Filter;
  // Appended to a typed name without an extension ("kqd"); Save only.
  QString DefaultSuffix;
  // Initial folder (native path); empty for the current folder.
  QString Folder;
  // Preset file name; empty for none.
  QString FileName;
  // Open: the chosen file must exist. Save: ask before replacing a file.
  bool MustExist = true;
  bool ConfirmOverwrite = true;
};

class TPrompts {
 public:
  virtual ~TPrompts() = default;
  // The button the user pressed; closing the box answers its escape button.
  virtual QMessageBox::StandardButton Message(QWidget* parent, const TMessageRequest& request) = 0;
  // The chosen native path, or nothing when the user cancelled.
  virtual std::optional<QString> ChooseFile(QWidget* parent, const TFileRequest& request) = 0;
  // The chosen colour, or nothing when the user cancelled.
  virtual std::optional<QColor> ChooseColor(QWidget* parent, const QString& title, const QColor& initial) = 0;
};

// The process-wide prompts: the Qt implementation unless a test replaced it.
TPrompts& Prompts();
// Puts `prompts` in place (nullptr: the Qt implementation); returns the one it
// replaces. The caller keeps ownership.
TPrompts* SetPrompts(TPrompts* prompts);

// Replaces the prompts for one scope.
class TScopedPrompts {
 public:
  explicit TScopedPrompts(TPrompts& prompts) : previous_(SetPrompts(&prompts)) {}
  ~TScopedPrompts() { SetPrompts(previous_); }
  TScopedPrompts(const TScopedPrompts&) = delete;
  TScopedPrompts& operator=(const TScopedPrompts&) = delete;

 private:
  TPrompts* previous_;
};

// Shorthand for the common message box.
QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                       QMessageBox::Icon icon, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// The implementation on QMessageBox, QFileDialog and QColorDialog (Qt's own
// dialogs, not the desktop's, so they read the same everywhere).
class TQtPrompts : public TPrompts {
 public:
  QMessageBox::StandardButton Message(QWidget* parent, const TMessageRequest& request) override;
  std::optional<QString> ChooseFile(QWidget* parent, const TFileRequest& request) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QString& title, const QColor& initial) override;
};

}  // namespace forms
