// TFrmSearch: the find dialog's controls, the options and history loaded and stored, and ExecSearchDialog.
#include "editor/dialogs/HSchfm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/LibINI.h"
#include "editor/dialogs/SearchDialogParts.h"
#include "editor/core/PaneSearch.h"

namespace editor {

QString OkCaption() { return QCoreApplication::translate("QPlatformTheme", "OK"); }
QString CancelCaption() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

TFrmSearch::TFrmSearch(QWidget* owner) : TFormEx<QDialog>(owner) {
  setObjectName(QStringLiteral("TFrmSearch"));
  setWindowTitle(QStringLiteral("検索"));
  SetUpSearchFrame(*this);

  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(QStringLiteral("検索する文字列(&T):"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  CmbFindItem = MakeHistoryCombo("CmbFindItem", this);
  Label1->setBuddy(CmbFindItem);

  btnOK = new QPushButton(OkCaption(), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(CancelCaption(), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  GrpDirection = new TDirectionGroup(this);
  GrpOption = new QGroupBox(QStringLiteral(" ｵﾌﾟｼｮﾝ "), this);
  GrpOption->setObjectName(QStringLiteral("GrpOption"));
  auto* options = new QGridLayout(GrpOption);
  chkMatchCase = AddOptionCheck(options, "chkMatchCase", QStringLiteral("大/小文字の区別(&C)"), 0, 0);
  chkWholeWord = AddOptionCheck(options, "chkWholeWord", QStringLiteral("単語単位で探す(&W)"), 0, 1);
  chkNoMatchZenkaku = AddOptionCheck(options, "chkNoMatchZenkaku", QStringLiteral("全角・半角を区別しない(&Z)"), 1, 0);
  chkIncludeCRLF = AddOptionCheck(options, "chkIncludeCRLF", QStringLiteral("改行・スペースを無視(&L)"), 1, 1);

  grid->addWidget(Label1, 0, 0);
  grid->addWidget(CmbFindItem, 0, 1);
  grid->addWidget(GrpDirection, 1, 0, 1, 2);
  grid->addWidget(GrpOption, 2, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addStretch(1);
  grid->addLayout(buttons, 0, 2, 3, 1);
  setTabOrder(CmbFindItem, btnOK);
  setTabOrder(btnOK, btnCancel);
  setTabOrder(btnCancel, GrpDirection);
  setTabOrder(GrpDirection, chkMatchCase);

  // The client area the form gives, or what the layout needs when more.
  const QSize need = grid->sizeHint();
  setFixedSize(std::max(520, need.width()), std::max(159, need.height()));

  connect(btnOK, &QPushButton::clicked, this, [this] {
    btnOKClick();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmSearch::showEvent(QShowEvent* event) {
  TFormEx<QDialog>::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TFrmSearch::FormShow() {
  FFindText.clear();
  LoadSearchSettings();
  if (CmbFindItem->count() > 0) CmbFindItem->setCurrentIndex(0);
  if (!FInitText.empty()) SetHistoryEditText(CmbFindItem, FInitText);
  CmbFindItem->lineEdit()->selectAll();
  CmbFindItem->setFocus();
}

void TFrmSearch::btnOKClick() {
  std::string text;
  if (AcceptHistoryText(CmbFindItem, text)) FFindText = text;
  SaveSearchSettings();
}

uint16_t TFrmSearch::GetSearchOptions() const {
  uint16_t bits = 0;
  bits |= CommonSearchOptions(chkWholeWord, chkMatchCase, chkNoMatchZenkaku, chkIncludeCRLF, GrpDirection);
  return bits;
}

void TFrmSearch::LoadSearchSettings() {
  chkMatchCase->setChecked(INIRec.SCHFM_MatchCase);
  chkWholeWord->setChecked(INIRec.SCHFM_WholeWord);
  chkNoMatchZenkaku->setChecked(INIRec.SCHFM_NoMatchZenkaku);
  chkIncludeCRLF->setChecked(INIRec.SCHFM_IncludeCRLF);
  GrpDirection->SetItemIndex(INIRec.SCHFM_Direction);
  LoadHistory(CmbFindItem, INIRec.SCHFM_SearchItems);
}

void TFrmSearch::SaveSearchSettings() {
  INIRec.SCHFM_MatchCase = chkMatchCase->isChecked();
  INIRec.SCHFM_WholeWord = chkWholeWord->isChecked();
  INIRec.SCHFM_NoMatchZenkaku = chkNoMatchZenkaku->isChecked();
  INIRec.SCHFM_IncludeCRLF = chkIncludeCRLF->isChecked();
  INIRec.SCHFM_Direction = GrpDirection->ItemIndex();
  INIRec.SCHFM_SearchItems = StoredHistory(CmbFindItem);
}

bool ExecSearchDialog(std::string& searchText, uint16_t& options, const std::string& initText, QWidget* owner) {
  searchText.clear();
  options = 0;
  TFrmSearch form(owner);
  form.FInitText = initText;
  form.CenterOnWorkArea();
  const int result = RunSearchDialog(form);
  if (result != QDialog::Accepted || form.FFindText.empty()) return false;
  searchText = form.FFindText;
  options = form.GetSearchOptions();
  return true;
}

}  // namespace editor
