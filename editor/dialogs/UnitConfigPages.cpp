// The environment settings dialog: its pages and controls.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/dialogs/UnitConfig.h"

namespace editor {

namespace {

// Sets an object name only when one is given; captions made without a name keep Qt's empty default
// object name, so of the labels built here only the wrap labels get a lookup name.
QLabel* MakeLabel(const QString& text, QWidget* parent, const QString& name = QString()) {
  auto* label = new QLabel(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

// A one-line, right-aligned number field.
QLineEdit* MakeNumberField(const QString& name, int maxLength, const QString& text, QWidget* parent) {
  // maxLength counts characters, so the wrap field with 4 takes up to "1000" and the margin fields
  // with 3 take up to "999"; the width stays fixed at 48 pixels whatever the length.
  auto* field = new QLineEdit(text, parent);
  field->setObjectName(name);
  field->setMaxLength(maxLength);
  field->setAlignment(Qt::AlignRight);
  field->setFixedWidth(48);
  RefuseNonCp932(field);
  return field;
}

}  // namespace

// Adds the four tabs in a fixed order, so their indices are 0 input pane, 1 reference pane, 2
// print and 3 other; the two pane pages share BuildPanePage and differ only in names, colour rows
// and the control set, inp_ or dsp_, that they fill.
void TFrmConfig::BuildForm() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 0);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("TSOther"));
  outer->addWidget(pages_);
  pages_->addTab(BuildPanePage(QStringLiteral("TSInp"), QStringLiteral("Inp"), InpColorRows(), inp_),
                 QStringLiteral("算式入力 画面設定"));
  pages_->addTab(BuildPanePage(QStringLiteral("TSDsp"), QStringLiteral("Dsp"), DspColorRows(), dsp_),
                 QStringLiteral("算式参照 画面設定"));
  pages_->addTab(BuildPrintPage(), QStringLiteral("印刷設定"));
  pages_->addTab(BuildOtherPage(), QStringLiteral("その他"));

  // The footer has a fixed 41-pixel height and a leading stretch, so the three buttons sit at the
  // right edge whatever the dialog width.
  auto* footer = new QWidget(this);
  footer->setObjectName(QStringLiteral("PnlFooter"));
  footer->setFixedHeight(41);
  auto* buttons = new QHBoxLayout(footer);
  buttons->addStretch();
  QPushButton* ok = MakeDialogButton(QStringLiteral("BtnOK"), QStringLiteral("ＯＫ"), footer);
  QPushButton* cancel = MakeDialogButton(QStringLiteral("BtnCancel"), QStringLiteral("キャンセル"), footer);
  QPushButton* help = MakeDialogButton(QStringLiteral("BtnHelp"), QStringLiteral("ヘルプ"), footer);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  outer->addWidget(footer);
  connect(ok, &QPushButton::clicked, this, &TFrmConfig::BtnOKClick);
  // Cancel goes straight to reject and runs none of the dialog's own code; only OK passes through
  // BtnOKClick.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &TFrmConfig::BtnHelpClick);
}

