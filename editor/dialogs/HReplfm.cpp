// TFrmReplace: the replace dialog's controls, the options and histories loaded and stored, and ExecReplaceDialog.
#include "editor/dialogs/HReplfm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/LibINI.h"
#include "editor/dialogs/SearchDialogParts.h"
#include "editor/core/PaneSearch.h"

namespace editor {

// Passes the replace dialog's own fields of INIRec to the base. The true places whole word before
// match case in the first option row and in the tab order.
TFrmReplace::TFrmReplace(QWidget* owner)
    : TSearchFormBase(owner, "TFrmReplace", QStringLiteral("置換"),
                      {&TINIRec::REPLFM_MatchCase, &TINIRec::REPLFM_WholeWord, &TINIRec::REPLFM_NoMatchZenkaku,
                       &TINIRec::REPLFM_IncludeCRLF, &TINIRec::REPLFM_Direction, &TINIRec::REPLFM_SearchItems},
                      true) {
  Label2 = new QLabel(QStringLiteral("置換える文字列(&R):"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  CmbRepItem = MakeHistoryCombo("CmbRepItem", this);
  Label2->setBuddy(CmbRepItem);
  btnAll = new QPushButton(QStringLiteral("すべて置換(&A)"), this);
  btnAll->setObjectName(QStringLiteral("btnAll"));
  // The confirmation box goes to row 2, column 0 of the option grid, below the four options that
  // the base put in rows 0 and 1.
  chkReplaceConfirm = AddOptionCheck(OptionGrid(), "chkReplaceConfirm", QStringLiteral("置換え動作の確認(&P)"), 2, 0);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(CmbFindItem, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(CmbRepItem, 1, 1);
  grid->addWidget(GrpDirection, 2, 0, 1, 2);
  grid->addWidget(GrpOption, 3, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addWidget(btnAll);
  buttons->addWidget(btnCancel);
  buttons->addStretch(1);
  // The button column spans all four grid rows at column 2, beside the fields and the groups.
  grid->addLayout(buttons, 0, 2, 4, 1);
  setTabOrder(CmbFindItem, CmbRepItem);
  setTabOrder(CmbRepItem, btnOK);
  setTabOrder(btnOK, btnAll);
  setTabOrder(btnAll, btnCancel);
  setTabOrder(btnCancel, GrpDirection);
  // The tab chain ends at chkWholeWord because it is the first option in this dialog.
  setTabOrder(GrpDirection, chkWholeWord);

  const QSize need = grid->sizeHint();
  // The size is fixed at 531 by 215, or larger where the layout's size hint needs more.
  setFixedSize(std::max(531, need.width()), std::max(215, need.height()));

  // The input is stored before accept(), so FFindText, FReplaceText and the histories are already
  // set when the dialog's loop returns.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    btnOKClick();
    accept();
  });
  // done(ResultAll) ends the dialog with code 2, which ExecReplaceDialog takes like Accepted.
  connect(btnAll, &QPushButton::clicked, this, [this] {
    btnAllClick();
    done(ResultAll);
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmReplace::FormShow() {
  // Clears any earlier result before the options and histories are loaded, since this runs on the
  // first show only.
  FFindText.clear();
  FReplaceText.clear();
  FResultFlags = 0;
  LoadSearchSettings();
  // The confirmation is not part of the kept fields, and SaveSearchSettings never stores it, so it
  // starts checked each time.
  chkReplaceConfirm->setChecked(true);
  // Shows the newest replacement; ShowFindField then places the find field and gives it the focus.
  if (CmbRepItem->count() > 0) CmbRepItem->setCurrentIndex(0);
  ShowFindField();
}

// An empty field, or a text code page 932 cannot hold, leaves its F text as it was (empty since
// FormShow). The settings are saved after both fields, so the reordered histories are the ones
// stored.
void TFrmReplace::AcceptInput() {
  std::string text;
  if (AcceptHistoryText(CmbFindItem, text)) FFindText = text;
  if (AcceptHistoryText(CmbRepItem, text)) FReplaceText = text;
  SaveSearchSettings();
}

void TFrmReplace::btnOKClick() {
  AcceptInput();
  FResultFlags |= SearchReplace;
}

void TFrmReplace::btnAllClick() {
  AcceptInput();
  FResultFlags |= SearchReplaceAll;
}

uint16_t TFrmReplace::GetSearchOptions() const {
  // The OK or "all" flag is combined with the base's option bits.
  uint16_t bits = FResultFlags | TSearchFormBase::GetSearchOptions();
  if (chkReplaceConfirm->isChecked()) bits |= SearchConfirm;
  return bits;
}

void TFrmReplace::LoadSearchSettings() {
  TSearchFormBase::LoadSearchSettings();
  LoadHistory(CmbRepItem, INIRec.REPLFM_ReplaceItems);
}

void TFrmReplace::SaveSearchSettings() {
  TSearchFormBase::SaveSearchSettings();
  INIRec.REPLFM_ReplaceItems = StoredHistory(CmbRepItem);
}

bool ExecReplaceDialog(std::string& searchText, std::string& replaceText, uint16_t& options,
                       const std::string& initText, QWidget* owner) {
  searchText.clear();
  replaceText.clear();
  options = 0;
  TFrmReplace form(owner);
  form.FInitText = initText;
  form.CenterOnWorkArea();
  const int result = RunSearchDialog(form);
  if (result != QDialog::Accepted && result != TFrmReplace::ResultAll) return false;
  // An empty replacement also answers false, so this dialog never replaces with nothing.
  if (form.FFindText.empty() || form.FReplaceText.empty()) return false;
  searchText = form.FFindText;
  replaceText = form.FReplaceText;
  // The options are read after the dialog closed; the widgets still exist while form is in scope.
  options = form.GetSearchOptions();
  return true;
}

}  // namespace editor
