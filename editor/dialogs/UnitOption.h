#pragma once
// The document settings dialog "データファイルごとの設定": automatic rounding,
// number display, display replacements, hidden functions, the arithmetic mode,
// the note's password and the spreadsheet add-in's permissions. It shows the
// current note's settings INIDoc and writes them back on OK, all at once after
// the two password fields were found equal; with "新規作成時に適用する" on they
// also become the defaults for new notes in INIRec. Cancel, the close box and a
// refused OK leave both records untouched.
//
// The dialog does not mark the note modified: ExecOption returns
// QDialog::Accepted exactly when the settings were stored, and the caller then
// marks the input pane modified and applies the settings.
#include <QString>

#include <array>
#include <vector>

#include "editor/dialogs/DialogParts.h"
#include "editor/core/OptionValues.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace editor {

// A group of radio buttons with one selected item, as one control.
struct TRadioGroup {
  QGroupBox* Box = nullptr;
  QButtonGroup* Buttons = nullptr;
  int ItemIndex() const;
  void SetItemIndex(int index);
};

class TFrmOption : public TDialogForm {
  Q_OBJECT

 public:
  // Builds the dialog and fills it from INIDoc.
  explicit TFrmOption(QWidget* owner);

  // Centres the dialog over the main window and shows it modally; returns
  // QDialog::Accepted after the settings were stored, QDialog::Rejected
  // otherwise.
  int ExecOption(QWidget* mainForm);

  // The enabled and visible states that follow from the check boxes, the
  // add-in answer permission and the page shown.
  void UpdateOptionControls();

 private:
  // Page building (UnitOptionPages.cpp).
  void BuildForm();
  QWidget* BuildBasisPage();
  QWidget* BuildHighPage();
  QWidget* BuildSecurityPage();
  TRadioGroup MakeRadioGroup(const QString& name, const QString& title, const QStringList& items, QWidget* parent);

  void FormCreate();
  TOptionFields ReadFields() const;
  void BtnOKClick();
  void BtnHelpClick();

  QWidget* mainForm_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QCheckBox* calFlg_ = nullptr;
  QComboBox* calType_ = nullptr;
  QComboBox* calClm_ = nullptr;
  QCheckBox* umeZeroFlg_ = nullptr;
  QComboBox* umeZeroClm_ = nullptr;
  QCheckBox* kanmaFlg_ = nullptr;
  QCheckBox* strFixedFlg_ = nullptr;
  QLineEdit* strFixedCnt_ = nullptr;
  QComboBox* strRightFlg_ = nullptr;
  std::array<QCheckBox*, 8> replaceChecks_{};
  std::array<QComboBox*, 8> replaceLists_{};
  std::array<QCheckBox*, NoDispFuncs.size()> noDisp_{};
  TRadioGroup calcMode_;
  QLineEdit* secPass1_ = nullptr;
  QLineEdit* secPass2_ = nullptr;
  TRadioGroup addinDsp_;
  TRadioGroup addinAns_;
  QLabel* ansHensuLabel_ = nullptr;
  QLineEdit* ansHensu_ = nullptr;
  QCheckBox* def_ = nullptr;
};

}  // namespace editor
