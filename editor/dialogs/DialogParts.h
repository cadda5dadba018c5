#pragma once
// What the editor's dialogs share: the fixed frame and font of a dialog, its
// keys (Enter and Escape close nothing unless the dialog says so), fields that
// refuse characters code page 932 cannot hold, and the entry and exit handlers
// of a field.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>

#include "forms/LibForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace editor {

class TDialogForm : public forms::TFormEx<QDialog> {
 public:
  // What the Enter key does in a field that does not use it itself.
  enum class TEnterKey { Nothing, NextControl };

  // A dialog with a single fixed border, only the system menu and the given
  // font (pixel size 12).
  TDialogForm(QWidget* owner, const QString& caption, const QString& fontFamily);

 protected:
  // Enter on a focused button presses it; elsewhere it does what `enterKey`
  // says, unless a button is the dialog's default. Escape does nothing unless
  // `escapeCloses`.
  void SetKeys(TEnterKey enterKey, bool escapeCloses);
  // Takes away every button's default role, so that Enter presses no button
  // but the focused one.
  void SwitchOffDefaultButtons();
  // Fixes the client area at the given size, or at what the layout needs when
  // that is larger.
  void FixClientSize(int width, int height);
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TEnterKey enterKey_ = TEnterKey::Nothing;
  bool escapeCloses_ = false;
};

// The code page 932 text of a field. A text the field was given and the user
// did not change comes back byte for byte, even where it does not convert.
std::string FieldBytes(const QLineEdit* field);
// Gives a field a code page 932 text.
void SetFieldBytes(QLineEdit* field, std::string_view bytes);

// Characters that code page 932 cannot hold are refused as they are typed or
// pasted: the field keeps its text and a message says why. A secret field's
// message does not show the character.
void RefuseNonCp932(QLineEdit* field, bool secret = false);

// Selects the whole text of a field (after the focus change has settled).
void SelectAllLater(QLineEdit* field);
// A field whose text is selected whole when it gets the focus and replaced
// by Correct's text (read and written as code page 932) when it loses it.
void CorrectOnExit(QLineEdit* field, std::string (*correct)(const std::string& text));

// A button that is never the default of its dialog.
QPushButton* MakeDialogButton(const QString& name, const QString& text, QWidget* parent);

// Named controls of the settings pages.
QCheckBox* MakeCheck(const QString& name, const QString& text, QWidget* parent);
QComboBox* MakeList(const QString& name, const QStringList& items, QWidget* parent);
QGroupBox* MakeGroup(const QString& name, const QString& title, QWidget* parent);

}  // namespace editor
