// TFrmTabuloVer: the about box's labels filled from the compiled-in version information.
#include "editor/dialogs/UnitTabuloVer.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "editor/core/VersionInfo.h"
#include "forms/LibMouse.h"
#include "forms/QtCp932.h"

namespace editor {

TFrmTabuloVer::TFrmTabuloVer(QWidget* owner)
    : TDialogForm(owner, QStringLiteral("バージョン情報"), QStringLiteral("ＭＳ Ｐゴシック")) {
  auto* outer = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image1"));
  image->setFixedSize(33, 37);
  // When the application has no window icon, the style's computer icon is shown instead.
  const QIcon icon =
      QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : QApplication::windowIcon();
  image->setPixmap(icon.pixmap(32, 32));
  lblDescription_ = new QLabel(this);
  lblDescription_->setObjectName(QStringLiteral("LblDescription"));
  // Copying the dialog's own font keeps its family, and only the size and weight change for the
  // description.
  QFont bold = font();
  bold.setPixelSize(13);
  bold.setBold(true);
  lblDescription_->setFont(bold);
  // Together with the 33-pixel image, the description takes 343 of the 375 pixels that
  // FixClientSize gives the client area below.
  lblDescription_->setFixedSize(310, 37);
  top->addWidget(image);
  top->addWidget(lblDescription_);
  top->addStretch();
  outer->addLayout(top);

  auto* version = new QGroupBox(QStringLiteral(" バージョン情報 "), this);
  version->setObjectName(QStringLiteral("GroupBox1"));
  auto* versionRow = new QHBoxLayout(version);
  auto* versionLabel = new QLabel(QStringLiteral("Version   :"), version);
  versionLabel->setObjectName(QStringLiteral("LblVersion"));
  lblCVersion_ = new QLabel(version);
  lblCVersion_->setObjectName(QStringLiteral("LblCVersion"));
  versionRow->addWidget(versionLabel);
  versionRow->addWidget(lblCVersion_);
  versionRow->addStretch();
  outer->addWidget(version);

  auto* copyright = new QGroupBox(QStringLiteral(" 著作権 "), this);
  copyright->setObjectName(QStringLiteral("GpbCopyright"));
  auto* copyrightRow = new QHBoxLayout(copyright);
  lblCopyright_ = new QLabel(copyright);
  lblCopyright_->setObjectName(QStringLiteral("LblCopyright"));
  lblCopyright_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  copyrightRow->addWidget(lblCopyright_);
  outer->addWidget(copyright);

  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel2"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  outer->addWidget(bevel);

  // The stretches on both sides centre the OK button.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  buttons->addWidget(ok);
  buttons->addStretch();
  outer->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // ＯＫ is the default button: Enter closes the box; Escape does not.
  SetKeys(TEnterKey::Nothing, false);
  SwitchOffDefaultButtons();
  ok->setDefault(true);
  FixClientSize(375, 205);
}

// Fills all eight slots of verInfo_; the vi… constants choose which slot each label reads.
void TFrmTabuloVer::ReadVersionInfo() { verInfo_ = editor::ReadVersionInfo(&kProgramVersionResource); }

// The information is read again on each call, and the hourglass lasts until the end of this scope,
// so it covers both the reading and the label updates.
void TFrmTabuloVer::ShowVersionInfo() {
  forms::THourglass hourglass;
  ReadVersionInfo();
  // The texts are stored in code page 932 and become Qt text only here.
  lblDescription_->setText(forms::FromCp932(verInfo_[viFileDescription]));
  lblCVersion_->setText(forms::FromCp932(verInfo_[viFileVersion]));
  lblCopyright_->setText(forms::FromCp932(verInfo_[viLegalCopyright]));
}

// Only forwards to ExecOver, so unless ShowVersionInfo ran first, the box opens with empty labels.
int TFrmTabuloVer::ExecVer(QWidget* mainForm) { return ExecOver(mainForm); }

}  // namespace editor
