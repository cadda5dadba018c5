// TDialogForm's frame, font and keys, code page 932 fields with their entry and exit handlers, and the control makers.
#include "editor/dialogs/DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QStringList>

#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "forms/Prompts.h"
#include "forms/QtCp932.h"

namespace editor {

namespace {

// The property names under which a field keeps the bytes it was given, the text those bytes were
// shown as, and its last text without refused characters.
constexpr char kBytesProperty[] = "tabuloCp932Bytes";
constexpr char kShownProperty[] = "tabuloCp932Shown";
constexpr char kLastGoodProperty[] = "tabuloLastGoodText";

class TFocusFilter : public QObject {
 public:
  // Either handler may be empty and is then skipped.
  TFocusFilter(QObject* parent, std::function<void()> onEnter, std::function<void()> onExit)
      : QObject(parent), onEnter_(std::move(onEnter)), onExit_(std::move(onExit)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && onEnter_) onEnter_();
    if (event->type() == QEvent::FocusOut && onExit_) onExit_();
    // The base filter lets the event through, so the field still handles its own focus changes.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onEnter_;
  std::function<void()> onExit_;
};

// Calls `onEnter` when the field gets the focus and `onExit` when it loses it.
void OnFieldFocus(QLineEdit* field, std::function<void()> onEnter, std::function<void()> onExit) {
  // The filter is a child of the field and is deleted with it.
  field->installEventFilter(new TFocusFilter(field, std::move(onEnter), std::move(onExit)));
}

}  // namespace

// CustomizeWindowHint makes only the listed hints apply: a title, a system menu and a close
// button.
TDialogForm::TDialogForm(QWidget* owner, const QString& caption, const QString& fontFamily)
    : forms::TFormEx<QDialog>(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(caption);
  QFont font(fontFamily);
  font.setPixelSize(12);
  setFont(font);
}

void TDialogForm::SetKeys(TEnterKey enterKey, bool escapeCloses) {
  enterKey_ = enterKey;
  escapeCloses_ = escapeCloses;
}

void TDialogForm::SwitchOffDefaultButtons() {
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
}

void TDialogForm::FixClientSize(int width, int height) {
  QSize size(width, height);
  if (layout() != nullptr) size = size.expandedTo(layout()->sizeHint());
  setFixedSize(size);
}

void TDialogForm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // This accepts Enter from the main keyboard or the keypad, with no other modifier, and returns
  // before QDialog::keyPressEvent, so QDialog's own Enter handling never runs.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
    event->accept();
    // A focused, enabled button wins over any default button.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
      focused->click();
      return;
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
      // A hidden or disabled default button is passed over.
      if (button->isDefault() && button->isVisible() && button->isEnabled()) {
        button->click();
        return;
      }
    }
    // With Nothing, Enter is swallowed and the focus stays where it is.
    if (enterKey_ == TEnterKey::NextControl) focusNextChild();
    return;
  }
  // Only a bare Escape is handled here; Escape with a modifier goes on to QDialog.
  if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    // The key is accepted either way, so Escape closes the dialog only when escapeCloses_ is set.
    if (escapeCloses_) reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

std::string FieldBytes(const QLineEdit* field) {
  const QString text = field->text();
  // The stored bytes come back only while the shown text is exactly the one SetFieldBytes set;
  // after any edit the text is converted instead.
  if (field->property(kShownProperty).toString() == text && field->property(kBytesProperty).isValid()) {
    const QByteArray bytes = field->property(kBytesProperty).toByteArray();
    return std::string(bytes.constData(), size_t(bytes.size()));
  }
  std::string out;
  if (forms::ToCp932(text, out)) return out;
  // Only a damaged text the field was given holds such characters (shown as
  // U+FFFD); the rest of the text is kept.
  out.clear();
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair converts as one character, while a high surrogate in the last position goes
    // alone.
    const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    std::string part;
    // Characters that do not convert are left out, and the rest are joined in their order.
    if (forms::ToCp932(text.mid(i, n), part)) out += part;
    i += n - 1;
  }
  return out;
}

void SetFieldBytes(QLineEdit* field, std::string_view bytes) {
  const QString text = forms::FromCp932(bytes);
  // The bytes and the shown text are stored before setText, so that handlers of textChanged
  // already read the new bytes through FieldBytes.
  field->setProperty(kBytesProperty, QByteArray(bytes.data(), qsizetype(bytes.size())));
  field->setProperty(kShownProperty, text);
  field->setText(text);
}

void RefuseNonCp932(QLineEdit* field, bool secret) {
  // The text the field holds now becomes the first one to restore.
  field->setProperty(kLastGoodProperty, field->text());
  QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
    // textChanged also fires for texts set by code, so every good text, whether typed or set,
    // becomes the one to restore.
    if (forms::FirstNonCp932Char(text) < 0) field->setProperty(kLastGoodProperty, text);
  });
  QObject::connect(field, &QLineEdit::textEdited, field, [field, secret](const QString& text) {
    // textEdited fires only for the user's edits; a negative index means that every character
    // converts.
    const qsizetype bad = forms::FirstNonCp932Char(text);
    if (bad < 0) return;
    const int cursor = field->cursorPosition();
    const QString previous = field->property(kLastGoodProperty).toString();
    // Restoring fires textChanged with a good text, so the stored text keeps its value; the cursor
    // is clamped to the restored length.
    field->setText(previous);
    field->setCursorPosition(std::min<int>(cursor, int(previous.size())));
    QString message;
    if (secret) {
      message = QStringLiteral("Shift_JIS で表せない文字は入力できません。");
    } else {
      const QString ch = text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1);
      // The character's code point is shown as at least four upper-case hexadecimal digits, with a
      // surrogate pair taken as one character.
      message = QStringLiteral("「%1」(U+%2) は Shift_JIS で表せない文字のため、入力できません。")
                    .arg(ch, QString::number(ch.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    forms::MessageBox(field->window(), message, QStringLiteral("エラー"), QMessageBox::Warning);
  });
}

void SelectAllLater(QLineEdit* field) {
  // The guard becomes null when the field is deleted before the timer fires.
  QPointer<QLineEdit> guard(field);
  field->selectAll();
  // A click that gave the focus would place the caret after this; select again once it is through.
  QTimer::singleShot(0, field, [guard] {
    // The text is selected again only while the field still has the focus, so a field the user has
    // already left keeps its state.
    if (guard && guard->hasFocus()) guard->selectAll();
  });
}

void CorrectOnExit(QLineEdit* field, std::string (*correct)(const std::string& text)) {
  OnFieldFocus(
      field, [field] { SelectAllLater(field); },
      [field, correct] {
        const std::string text = FieldBytes(field);
        const std::string corrected = correct(text);
        // Writing back only on a change keeps an untouched field's original bytes, which
        // FieldBytes returns even where they do not convert.
        if (corrected != text) SetFieldBytes(field, corrected);
      });
}

QPushButton* MakeDialogButton(const QString& name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Without autoDefault the button does not become the default when it gets the focus, so Enter
  // presses it only through keyPressEvent's focused-button case.
  button->setAutoDefault(false);
  return button;
}

QCheckBox* MakeCheck(const QString& name, const QString& text, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

QComboBox* MakeList(const QString& name, const QStringList& items, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  // The items keep their order, so an item's index is its position in `items`.
  list->addItems(items);
  return list;
}

QGroupBox* MakeGroup(const QString& name, const QString& title, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(name);
  return group;
}

}  // namespace editor
