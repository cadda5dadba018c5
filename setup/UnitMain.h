#pragma once
// The setup wizard: welcome, licence agreement, installing, finished. The
// install and uninstall themselves are TAddinSetup's; the window shows the
// steps, asks and reports.
#include <QString>

#include <sys/types.h>

#include "forms/LibForm.h"
#include "setup/AddinFiles.h"
#include "setup/AddinResources.h"
#include "setup/AddinSetup.h"
#include "setup/Spreadsheet.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace setup {

// The window's caption and the program's title.
QString SetupTitle();

class TFrmMain : public forms::TFormEx<QWidget> {
  Q_OBJECT

 public:
  // effectiveUid: the user the program runs as (geteuid()); root is refused.
  TFrmMain(TSpreadsheet& spreadsheet, const TAddinResources& resources, TAddinFiles& files, uid_t effectiveUid,
           QWidget* parent = nullptr);

  // The visible step (1 to 4).
  int Step() const { return step_; }
  void ShowStep(int step);
  void EnableStep1Buttons(bool enabled);

  void BtnStep1NextClick();
  void BtnStep2BackClick();
  void BtnStep2InsClick();
  void BtnStep1UnInstClick();
  void BtnStep1ExitClick();
  void GrpRdoClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The four step panels and their components (UnitMainPages.cpp).
  void BuildPages();
  struct TStepNames {
    const char *Panel, *Top, *Image, *Title, *Ver, *SubTitle, *Main, *Bottom;
  };
  struct TStepParts {
    QWidget* Panel;
    QLabel* Title;
    QLabel* SubTitle;
    QWidget* Content;
    QWidget* Bottom;
  };
  TStepParts BuildStep(int step, const TStepNames& names, const QString& title, const QString& subTitle);
  QPushButton* AddButton(QWidget* bottom, const char* name, const QString& text, int width);
  // Greys or restores Close: the window's flags and its frame's hints.
  void EnableClose(bool enabled);
  void ShowInstallFailed(const TSetupResult& result);
  void HandleHeldInput();

  TSpreadsheet& spreadsheet_;
  const TAddinResources& resources_;
  TAddinFiles& files_;
  uid_t effectiveUid_;
  int step_ = 0;
  bool activated_ = false;

  QWidget* pnlStep_[4] = {};
  QLabel* lblStepVer_[4] = {};
  QLabel* lblStep4Title_ = nullptr;
  QLabel* lblStep4SubTitle_ = nullptr;
  QLabel* libStep3Mess_ = nullptr;
  QLabel* libStep4Mess_ = nullptr;
  QPushButton* btnStep1Next_ = nullptr;
  QPushButton* btnStep1UnInst_ = nullptr;
  QPushButton* btnStep1Exit_ = nullptr;
  QPushButton* btnStep2Back_ = nullptr;
  QPushButton* btnStep2Ins_ = nullptr;
  QPushButton* btnStep2Exit_ = nullptr;
  QPushButton* btnStep3Exit_ = nullptr;
  QPushButton* btnStep4Exit_ = nullptr;
  QPlainTextEdit* memInfo_ = nullptr;
  QGroupBox* grpRdo_ = nullptr;
  QButtonGroup* grpRdoItems_ = nullptr;
};

}  // namespace setup
