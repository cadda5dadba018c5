// The four step panels of the wizard: a white title strip with the picture, the
// title, the version and the subtitle, the content, and the strip of buttons.
#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "foundation/DefConst.h"
#include "setup/SetupTexts.h"
#include "setup/UnitMain.h"

namespace setup {
namespace {

// With the window fixed at 600 by 400 and the column below using no margins or spacing, the
// content between the two strips gets 400 - 60 - 41 = 299 pixels.
constexpr int kTitleHeight = 60;
constexpr int kBottomHeight = 41;
constexpr int kPictureSize = 37;

// The pixmap is made transparent first, so wherever the SVG paints nothing the white title strip
// shows through; the renderer scales the picture to the whole 37 by 37 pixmap.
QPixmap ProductPicture() {
  QPixmap picture(kPictureSize, kPictureSize);
  picture.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/setup/Product.svg"));
  QPainter painter(&picture);
  renderer.render(&painter);
  return picture;
}

// Read from the program's resources as UTF-8; when the resource cannot be opened the licence box
// is simply left empty.
QString LicenceText() {
  QFile file(QStringLiteral(":/setup/Licence.txt"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Sizes are in pixels, not points, so the text fits the fixed pixel positions and sizes the pages
// use.
QFont FormFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The label is only parented, not laid out: the caller either places it by coordinates or adds it
// to a layout.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

// The bottom strip must already have its layout (BuildStep makes it). The stretch added first
// pushes the buttons to the right, in the order they are added. Code can still give them focus
// with setFocus.
QPushButton* TFrmMain::AddButton(QWidget* bottom, const char* name, const QString& text, int width) {
  auto* button = new QPushButton(text, bottom);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(width, 25);
  button->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  bottom->layout()->addWidget(button);
  return button;
}

// step runs from 1 to 4; it indexes both pnlStep_ and lblStepVer_. The caller fills in the
// returned Content and adds buttons to Bottom.
TFrmMain::TStepParts TFrmMain::BuildStep(int step, const TStepNames& names, const QString& title,
                                         const QString& subTitle) {
  TStepParts parts{};
  parts.Panel = new QWidget(this);
  parts.Panel->setObjectName(QString::fromLatin1(names.Panel));
  auto* column = new QVBoxLayout(parts.Panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* top = new QWidget(parts.Panel);
  top->setObjectName(QString::fromLatin1(names.Top));
  top->setFixedHeight(kTitleHeight);
  // A child widget paints the palette's Window colour only with auto fill on.
  top->setAutoFillBackground(true);
  QPalette white = top->palette();
  white.setColor(QPalette::Window, Qt::white);
  top->setPalette(white);
  // The title strip has no layout: picture at (8, 8), ending at x = 45, title at x = 52, version
  // right-aligned in a box ending at x = 580, subtitle at (60, 40).
  auto* image = new QLabel(top);
  image->setObjectName(QString::fromLatin1(names.Image));
  image->setPixmap(ProductPicture());
  image->setGeometry(8, 8, kPictureSize, kPictureSize);
  parts.Title = AddLabel(top, names.Title, title);
  parts.Title->setFont(FormFont(16, true));
  parts.Title->move(52, 16);
  // Sized after the bold 16-pixel font is set, so the label is as wide as the text in that font.
  parts.Title->adjustSize();
  lblStepVer_[step - 1] = AddLabel(top, names.Ver, QString());
  lblStepVer_[step - 1]->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lblStepVer_[step - 1]->setGeometry(436, 9, 144, 16);
  parts.SubTitle = AddLabel(top, names.SubTitle, subTitle);
  parts.SubTitle->move(60, 40);
  parts.SubTitle->adjustSize();
  column->addWidget(top);

  parts.Content = new QWidget(parts.Panel);
  parts.Content->setObjectName(QString::fromLatin1(names.Main));
  // Stretch 1: the content takes whatever height the two fixed strips leave.
  column->addWidget(parts.Content, 1);

  parts.Bottom = new QWidget(parts.Panel);
  parts.Bottom->setObjectName(QString::fromLatin1(names.Bottom));
  parts.Bottom->setFixedHeight(kBottomHeight);
  auto* buttons = new QHBoxLayout(parts.Bottom);
  // 41 - 8 - 8 = 25, exactly the height AddButton gives each button.
  buttons->setContentsMargins(8, 8, 12, 8);
  buttons->setSpacing(6);
  buttons->addStretch(1);
  column->addWidget(parts.Bottom);

  pnlStep_[step - 1] = parts.Panel;
  return parts;
}

// Runs once, from the constructor, before the buttons are connected; all four panels lie on top of
// each other and ShowStep shows one.
void TFrmMain::BuildPages() {
  // Inherited by every widget below that is not given a font of its own.
  setFont(FormFont(12));

  // Step 1: welcome.
  TStepParts p1 = BuildStep(
      1, {"PnlStep1", "PnlTop", "ImgMain", "LblStep1Title", "LblStep1Ver", "LblStep1SubTitle", "PnlMain", "PnlBtm"},
      SetupText("タブロ{S}アドイン のセットアップ"),
      SetupText("このプログラムはご使用のコンピュータへタブロ{S}アドインをインストールします。"));
  auto* lines = new QVBoxLayout(p1.Content);
  lines->setContentsMargins(24, 24, 24, 8);
  lines->setSpacing(14);
  lines->addWidget(
      AddLabel(p1.Content, "Label3", SetupText("インストールする前に他のアプリケーションを全て終了してください。")));
  lines->addWidget(AddLabel(p1.Content, "Label7",
                            SetupText("インストールするには、{S} が事前にインストールされている必要があります。")));
  lines->addWidget(
      AddLabel(p1.Content, "Label4", SetupText("インストールを行うには、「次へ」ボタンをクリックしてください。")));
  lines->addWidget(
      AddLabel(p1.Content, "Label6",
               SetupText("アンインストールを行うには、「アンインストール」ボタンをクリックしてください。")));
  lines->addWidget(AddLabel(p1.Content, "Label5",
                            SetupText("セットアップを終了するには「キャンセル」ボタンをクリックしてください。")));
  lines->addStretch(1);
  btnStep1Next_ = AddButton(p1.Bottom, "BtnStep1Next", SetupText("次へ"), 113);
  btnStep1UnInst_ = AddButton(p1.Bottom, "BtnStep1UnInst", SetupText("アンインストール"), 117);
  btnStep1Exit_ = AddButton(p1.Bottom, "BtnStep1Exit", SetupText("キャンセル"), 113);

  // Step 2: the licence agreement.
  TStepParts p2 = BuildStep(
      2, {"PnlStep2", "Panel2", "Image1", "LblStep2Title", "LblStep2Ver", "LblStep2SubTitle", "Panel3", "Panel4"},
      SetupText("使用許諾契約書の同意"), SetupText("インストールする前に以下の重要な情報をお読みください。"));
  auto* agreement = new QVBoxLayout(p2.Content);
  agreement->setContentsMargins(24, 8, 24, 4);
  agreement->setSpacing(4);
  QLabel* label11 = AddLabel(
      p2.Content, "Label11",
      SetupText("以下の使用許諾契約書をお読みください。インストールを行うにはこの契約書に同意する必要があります。"));
  label11->setWordWrap(true);
  agreement->addWidget(label11);
  // Read-only, wrapped at the box's width, so only a vertical scroll bar is ever needed.
  memInfo_ = new QPlainTextEdit(p2.Content);
  memInfo_->setObjectName(QStringLiteral("MemInfo"));
  memInfo_->setReadOnly(true);
  memInfo_->setPlainText(LicenceText());
  memInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memInfo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memInfo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont fixed(QStringLiteral("ＭＳ ゴシック"));
  fixed.setPixelSize(12);
  memInfo_->setFont(fixed);
  // Base is the colour behind the text.
  QPalette memo = memInfo_->palette();
  memo.setColor(QPalette::Base, Qt::white);
  memInfo_->setPalette(memo);
  memInfo_->setFixedSize(547, 148);
  agreement->addWidget(memInfo_);
  QLabel* label20 = AddLabel(
      p2.Content, "Label20",
      SetupText(
          "契約書の内容に同意する場合は「同意する」をクリックして「インストール」ボタンをクリックしてください。"));
  label20->setWordWrap(true);
  agreement->addWidget(label20);
  grpRdo_ = new QGroupBox(p2.Content);
  grpRdo_->setObjectName(QStringLiteral("GrpRdo"));
  auto* columns = new QGridLayout(grpRdo_);
  columns->setContentsMargins(8, 2, 8, 2);
  // The group belongs to the window, not the group box; ids 0 (agree) and 1 (disagree) are what
  // GrpRdoClick compares, enabling Install only for 0.
  grpRdoItems_ = new QButtonGroup(this);
  const char* items[] = {"同意する", "同意しない"};
  for (int i = 0; i < 2; ++i) {
    auto* item = new QRadioButton(SetupText(items[i]), grpRdo_);
    item->setObjectName(QStringLiteral("GrpRdo%1").arg(i));
    grpRdoItems_->addButton(item, i);
    columns->addWidget(item, 0, i);
  }
  // Disagree is checked at the start, which is why Install starts disabled below.
  grpRdoItems_->button(1)->setChecked(true);
  agreement->addWidget(grpRdo_);
  agreement->addStretch(1);
  btnStep2Back_ = AddButton(p2.Bottom, "BtnStep2Back", SetupText("戻る"), 113);
  btnStep2Ins_ = AddButton(p2.Bottom, "BtnStep2Ins", SetupText("インストール"), 113);
  btnStep2Ins_->setEnabled(false);
  btnStep2Exit_ = AddButton(p2.Bottom, "BtnStep2Exit", SetupText("キャンセル"), 113);

  // Step 3: installing.
  TStepParts p3 = BuildStep(
      3, {"PnlStep3", "Panel5", "Image2", "LblStep3Title", "LblStep3Ver", "LblStep3SubTitle", "Panel6", "Panel7"},
      SetupText("インストール中です。しばらくお待ちください。"),
      SetupText("ただ今ご使用のコンピュータへタブロ{S}アドインをインストール中です。"));
  auto* progress = new QVBoxLayout(p3.Content);
  progress->setContentsMargins(24, 24, 24, 8);
  // OnPhase replaces this text with each phase's message while Install runs.
  libStep3Mess_ = AddLabel(p3.Content, "LibStep3Mess", SetupText("しばらくお待ち ください。"));
  libStep3Mess_->setWordWrap(true);
  progress->addWidget(libStep3Mess_);
  progress->addStretch(1);
  btnStep3Exit_ = AddButton(p3.Bottom, "BtnStep3Exit", SetupText("キャンセル"), 113);
  // Step 3 is shown only while the install runs, and the install offers no way to stop it.
  btnStep3Exit_->setEnabled(false);

  // Step 4: finished.
  TStepParts p4 = BuildStep(
      4, {"PnlStep4", "Panel9", "Image3", "LblStep4Title", "LblStep4Ver", "LblStep4SubTitle", "Panel10", "Panel11"},
      SetupText("タブロ{S}アドイン のセットアップ完了"),
      SetupText("ご使用のコンピュータにタブロ{S}アドインがインストールされました。"));
  // Kept so ShowInstallFailed can replace the title and subtitle with the failure texts.
  lblStep4Title_ = p4.Title;
  lblStep4SubTitle_ = p4.SubTitle;
  auto* done = new QVBoxLayout(p4.Content);
  done->setContentsMargins(24, 24, 24, 8);
  libStep4Mess_ = AddLabel(p4.Content, "LibStep4Mess", FinishHint());
  libStep4Mess_->setWordWrap(true);
  // ShowInstallFailed puts the result's message here; plain text keeps Qt from reading it as rich
  // text.
  libStep4Mess_->setTextFormat(Qt::PlainText);
  done->addWidget(libStep4Mess_);
  done->addStretch(1);
  btnStep4Exit_ = AddButton(p4.Bottom, "BtnStep4Exit", SetupText("終了"), 113);

  // The version of the data files these tools work with, the newest of the table.
  const QString version = QStringLiteral("Ver ") + QString::fromLatin1(PGVerItems()[0].Text);
  // The four pages show the same version text.
  for (QLabel* label : lblStepVer_) label->setText(version);
  // The panels are in no layout of the window; setFixedSize ran before BuildPages, so rect() is
  // (0, 0, 600, 400) and each panel covers the whole window.
  for (QWidget* panel : pnlStep_) panel->setGeometry(rect());
}

}  // namespace setup
