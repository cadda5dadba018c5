// The document settings dialog: its pages and controls.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/dialogs/UnitOption.h"
#include "forms/QtCp932.h"

namespace editor {

namespace {

// Keeps the order of the items, so list positions match the source vector; an empty vector gives
// an empty list.
QStringList Utf8Items(const std::vector<const char*>& items) {
  QStringList list;
  for (const char* item : items) list << QString::fromUtf8(item);
  return list;
}

// A password field: at most 32 characters, each shown as "*", no input method.
QLineEdit* MakePasswordField(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setMaxLength(32);
  field->setEchoMode(QLineEdit::Password);
  // With the input method off and these hints set, composition and prediction are kept out of the
  // field, and the platform is asked to treat the text as hidden and sensitive.
  field->setAttribute(Qt::WA_InputMethodEnabled, false);
  field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                             Qt::ImhNoAutoUppercase | Qt::ImhPreferLatin);
  RefuseNonCp932(field, true);
  return field;
}

}  // namespace

TRadioGroup TFrmOption::MakeRadioGroup(const QString& name, const QString& title, const QStringList& items,
                                       QWidget* parent) {
  // The button group is parented to the box, so it is deleted with it; each button's id is its
  // position in items, which is what ItemIndex and SetItemIndex work with.
  TRadioGroup group;
  group.Box = MakeGroup(name, title, parent);
  group.Buttons = new QButtonGroup(group.Box);
  auto* column = new QVBoxLayout(group.Box);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], group.Box);
    // Object names number from 0: "GrpAddinAns" with three items gives GrpAddinAnsItem0 to
    // GrpAddinAnsItem2.
    radio->setObjectName(QStringLiteral("%1Item%2").arg(name).arg(i));
    group.Buttons->addButton(radio, i);
    column->addWidget(radio);
  }
  // No button is checked yet, so ItemIndex returns -1 until SetItemIndex or a click.
  return group;
}

void TFrmOption::BuildForm() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 0);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControlMain"));
  outer->addWidget(pages_);
  // The order of these tabs fixes the indices that kSecurityPage and kHelpIds rely on: 0 basic, 1
  // advanced, 2 security.
  pages_->addTab(BuildBasisPage(), QStringLiteral("基本設定"));
  pages_->addTab(BuildHighPage(), QStringLiteral(" 高度な設定 "));
  pages_->addTab(BuildSecurityPage(), QStringLiteral("セキュリティ"));

  auto* footer = new QWidget(this);
  footer->setObjectName(QStringLiteral("PnlFooter"));
  footer->setFixedHeight(41);
  auto* row = new QHBoxLayout(footer);
  QPushButton* ok = MakeDialogButton(QStringLiteral("BtnOK"), QStringLiteral("ＯＫ"), footer);
  QPushButton* cancel = MakeDialogButton(QStringLiteral("BtnCancel"), QStringLiteral("キャンセル"), footer);
  QPushButton* help = MakeDialogButton(QStringLiteral("BtnHelp"), QStringLiteral("ヘルプ"), footer);
  // The default check sits in the footer, not on a tab, so it stays visible across pages and is
  // hidden only while the security tab is shown.
  def_ = MakeCheck(QStringLiteral("ChkDef"), QStringLiteral("新規作成時に適用する"), footer);
  row->addWidget(def_);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  // The check box is placed left of the buttons but comes after them in the tab order.
  setTabOrder(help, def_);
  outer->addWidget(footer);
  connect(ok, &QPushButton::clicked, this, &TFrmOption::BtnOKClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &TFrmOption::BtnHelpClick);
  connect(def_, &QCheckBox::clicked, this, &TFrmOption::UpdateOptionControls);
  // Tab changes recompute the control states, which is how the default check disappears on the
  // security tab.
  connect(pages_, &QTabWidget::currentChanged, this, &TFrmOption::UpdateOptionControls);
}