QWidget* TFrmConfig::BuildPanePage(const QString& pageName, const QString& pane, const std::vector<TColorRow>& rows,
                                   TPaneControls& c) {
  // Any pane text other than "Inp" counts as the reference pane. It only picks the group box names
  // (GroupBox4 and 5 for input, 6 and 7 otherwise), while the pane text itself goes into every
  // other object name, so "Dsp" gives "ChkDspLeftBar", "MemDspWrapByte" and so on.
  const bool input = pane == QStringLiteral("Inp");
  auto* page = new QWidget;
  page->setObjectName(pageName);
  auto* column = new QVBoxLayout(page);

  QGroupBox* display =
      MakeGroup(input ? QStringLiteral("GroupBox4") : QStringLiteral("GroupBox6"), QStringLiteral(" 表示形式 "), page);
  auto* grid = new QGridLayout(display);
  c.LeftBar = MakeCheck(QStringLiteral("Chk%1LeftBar").arg(pane), QStringLiteral("行番号を表示する"), display);
  c.TopBar = MakeCheck(QStringLiteral("Chk%1TopBar").arg(pane), QStringLiteral("ルーラーを表示する"), display);
  c.WordWrap = MakeCheck(QStringLiteral("Chk%1WordWrap").arg(pane), QStringLiteral("折り返して表示する"), display);
  c.WrapByte1 = MakeLabel(QStringLiteral("1行のバイト数"), display, QStringLiteral("Lbl%1WrapByte1").arg(pane));
  // Starts at "80" with at most 4 characters; the label beside it states the allowed range of 20
  // to 1000.
  c.WrapByte = MakeNumberField(QStringLiteral("Mem%1WrapByte").arg(pane), 4, QStringLiteral("80"), display);
  c.WrapByte2 = MakeLabel(QStringLiteral("※20～1000バイトまで"), display, QStringLiteral("Lbl%1WrapByte2").arg(pane));
  c.ModeLeftBar = MakeCheck(QStringLiteral("Chk%1ModeLeftBar").arg(pane),
                            QStringLiteral("行番号の表示は折り返しを考慮する"), display);
  // The font list starts with no items and is kept at least 20 characters wide.
  c.FontType = MakeList(QStringLiteral("Cmb%1FontType").arg(pane), {}, display);
  c.FontType->setMinimumContentsLength(20);
  QStringList sizes;
  // One entry per whole size from kFontSizeMin to kFontSizeMax, both ends included, so an entry's
  // index is its size minus kFontSizeMin; for a range of 8 to 12, size 10 would sit at index 2.
  for (int32_t size = kFontSizeMin; size <= kFontSizeMax; ++size) sizes << QString::number(size);
  c.FontSize = MakeList(QStringLiteral("Cmb%1FontSize").arg(pane), sizes, display);
  c.WrapByte1->setBuddy(c.WrapByte);

  // The three check boxes each span all four columns; rows 3 and 4 are indented 16 pixels so the
  // wrap width and the line-number mode sit under the word-wrap check.
  grid->addWidget(c.LeftBar, 0, 0, 1, 4);
  grid->addWidget(c.TopBar, 1, 0, 1, 4);
  grid->addWidget(c.WordWrap, 2, 0, 1, 4);
  auto* wrapRow = new QHBoxLayout;
  wrapRow->addSpacing(16);
  wrapRow->addWidget(c.WrapByte1);
  wrapRow->addWidget(c.WrapByte);
  wrapRow->addWidget(c.WrapByte2);
  wrapRow->addStretch();
  grid->addLayout(wrapRow, 3, 0, 1, 4);
  auto* modeRow = new QHBoxLayout;
  modeRow->addSpacing(16);
  modeRow->addWidget(c.ModeLeftBar);
  modeRow->addStretch();
  grid->addLayout(modeRow, 4, 0, 1, 4);
  grid->addWidget(MakeLabel(QStringLiteral("フォント"), display), 5, 0);
  grid->addWidget(c.FontType, 5, 1);
  grid->addWidget(MakeLabel(QStringLiteral("サイズ"), display), 5, 2);
  grid->addWidget(c.FontSize, 5, 3);
  // Only column 1 stretches, so extra width goes to the font list and the size list keeps its
  // natural width.
  grid->setColumnStretch(1, 1);
  column->addWidget(display);

  QGroupBox* colors =
      MakeGroup(input ? QStringLiteral("GroupBox5") : QStringLiteral("GroupBox7"), QStringLiteral(" 色設定 "), page);
  auto* colorGrid = new QGridLayout(colors);
  colorGrid->setVerticalSpacing(2);
  // Colour row i goes to grid row i: caption in column 0, sample in 1, set button in 2, default
  // button in 3, and a bold check in column 4 only when the row has Bold.
  for (size_t i = 0; i < rows.size(); ++i) {
    const TColorRow& row = rows[i];
    const QString suffix = QString::fromLatin1(row.Suffix);
    const int r = int(i);
    colorGrid->addWidget(MakeLabel(QString::fromUtf8(row.Caption), colors), r, 0);
    auto* sample = new TColorSample(colors);
    sample->setObjectName(QStringLiteral("Txt%1%2").arg(pane, suffix));
    colorGrid->addWidget(sample, r, 1);
    QPushButton* pick = MakeDialogButton(QStringLiteral("Btn%1%2").arg(pane, suffix), QStringLiteral("設定"), colors);
    QPushButton* def =
        MakeDialogButton(QStringLiteral("Btn%1Def%2").arg(pane, suffix), QStringLiteral("デフォルト値"), colors);
    colorGrid->addWidget(pick, r, 2);
    colorGrid->addWidget(def, r, 3);
    QCheckBox* bold = nullptr;
    if (row.Bold != nullptr) {
      bold = MakeCheck(QStringLiteral("Btn%1Bold%2").arg(pane, suffix), QStringLiteral("ボールド"), colors);
      colorGrid->addWidget(bold, r, 4);
    }
    // Samples and Bolds get one entry per row, with nullptr in Bolds for rows without a bold
    // check, so index i in both refers to colour row i and code reading Bolds must allow for null.
    c.Samples.push_back(sample);
    c.Bolds.push_back(bold);
    // The lambdas copy the sample pointer and this char pointer, not the text, so the string it
    // points to must stay valid as long as the default button can be clicked.
    const char* defaultName = row.DefaultName;
    connect(pick, &QPushButton::clicked, this, [this, sample] { PickColor(sample); });
    connect(def, &QPushButton::clicked, this, [this, sample, defaultName] { SetDefaultColor(sample, defaultName); });
  }
  // Column 5 is left empty and takes all extra width, keeping the colour controls packed to the
  // left.
  colorGrid->setColumnStretch(5, 1);
  column->addWidget(colors);
  column->addStretch();

  // QCheckBox::clicked fires on user clicks but not on setChecked, so filling the check from
  // stored settings does not call UpdateWrapControls.
  connect(c.WordWrap, &QCheckBox::clicked, this, &TFrmConfig::UpdateWrapControls);
  // Registered once per call, so the input pane and the reference pane each get their own exit
  // correction for the wrap width.
  CorrectOnExit(c.WrapByte, WrapByteTextOnExit);
  return page;
}

