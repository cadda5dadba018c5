// TFrmSecPass: the password prompt, its check of the typed password, and the expected one wiped when it goes.
#include "editor/dialogs/UnitSecPass.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "forms/Prompts.h"

namespace editor {

// Empty input is reported as Empty before any comparison, so an empty expected password can never
// yield Ok; otherwise the comparison is exact and case-sensitive, so "Abc" against "abc" gives
// Wrong.
TSecPassCheck CheckSecPass(std::string_view typed, std::string_view expected) {
  if (typed.empty()) return TSecPassCheck::Empty;
  return typed == expected ? TSecPassCheck::Ok : TSecPassCheck::Wrong;
}

TFrmSecPass::TFrmSecPass(QWidget* owner)
    : TDialogForm(owner, QStringLiteral("パスワードを入力してください。"), QStringLiteral("ＭＳ ゴシック")) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  auto* upper = new QWidget(this);
  upper->setObjectName(QStringLiteral("Panel2"));
  auto* grid = new QGridLayout(upper);
  auto* message = new QLabel(QStringLiteral("この算式ファイルは保護されています。"), upper);
  message->setObjectName(QStringLiteral("LblMess"));
  auto* label = new QLabel(QStringLiteral("パスワード"), upper);
  label->setObjectName(QStringLiteral("LblSecPass1"));
  edtSecPass_ = new QLineEdit(upper);
  edtSecPass_->setObjectName(QStringLiteral("EdtSecPass"));
  edtSecPass_->setMaxLength(32);
  edtSecPass_->setEchoMode(QLineEdit::Password);
  edtSecPass_->setAttribute(Qt::WA_InputMethodEnabled, false);
  edtSecPass_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                   Qt::ImhNoAutoUppercase | Qt::ImhPreferLatin);
  RefuseNonCp932(edtSecPass_, true);
  label->setBuddy(edtSecPass_);
  grid->addWidget(message, 0, 0, 1, 2);
  grid->addWidget(label, 1, 0);
  grid->addWidget(edtSecPass_, 1, 1);
  outer->addWidget(upper);

  auto* lower = new QWidget(this);
  lower->setObjectName(QStringLiteral("Panel1"));
  lower->setFixedHeight(41);
  auto* buttons = new QHBoxLayout(lower);
  buttons->addStretch();
  QPushButton* ok = MakeDialogButton(QStringLiteral("BtnOK"), QStringLiteral("ＯＫ"), lower);
  QPushButton* cancel = MakeDialogButton(QStringLiteral("BtnCancel"), QStringLiteral("キャンセル"), lower);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  outer->addWidget(lower);
  connect(ok, &QPushButton::clicked, this, &TFrmSecPass::BtnOKClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Enter moves on to the next control (from the field to ＯＫ) and never
  // confirms by itself; Escape does nothing.
  SetKeys(TEnterKey::NextControl, false);
  SwitchOffDefaultButtons();
  // password_ starts empty, so until SetPassword is called every non-empty entry is Wrong.
  password_.clear();
  FixClientSize(322, 109);
  edtSecPass_->setFocus();
}

// Overwrites each stored byte with '\0' before the string itself is destroyed.
TFrmSecPass::~TFrmSecPass() { std::fill(password_.begin(), password_.end(), '\0'); }

// Has to be called before ExecSecPass; the copy is kept until the dialog is destroyed.
void TFrmSecPass::SetPassword(const std::string& password) { password_ = password; }

int TFrmSecPass::ExecSecPass(QWidget* mainForm) {
  mainForm_ = mainForm;
  // Focus is set again on each showing so typing goes straight into the field.
  edtSecPass_->setFocus();
  return ExecOver(mainForm_);
}

void TFrmSecPass::BtnOKClick() {
  const TSecPassCheck check = CheckSecPass(FieldBytes(edtSecPass_), password_);
  if (check == TSecPassCheck::Ok) {
    accept();
    return;
  }
  // Empty and Wrong get different messages; in both cases the dialog stays open and the typed text
  // is selected so the next keystroke replaces it.
  const QString text = check == TSecPassCheck::Empty ? QStringLiteral("パスワードを入力してください。")
                                                     : QStringLiteral("入力されたパスワードは間違っています。");
  forms::MessageBox(this, text, QStringLiteral("パスワード入力エラー"), QMessageBox::Critical);
  edtSecPass_->setFocus();
  edtSecPass_->selectAll();
}

}  // namespace editor
