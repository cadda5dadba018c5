// TFrmMain: the wizard's steps and buttons, install and uninstall with the window closed to input, reports.
#include "setup/UnitMain.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "forms/LibMouse.h"
#include "forms/Prompts.h"
#include "setup/SetupTexts.h"
#include "setup/WindowFrame.h"

namespace setup {

QString SetupTitle() { return SetupText("タブロ{S}アドインのセットアップ"); }

TFrmMain::TFrmMain(TSpreadsheet& spreadsheet, const TAddinResources& resources, TAddinFiles& files, uid_t effectiveUid,
                   QWidget* parent)
    // Only the hints given count (no minimise or maximise), and the size is fixed.
    : forms::TFormEx<QWidget>(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                          Qt::MSWindowsFixedSizeDialogHint),
      spreadsheet_(spreadsheet),
      resources_(resources),
      files_(files),
      effectiveUid_(effectiveUid) {
  setObjectName(QStringLiteral("FrmMain"));
  setWindowTitle(SetupTitle());
  // Neither resized nor maximised.
  setFixedSize(600, 400);
  BuildPages();

  connect(btnStep1Next_, &QPushButton::clicked, this, &TFrmMain::BtnStep1NextClick);
  connect(btnStep2Back_, &QPushButton::clicked, this, &TFrmMain::BtnStep2BackClick);
  connect(btnStep2Ins_, &QPushButton::clicked, this, &TFrmMain::BtnStep2InsClick);
  connect(btnStep1UnInst_, &QPushButton::clicked, this, &TFrmMain::BtnStep1UnInstClick);
  for (QPushButton* exit : {btnStep1Exit_, btnStep2Exit_, btnStep3Exit_, btnStep4Exit_})
    connect(exit, &QPushButton::clicked, this, &TFrmMain::BtnStep1ExitClick);
  connect(grpRdoItems_, &QButtonGroup::idClicked, this, &TFrmMain::GrpRdoClick);
  ShowStep(1);
}

void TFrmMain::showEvent(QShowEvent* event) {
  forms::TFormEx<QWidget>::showEvent(event);
  ApplyFrameHints(this, forms::IsCloseCommandEnabled(this));
  if (!activated_) {
    activated_ = true;
    btnStep1Next_->setFocus();
  }
}

void TFrmMain::ShowStep(int step) {
  if (step < 1 || step > 4) return;
  step_ = step;
  for (int i = 0; i < 4; ++i) pnlStep_[i]->setVisible(i + 1 == step);
  // While the add-in is being installed there is no way to close the window.
  EnableClose(step != 3);
}

void TFrmMain::EnableClose(bool enabled) {
  EnableCloseCommand(enabled);
  // After the flags, which make Qt write its own frame hints.
  ApplyFrameHints(this, enabled);
}

void TFrmMain::EnableStep1Buttons(bool enabled) {
  for (QPushButton* button : {btnStep1Next_, btnStep1UnInst_, btnStep1Exit_}) button->setEnabled(enabled);
  EnableClose(enabled);
}

void TFrmMain::BtnStep1NextClick() {
  ShowStep(2);
  btnStep2Back_->setFocus();
}

void TFrmMain::BtnStep2BackClick() {
  ShowStep(1);
  btnStep1Next_->setFocus();
}

void TFrmMain::GrpRdoClick() { btnStep2Ins_->setEnabled(grpRdoItems_->checkedId() == 0); }

void TFrmMain::BtnStep1ExitClick() { close(); }

void TFrmMain::BtnStep2InsClick() {
  ShowStep(3);
  TSetupResult result;
  {
    forms::THourglass hourglass;
    TAddinSetup addinSetup(spreadsheet_, resources_, files_, effectiveUid_);
    addinSetup.OnPhase = [this](TSetupPhase phase) {
      libStep3Mess_->setText(phase == TSetupPhase::CheckVersion     ? PhaseCheckVersion()
                             : phase == TSetupPhase::CheckInstalled ? PhaseCheckInstalled()
                                                                    : PhaseRegister());
      forms::ProcessPendingEvents();
    };
    result = addinSetup.Install();
    if (!result.Ok) ShowInstallFailed(result);
    HandleHeldInput();
  }
  ShowStep(4);
  btnStep4Exit_->setFocus();
  if (!result.Ok) forms::MessageBox(this, result.Message, SetupTitle(), QMessageBox::Critical);
}

void TFrmMain::ShowInstallFailed(const TSetupResult& result) {
  lblStep4Title_->setText(NotCompletedTitle());
  lblStep4Title_->adjustSize();
  lblStep4SubTitle_->setText(result.SpreadsheetMissing ? InstallSpreadsheetSubTitle() : NotInstalledSubTitle());
  lblStep4SubTitle_->adjustSize();
  libStep4Mess_->setText(result.Message + QStringLiteral("\n\n") + FinishHint());
}

// Input that arrived while the work ran (a close from the title bar among it)
// is handled while the window still refuses it, not by the next step.
void TFrmMain::HandleHeldInput() { QCoreApplication::processEvents(); }

void TFrmMain::BtnStep1UnInstClick() {
  if (forms::MessageBox(this, SetupText("タブロ{S}アドインの削除を行います。\nよろしいですか？"), SetupText("確認"),
                        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  EnableStep1Buttons(false);
  TSetupResult result;
  {
    forms::THourglass hourglass;
    result = TAddinSetup(spreadsheet_, resources_, files_, effectiveUid_).Uninstall();
    HandleHeldInput();
  }
  EnableStep1Buttons(true);
  if (result.Ok)
    forms::MessageBox(this, SetupText("タブロ{S}アドインの削除が完了しました。"), SetupText("情報"),
                      QMessageBox::Information);
  else
    forms::MessageBox(this, result.Message, SetupTitle(), QMessageBox::Critical);
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  // While the add-in is installed or removed the window cannot be closed, also
  // where the window manager keeps a close button or a close comes queued.
  if (!forms::IsCloseCommandEnabled(this)) {
    event->ignore();
    return;
  }
  if (step_ == 2 &&
      forms::MessageBox(
          this,
          SetupText("セットアップ作業は完了していません。ここでセットアップを中止するとプログラムはインスト"
                    "ールされません。\n改めてインストールする場合は、もう一度セットアップを実行してください。"
                    "\nセットアップを終了しますか？"),
          SetupText("セットアップ終了"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
          QMessageBox::No) != QMessageBox::Yes) {
    event->ignore();
    return;
  }
  forms::TFormEx<QWidget>::closeEvent(event);
}

}  // namespace setup