QWidget* TFrmConfig::BuildPrintPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TSPrint"));
  auto* column = new QVBoxLayout(page);

  QGroupBox* format = MakeGroup(QStringLiteral("GroupBox1"), QStringLiteral(" 印刷形式 "), page);
  auto* formatColumn = new QVBoxLayout(format);
  prtHead_ = MakeCheck(QStringLiteral("ChkPrtHead"), QStringLiteral("ヘッダにファイル名を印刷する"), format);
  prtFoot_ = MakeCheck(QStringLiteral("ChkPrtFoot"), QStringLiteral("フッタにページ番号を印刷する"), format);
  formatColumn->addWidget(prtHead_);
  formatColumn->addWidget(prtFoot_);
  column->addWidget(format);

  QGroupBox* paper = MakeGroup(QStringLiteral("GroupBox8"), QStringLiteral(" 用紙 "), page);
  auto* paperGrid = new QGridLayout(paper);
  // Item positions are the values read back: A3 is 0 through B5 at 5; for the orientation list 縦
  // is 0 and 横 is 1.
  prtSize_ = MakeList(QStringLiteral("CmbPrtSize"),
                      {QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A4Small"), QStringLiteral("A5"),
                       QStringLiteral("B4"), QStringLiteral("B5")},
                      paper);
  prtMuki_ = MakeList(QStringLiteral("CmbPrtMuki"), {QStringLiteral("縦"), QStringLiteral("横")}, paper);
  paperGrid->addWidget(MakeLabel(QStringLiteral("サイズ"), paper), 0, 0);
  paperGrid->addWidget(prtSize_, 0, 1);
  paperGrid->addWidget(MakeLabel(QStringLiteral("向き"), paper), 1, 0);
  paperGrid->addWidget(prtMuki_, 1, 1);
  paperGrid->setColumnStretch(2, 1);
  column->addWidget(paper);

  QGroupBox* margins = MakeGroup(QStringLiteral("GroupBox9"), QStringLiteral(" マージン "), page);
  auto* marginGrid = new QGridLayout(margins);
  // names and captions pair up by index, and margins_ receives the fields in the same order, so
  // margins_[0] is the top margin, [1] bottom, [2] left and [3] right.
  const QString names[] = {QStringLiteral("MemMarginUp"), QStringLiteral("MemMarginDown"),
                           QStringLiteral("MemMarginLeft"), QStringLiteral("MemMarginRight")};
  const QString captions[] = {QStringLiteral("上マージン"), QStringLiteral("下マージン"), QStringLiteral("左マージン"),
                              QStringLiteral("右マージン")};
  for (int i = 0; i < 4; ++i) {
    // Each margin starts at "10" and takes at most 3 characters, so 999 is the largest value that
    // can be typed.
    QLineEdit* field = MakeNumberField(names[i], 3, QStringLiteral("10"), margins);
    marginGrid->addWidget(MakeLabel(captions[i], margins), i, 0);
    marginGrid->addWidget(field, i, 1);
    marginGrid->addWidget(MakeLabel(QStringLiteral("mm"), margins), i, 2);
    // margins_ is appended to rather than assigned, so it holds exactly four fields only when this
    // page is built once.
    margins_.push_back(field);
    CorrectOnExit(field, MarginTextOnExit);
  }
  marginGrid->setColumnStretch(3, 1);
  column->addWidget(margins);
  column->addStretch();
  return page;
}

