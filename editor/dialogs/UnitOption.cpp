// TFrmOption: the document settings dialog from INIDoc, stored on OK when the passwords match; its help.
#include "editor/dialogs/UnitOption.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "forms/LibTabuloHelp.h"
#include "forms/Prompts.h"

namespace editor {

namespace {

// One help topic per tab, indexed by tab position: basic 0, advanced 1, security 2; it has to stay
// in step with the tab order set in BuildForm.
const QString kHelpIds[] = {QStringLiteral("10070"), QStringLiteral("10111"), QStringLiteral("10105")};
// Index of the security tab, the third one added; used both to hide the default check while it is
// shown and to return to it after a refused OK.
constexpr int kSecurityPage = 2;

}  // namespace

// QButtonGroup::checkedId gives the id of the checked button, which MakeRadioGroup sets to the
// item's position, or -1 when no button is checked.
int TRadioGroup::ItemIndex() const { return Buttons->checkedId(); }

// An index with no button, such as -1 or one past the last item, leaves the current choice
// unchanged; a valid one unchecks the others through the exclusive group.
void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = Buttons->button(index)) button->setChecked(true);
}

TFrmOption::TFrmOption(QWidget* owner)
    : TDialogForm(owner, QStringLiteral("データファイルごとの設定"), QStringLiteral("ＭＳ ゴシック")) {
  // BuildForm has to run before FormCreate, which writes into the controls it creates.
  BuildForm();
  SetKeys(TEnterKey::Nothing, false);
  SwitchOffDefaultButtons();
  FormCreate();
  FixClientSize(504, 436);
}

int TFrmOption::ExecOption(QWidget* mainForm) {
  mainForm_ = mainForm;
  return ExecOver(mainForm_);
}

void TFrmOption::FormCreate() {
  const TOptionFields f = OptionFieldsFromDoc(INIDoc);
  calFlg_->setChecked(f.CalFlg);
  calType_->setCurrentIndex(f.CalTypeIndex);
  calClm_->setCurrentIndex(f.CalClmIndex);
  umeZeroFlg_->setChecked(f.UmeZeroFlg);
  umeZeroClm_->setCurrentIndex(f.UmeZeroClmIndex);
  kanmaFlg_->setChecked(f.KanmaFlg);
  strFixedFlg_->setChecked(f.StrFixedFlg);
  SetFieldBytes(strFixedCnt_, f.StrFixedCnt);
  strRightFlg_->setCurrentIndex(f.StrRightIndex);
  // Both loops run over the control arrays, so the arrays in TOptionFields must have at least as
  // many entries.
  for (size_t i = 0; i < replaceChecks_.size(); ++i) {
    replaceChecks_[i]->setChecked(f.ReplaceChecked[i]);
    replaceLists_[i]->setCurrentIndex(f.ReplaceIndex[i]);
  }
  for (size_t i = 0; i < noDisp_.size(); ++i) noDisp_[i]->setChecked(f.NoDisp[i]);
  // The first field before the second: a change of the first empties the second.
  SetFieldBytes(secPass1_, f.SecPass1);
  SetFieldBytes(secPass2_, f.SecPass2);
  addinDsp_.SetItemIndex(f.AddinDspIndex);
  addinAns_.SetItemIndex(f.AddinAnsIndex);
  SetFieldBytes(ansHensu_, f.AnsHensu);
  calcMode_.SetItemIndex(f.CalcModeIndex);
  def_->setChecked(f.Def);
  // setCurrentIndex emits currentChanged only when the tab actually changes, so
  // UpdateOptionControls is called directly to set the enabled states after loading.
  pages_->setCurrentIndex(0);
  UpdateOptionControls();
}

TOptionFields TFrmOption::ReadFields() const {
  TOptionFields f;
  f.CalFlg = calFlg_->isChecked();
  f.CalTypeIndex = calType_->currentIndex();
  f.CalClmIndex = calClm_->currentIndex();
  f.UmeZeroFlg = umeZeroFlg_->isChecked();
  f.UmeZeroClmIndex = umeZeroClm_->currentIndex();
  f.KanmaFlg = kanmaFlg_->isChecked();
  f.StrFixedFlg = strFixedFlg_->isChecked();
  f.StrFixedCnt = FieldBytes(strFixedCnt_);
  f.StrRightIndex = strRightFlg_->currentIndex();
  for (size_t i = 0; i < replaceChecks_.size(); ++i) {
    f.ReplaceChecked[i] = replaceChecks_[i]->isChecked();
    f.ReplaceIndex[i] = replaceLists_[i]->currentIndex();
  }
  for (size_t i = 0; i < noDisp_.size(); ++i) f.NoDisp[i] = noDisp_[i]->isChecked();
  f.SecPass1 = FieldBytes(secPass1_);
  f.SecPass2 = FieldBytes(secPass2_);
  f.AddinDspIndex = addinDsp_.ItemIndex();
  f.AddinAnsIndex = addinAns_.ItemIndex();
  f.AnsHensu = FieldBytes(ansHensu_);
  f.CalcModeIndex = calcMode_.ItemIndex();
  f.Def = def_->isChecked();
  return f;
}

void TFrmOption::UpdateOptionControls() {
  calType_->setEnabled(calFlg_->isChecked());
  calClm_->setEnabled(calFlg_->isChecked());
  umeZeroClm_->setEnabled(umeZeroFlg_->isChecked());
  strFixedCnt_->setEnabled(strFixedFlg_->isChecked());
  strRightFlg_->setEnabled(strFixedFlg_->isChecked());
  for (size_t i = 0; i < replaceChecks_.size(); ++i) replaceLists_[i]->setEnabled(replaceChecks_[i]->isChecked());
  // Item 1 of addinAns_ is the partial permission, the only choice that needs variable names; with
  // no button checked ItemIndex is -1 and the names stay disabled.
  const bool someNames = addinAns_.ItemIndex() == 1;
  ansHensuLabel_->setEnabled(someNames);
  ansHensu_->setEnabled(someNames);
  // On the security tab the default check is hidden and disabled, so it cannot be toggled from
  // there.
  const bool defShown = pages_->currentIndex() != kSecurityPage;
  def_->setVisible(defShown);
  def_->setEnabled(defShown);
}

void TFrmOption::BtnOKClick() {
  // A field being edited gets its exit correction before it is read.
  if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) field->clearFocus();
  // On a refused store the dialog stays open: it switches to the security tab, which through
  // currentChanged also hides the default check, and selects the first password for retyping.
  if (!StoreOptionFields(ReadFields(), INIDoc, INIRec)) {
    forms::MessageBox(this, QStringLiteral("パスワード設定が正しくありません。もう一度設定して下さい。"),
                      QStringLiteral("警告"), QMessageBox::Warning);
    pages_->setCurrentIndex(kSecurityPage);
    secPass1_->setFocus();
    secPass1_->selectAll();
    return;
  }
  accept();
}

void TFrmOption::BtnHelpClick() {
  const int page = pages_->currentIndex();
  // currentIndex is -1 when there is no tab; that index, and any beyond the end of kHelpIds, shows
  // no help.
  if (page >= 0 && page < int(std::size(kHelpIds))) forms::ShowHelp(kHelpIds[page]);
}

}  // namespace editor