QWidget* TFrmOption::BuildBasisPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TSBasis"));
  auto* grid = new QGridLayout(page);

  QGroupBox* marume = MakeGroup(QStringLiteral("GrpMarume"), QStringLiteral(" 計算結果の編集 "), page);
  auto* m = new QGridLayout(marume);
  calFlg_ = MakeCheck(QStringLiteral("ChkCalFlg"), QStringLiteral("自動丸め"), marume);
  // Positions 0 to 2 of this list are the values held as CalTypeIndex.
  calType_ = MakeList(QStringLiteral("CmbCalType"),
                      {QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")}, marume);
  calClm_ = MakeList(QStringLiteral("CmbCalClm"), Utf8Items(CalcClmItems()), marume);
  umeZeroFlg_ = MakeCheck(QStringLiteral("ChkUmeZeroFlg"), QStringLiteral("少数部のゼロ埋め"), marume);
  umeZeroClm_ = MakeList(QStringLiteral("CmbUmeZeroClm"), Utf8Items(UmeZeroClmItems()), marume);
  kanmaFlg_ = MakeCheck(QStringLiteral("ChkKanmaFlg"), QStringLiteral("整数部の3桁カンマ区切り"), marume);
  strFixedFlg_ = MakeCheck(QStringLiteral("ChkStrFixedFlg"), QStringLiteral("文字幅を固定"), marume);
  // Built like the number fields of the environment dialog: starts at "10", at most 4 characters,
  // right-aligned and 48 pixels wide.
  strFixedCnt_ = new QLineEdit(QStringLiteral("10"), marume);
  strFixedCnt_->setObjectName(QStringLiteral("MemStrFixedCnt"));
  strFixedCnt_->setMaxLength(4);
  strFixedCnt_->setAlignment(Qt::AlignRight);
  strFixedCnt_->setFixedWidth(48);
  RefuseNonCp932(strFixedCnt_);
  strRightFlg_ =
      MakeList(QStringLiteral("CmbStrRightFlg"), {QStringLiteral("左寄せ"), QStringLiteral("右寄せ")}, marume);
  // calType_ and calClm_ share the auto-rounding row and umeZeroClm_ the zero-fill row, next to
  // the checks that enable them in UpdateOptionControls.
  m->addWidget(calFlg_, 0, 0);
  m->addWidget(calType_, 0, 1);
  m->addWidget(calClm_, 0, 2, 1, 2);
  m->addWidget(umeZeroFlg_, 1, 0);
  m->addWidget(umeZeroClm_, 1, 1);
  m->addWidget(kanmaFlg_, 2, 0, 1, 4);
  m->addWidget(strFixedFlg_, 3, 0);
  auto* fixedRow = new QHBoxLayout;
  fixedRow->addWidget(strFixedCnt_);
  fixedRow->addWidget(new QLabel(QStringLiteral("文字"), marume));
  fixedRow->addStretch();
  m->addLayout(fixedRow, 3, 1);
  m->addWidget(strRightFlg_, 3, 2);
  grid->addWidget(marume, 0, 0, 1, 2);

  QGroupBox* okikae = MakeGroup(QStringLiteral("GrpOkikae"), QStringLiteral(" 演算記号の表記を置き換える "), page);
  auto* o = new QGridLayout(okikae);
  const std::vector<TReplaceRow>& rows = ReplaceRows();
  // Rows fill four grid rows per column pair: row i goes to grid row i % 4 and columns (i / 4) * 2
  // and the one after it, so row 5 lands in grid row 1, columns 2 and 3.
  for (size_t i = 0; i < rows.size(); ++i) {
    const QString suffix = QString::fromLatin1(rows[i].Suffix);
    replaceChecks_[i] = MakeCheck(QStringLiteral("Chk") + suffix, QString::fromUtf8(rows[i].Caption), okikae);
    QStringList items;
    // Item texts are held as byte strings and decoded with forms::FromCp932; their positions are
    // the values held in ReplaceIndex.
    for (const std::string& item : rows[i].Items) items << forms::FromCp932(item);
    replaceLists_[i] = MakeList(QStringLiteral("Cmb") + suffix, items, okikae);
    replaceLists_[i]->setMinimumWidth(64);
    const int r = int(i % 4);
    const int c = int(i / 4) * 2;
    o->addWidget(replaceChecks_[i], r, c);
    o->addWidget(replaceLists_[i], r, c + 1);
    // Each replacement check enables or disables its own list through UpdateOptionControls.
    connect(replaceChecks_[i], &QCheckBox::clicked, this, &TFrmOption::UpdateOptionControls);
  }
  grid->addWidget(okikae, 1, 0);

  QGroupBox* noDisp = MakeGroup(QStringLiteral("GrpNoDisp"), QStringLiteral(" 参照画面に表示しない関数 "), page);
  auto* n = new QGridLayout(noDisp);
  for (size_t i = 0; i < NoDispFuncs.size(); ++i) {
    // The object name comes from Name and the caption from Func in upper case; entries fill four
    // rows per column, so entry 6 sits at row 2, column 1.
    noDisp_[i] = MakeCheck(QStringLiteral("Chk") + QString::fromLatin1(NoDispFuncs[i].Name),
                           QString::fromLatin1(NoDispFuncs[i].Func).toUpper(), noDisp);
    n->addWidget(noDisp_[i], int(i % 4), int(i / 4));
  }
  grid->addWidget(noDisp, 1, 1);
  // Row 2 holds nothing and takes the extra height, keeping both rows of groups at the top.
  grid->setRowStretch(2, 1);

  // These four checks and the replacement checks are the controls on this page that trigger
  // UpdateOptionControls.
  for (QCheckBox* box : {calFlg_, umeZeroFlg_, kanmaFlg_, strFixedFlg_})
    connect(box, &QCheckBox::clicked, this, &TFrmOption::UpdateOptionControls);
  CorrectOnExit(strFixedCnt_, StrFixedCntTextOnExit);
  return page;
}

QWidget* TFrmOption::BuildHighPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TSHigh"));
  auto* column = new QVBoxLayout(page);
  // Item 0 is the high-precision decimal mode and item 1 the binary floating-point mode;
  // CalcModeIndex stores these positions.
  calcMode_ = MakeRadioGroup(QStringLiteral("GrpCalcMode"), QStringLiteral(" 演算モード "),
                             {QStringLiteral("高精度モード(日常計算用 10進数演算)"),
                              QStringLiteral("通常精度モード(工学計算用 2進数浮動小数点演算)")},
                             page);
  column->addWidget(calcMode_.Box);
  column->addStretch();
  return page;
}