// The path field has no length limit, unlike the number fields; the browse button shows the
// style's open-folder icon and is handled by BtnLibPathClick.
QWidget* TFrmConfig::BuildOtherPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet2"));
  auto* column = new QVBoxLayout(page);

  QGroupBox* path = MakeGroup(QStringLiteral("GroupBox2"), QStringLiteral(" パス設定 "), page);
  auto* pathGrid = new QGridLayout(path);
  libPath_ = new QLineEdit(path);
  libPath_->setObjectName(QStringLiteral("EdtLibPath"));
  RefuseNonCp932(libPath_);
  QPushButton* browse = MakeDialogButton(QStringLiteral("BtnLibPath"), QStringLiteral("参照"), path);
  browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  pathGrid->addWidget(MakeLabel(QStringLiteral("算式ライブラリのパス"), path), 0, 0, 1, 2);
  pathGrid->addWidget(libPath_, 1, 0);
  pathGrid->addWidget(browse, 1, 1);
  column->addWidget(path);
  connect(browse, &QPushButton::clicked, this, &TFrmConfig::BtnLibPathClick);

  QGroupBox* mouse = MakeGroup(QStringLiteral("GroupBox3"), QStringLiteral(" マウス設定 "), page);
  auto* mouseRow = new QHBoxLayout(mouse);
  // Seven entries: the six line counts at indices 0 to 5 and a whole page at index 6.
  wheel_ = MakeList(QStringLiteral("CmbWheel"),
                    {QStringLiteral("1行"), QStringLiteral("3行"), QStringLiteral("6行"), QStringLiteral("9行"),
                     QStringLiteral("12行"), QStringLiteral("15行"), QStringLiteral("1ページ")},
                    mouse);
  mouseRow->addWidget(MakeLabel(QStringLiteral("ホイールスクロール量"), mouse));
  mouseRow->addWidget(wheel_);
  mouseRow->addStretch();
  column->addWidget(mouse);
  column->addStretch();
  return page;
}

}  // namespace editor
