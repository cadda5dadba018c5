#pragma once
// The prompt for a protected note's password ("パスワードを入力してください。").
// The caller passes the password the note carries (SetPassword) and opens the
// prompt; it closes with QDialog::Accepted only after exactly that password
// was typed, and with QDialog::Rejected on キャンセル or the close box.
#include <string>
#include <string_view>

#include "editor/dialogs/DialogParts.h"

class QLineEdit;

namespace editor {

// How the typed password answers the expected one (exact comparison, letter
// case counts; an empty field is always refused).
enum class TSecPassCheck { Ok, Empty, Wrong };
TSecPassCheck CheckSecPass(std::string_view typed, std::string_view expected);

class TFrmSecPass : public TDialogForm {
  Q_OBJECT

 public:
  explicit TFrmSecPass(QWidget* owner);
  ~TFrmSecPass() override;

  // The password the input must equal (code page 932).
  void SetPassword(const std::string& password);
  // Centres the prompt over the main window and shows it modally; Accepted
  // only after the right password was typed.
  int ExecSecPass(QWidget* mainForm);

 private:
  void BtnOKClick();

  QWidget* mainForm_ = nullptr;
  std::string password_;
  QLineEdit* edtSecPass_ = nullptr;
};

}  // namespace editor