QWidget* TFrmOption::BuildSecurityPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TSSec"));
  auto* column = new QVBoxLayout(page);

  QGroupBox* pass = MakeGroup(QStringLiteral("GrpSecPass"), QStringLiteral(" パスワードの設定 "), page);
  auto* p = new QGridLayout(pass);
  secPass1_ = MakePasswordField(QStringLiteral("EdtSecPass1"), pass);
  secPass2_ = MakePasswordField(QStringLiteral("EdtSecPass2"), pass);
  p->addWidget(new QLabel(QStringLiteral("パスワード入力"), pass), 0, 0);
  p->addWidget(secPass1_, 0, 1);
  p->addWidget(new QLabel(QStringLiteral("※半角英数字で入力"), pass), 0, 2);
  p->addWidget(new QLabel(QStringLiteral("確認の為もう一度"), pass), 1, 0);
  p->addWidget(secPass2_, 1, 1);
  p->addWidget(new QLabel(QStringLiteral("※最大32文字まで"), pass), 1, 2);
  p->addWidget(new QLabel(QStringLiteral("※大/小文字を区別する"), pass), 2, 2);
  column->addWidget(pass);
  // textChanged fires for setText as well as for typing, so any change to the first password,
  // including loading it, empties the confirmation; the isEmpty test skips a needless clear.
  connect(secPass1_, &QLineEdit::textChanged, this, [this] {
    if (!secPass2_->text().isEmpty()) secPass2_->clear();
  });

  QGroupBox* addin =
      MakeGroup(QStringLiteral("GrpExcelAddin"), QStringLiteral(" タブロ エクセルアドインの設定 "), page);
  auto* a = new QGridLayout(addin);
  auto* dspLabel = new QLabel(QStringLiteral(" 関数 TabuloDsp をエクセルで実行する事を "), addin);
  dspLabel->setObjectName(QStringLiteral("LblAddinDsp"));
  // Both groups have empty titles because the labels above them act as headings; addinDsp_ has
  // allow at 0 and forbid at 1, addinAns_ allow, partial and forbid at 0, 1 and 2.
  addinDsp_ = MakeRadioGroup(QStringLiteral("GrpAddinDsp"), QString(),
                             {QStringLiteral("許可する"), QStringLiteral("許可しない")}, addin);
  auto* ansLabel = new QLabel(QStringLiteral(" 関数 TabuloAns をエクセルで実行する事を "), addin);
  ansLabel->setObjectName(QStringLiteral("LblAddinAns"));
  addinAns_ =
      MakeRadioGroup(QStringLiteral("GrpAddinAns"), QString(),
                     {QStringLiteral("許可する"), QStringLiteral("一部許可する"), QStringLiteral("許可しない")}, addin);
  ansHensuLabel_ =
      new QLabel(QStringLiteral("一部許可する変数名を入力してください。※複数の場合はスペース区切り"), addin);
  ansHensuLabel_->setObjectName(QStringLiteral("LblAnsHensu"));
  ansHensu_ = new QLineEdit(addin);
  ansHensu_->setObjectName(QStringLiteral("EdtAnsHensu"));
  RefuseNonCp932(ansHensu_);
  ansHensuLabel_->setBuddy(ansHensu_);
  a->addWidget(dspLabel, 0, 0);
  a->addWidget(addinDsp_.Box, 1, 0);
  a->addWidget(ansLabel, 0, 1);
  a->addWidget(addinAns_.Box, 1, 1);
  a->addWidget(ansHensuLabel_, 2, 0, 1, 2);
  a->addWidget(ansHensu_, 3, 0, 1, 2);
  column->addWidget(addin);
  column->addStretch();
  // Only addinAns_ is connected, because its choice alone decides whether the variable-name field
  // is enabled; idClicked fires on clicks, not on SetItemIndex.
  connect(addinAns_.Buttons, &QButtonGroup::idClicked, this, &TFrmOption::UpdateOptionControls);
  return page;
}

}  // namespace editor
