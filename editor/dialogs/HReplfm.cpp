// TFrmReplace: the replace dialog's controls, the options and histories loaded and stored, and ExecReplaceDialog.
#include "editor/dialogs/HReplfm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/LibINI.h"
#include "editor/dialogs/HSchfm.h"
#include "editor/dialogs/SearchDialogParts.h"
#include "editor/core/PaneSearch.h"

namespace editor {

TFrmReplace::TFrmReplace(QWidget* owner) : TFormEx<QDialog>(owner) {
  setObjectName(QStringLiteral("TFrmReplace"));
  setWindowTitle(QStringLiteral("置換"));
  SetUpSearchFrame(*this);

  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(QStringLiteral("検索する文字列(&T):"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  CmbFindItem = MakeHistoryCombo("CmbFindItem", this);
  Label1->setBuddy(CmbFindItem);
  Label2 = new QLabel(QStringLiteral("置換える文字列(&R):"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  CmbRepItem = MakeHistoryCombo("CmbRepItem", this);
  Label2->setBuddy(CmbRepItem);

  btnOK = new QPushButton(OkCaption(), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnAll = new QPushButton(QStringLiteral("すべて置換(&A)"), this);
  btnAll->setObjectName(QStringLiteral("btnAll"));
  btnCancel = new QPushButton(CancelCaption(), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  GrpDirection = new TDirectionGroup(this);
  GrpOption = new QGroupBox(QStringLiteral(" ｵﾌﾟｼｮﾝ "), this);
  GrpOption->setObjectName(QStringLiteral("GrpOption"));
  auto* options = new QGridLayout(GrpOption);
  chkWholeWord = AddOptionCheck(options, "chkWholeWord", QStringLiteral("単語単位で探す(&W)"), 0, 0);
  chkMatchCase = AddOptionCheck(options, "chkMatchCase", QStringLiteral("大/小文字の区別(&C)"), 0, 1);
  chkNoMatchZenkaku = AddOptionCheck(options, "chkNoMatchZenkaku", QStringLiteral("全角・半角を区別しない(&Z)"), 1, 0);
  chkIncludeCRLF = AddOptionCheck(options, "chkIncludeCRLF", QStringLiteral("改行・スペースを無視(&L)"), 1, 1);
  chkReplaceConfirm = AddOptionCheck(options, "chkReplaceConfirm", QStringLiteral("置換え動作の確認(&P)"), 2, 0);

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
  grid->addLayout(buttons, 0, 2, 4, 1);
  setTabOrder(CmbFindItem, CmbRepItem);
  setTabOrder(CmbRepItem, btnOK);
  setTabOrder(btnOK, btnAll);
  setTabOrder(btnAll, btnCancel);
  setTabOrder(btnCancel, GrpDirection);
  setTabOrder(GrpDirection, chkWholeWord);

  const QSize need = grid->sizeHint();
  setFixedSize(std::max(531, need.width()), std::max(215, need.height()));

  connect(btnOK, &QPushButton::clicked, this, [this] {
    btnOKClick();
    accept();
  });
  connect(btnAll, &QPushButton::clicked, this, [this] {
    btnAllClick();
    done(ResultAll);
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmReplace::showEvent(QShowEvent* event) {
  TFormEx<QDialog>::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TFrmReplace::FormShow() {
  FFindText.clear();
  FReplaceText.clear();
  FResultFlags = 0;
  LoadSearchSettings();
  chkReplaceConfirm->setChecked(true);
  if (CmbFindItem->count() > 0) CmbFindItem->setCurrentIndex(0);
  if (!FInitText.empty()) SetHistoryEditText(CmbFindItem, FInitText);
  if (CmbRepItem->count() > 0) CmbRepItem->setCurrentIndex(0);
  CmbFindItem->lineEdit()->selectAll();
  CmbFindItem->setFocus();
}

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
  uint16_t bits = FResultFlags;
  bits |= CommonSearchOptions(chkWholeWord, chkMatchCase, chkNoMatchZenkaku, chkIncludeCRLF, GrpDirection);
  if (chkReplaceConfirm->isChecked()) bits |= SearchConfirm;
  return bits;
}

void TFrmReplace::LoadSearchSettings() {
  chkMatchCase->setChecked(INIRec.REPLFM_MatchCase);
  chkWholeWord->setChecked(INIRec.REPLFM_WholeWord);
  chkNoMatchZenkaku->setChecked(INIRec.REPLFM_NoMatchZenkaku);
  chkIncludeCRLF->setChecked(INIRec.REPLFM_IncludeCRLF);
  GrpDirection->SetItemIndex(INIRec.REPLFM_Direction);
  LoadHistory(CmbFindItem, INIRec.REPLFM_SearchItems);
  LoadHistory(CmbRepItem, INIRec.REPLFM_ReplaceItems);
}

void TFrmReplace::SaveSearchSettings() {
  INIRec.REPLFM_MatchCase = chkMatchCase->isChecked();
  INIRec.REPLFM_WholeWord = chkWholeWord->isChecked();
  INIRec.REPLFM_NoMatchZenkaku = chkNoMatchZenkaku->isChecked();
  INIRec.REPLFM_IncludeCRLF = chkIncludeCRLF->isChecked();
  INIRec.REPLFM_Direction = GrpDirection->ItemIndex();
  INIRec.REPLFM_SearchItems = StoredHistory(CmbFindItem);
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
  if (form.FFindText.empty() || form.FReplaceText.empty()) return false;
  searchText = form.FFindText;
  replaceText = form.FReplaceText;
  options = form.GetSearchOptions();
  return true;
}

}  // namespace editor
