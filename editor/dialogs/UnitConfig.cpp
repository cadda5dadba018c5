// TFrmConfig: the environment settings dialog's pages from INIRec, read back on OK; colour samples, folders.
#include "editor/dialogs/UnitConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

#include "forms/LibTabuloFonts.h"
#include "forms/LibTabuloHelp.h"
#include "forms/Prompts.h"
#include "forms/QtColor.h"
#include "forms/QtCp932.h"

namespace editor {

namespace {

// The help topic of each page.
const QString kHelpIds[] = {QStringLiteral("10074"), QStringLiteral("10075"), QStringLiteral("10076"),
                            QStringLiteral("10077")};

// The family the panes draw with when they fall back to the default font.
QString FallbackFamilyInUse() { return QFontInfo(QFont(forms::FromCp932(DefaultFontName()))).family(); }

}  // namespace

// A one-pixel plain box that takes no keyboard focus.
TColorSample::TColorSample(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setFocusPolicy(Qt::NoFocus);
}

// update() schedules a repaint with the new colour.
void TColorSample::SetColor(int32_t color) {
  color_ = color;
  update();
}

QSize TColorSample::sizeHint() const { return QSize(64, 18); }

// The painter is scoped so it ends before QFrame::paintEvent draws the frame over the fill with
// its own painter. A colour that gives no valid QColor shows white with a grey diagonal hatch.
void TColorSample::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    const QRect inside = contentsRect();
    const QColor color = forms::ColorToQColor(color_, palette());
    if (color.isValid()) {
      painter.fillRect(inside, color);
    } else {
      painter.fillRect(inside, Qt::white);
      painter.fillRect(inside, QBrush(Qt::gray, Qt::BDiagPattern));
    }
  }
  QFrame::paintEvent(event);
}

// The pages are built, keys and default buttons are set, then the controls are filled from INIRec,
// and the client size is fixed at 504 by 418.
TFrmConfig::TFrmConfig(QWidget* owner)
    : TDialogForm(owner, QStringLiteral("環境設定"), QStringLiteral("ＭＳ ゴシック")) {
  BuildForm();
  SetKeys(TEnterKey::Nothing, false);
  SwitchOffDefaultButtons();
  FormCreate();
  FixClientSize(504, 418);
}

int TFrmConfig::ExecConfig(QWidget* mainForm) {
  // The main window is kept so the dialog opens over it.
  mainForm_ = mainForm;
  return ExecOver(mainForm_);
}

void TFrmConfig::FormCreate() {
  // fonts_ must be filled before FillPane calls FillFontList.
  forms::GetFixedPitchFonts(fonts_);
  const TConfigFields f = ConfigFieldsFromRec(INIRec);
  SetFieldBytes(libPath_, f.LibPath);
  wheel_->setCurrentIndex(f.WheelIndex);
  FillPane(inp_, f.Inp);
  FillPane(dsp_, f.Dsp);
  prtHead_->setChecked(f.PrtHead);
  prtFoot_->setChecked(f.PrtFoot);
  prtSize_->setCurrentIndex(f.PrtSizeIndex);
  prtMuki_->setCurrentIndex(f.PrtMukiIndex);
  // margins_ and f.Margins are indexed in step: up, down, left, right.
  for (size_t i = 0; i < margins_.size(); ++i) SetFieldBytes(margins_[i], f.Margins[i]);
  pages_->setCurrentIndex(0);
  // Runs after filling, so the wrap controls' enabled state follows the loaded word-wrap boxes.
  UpdateWrapControls();
}

void TFrmConfig::FillPane(TPaneControls& c, const TPaneFields& f) {
  c.LeftBar->setChecked(f.LeftBar);
  c.TopBar->setChecked(f.TopBar);
  c.WordWrap->setChecked(f.WordWrap);
  SetFieldBytes(c.WrapByte, f.WrapByte);
  c.ModeLeftBar->setChecked(f.ModeLeftBar);
  FillFontList(c.FontType, f.FontType);
  c.FontSize->setCurrentIndex(f.FontSizeIndex);
  for (size_t i = 0; i < c.Samples.size(); ++i) {
    c.Samples[i]->SetColor(f.Colors[i]);
    // Rows without a bold box hold nullptr and are skipped.
    if (c.Bolds[i] != nullptr) c.Bolds[i]->setChecked(f.Bolds[i]);
  }
}

// Every installed fixed-pitch font. A stored name that is none of them shows
// the fallback font; where that is not installed under its own name, it gets
// an entry of its own that says which font the panes draw with in its place.
void TFrmConfig::FillFontList(QComboBox* list, const std::string& stored) {
  list->clear();
  std::vector<std::string> names;
  for (const QString& font : fonts_) {
    std::string bytes;
    // Names are converted to code page 932 so ChooseFont can compare them with the stored bytes;
    // each item's data keeps the family name.
    forms::ToCp932(font, bytes);
    names.push_back(bytes);
    list->addItem(font, font);
  }
  const TFontChoice choice = ChooseFont(names, stored);
  if (choice.Index >= 0) {
    list->setCurrentIndex(choice.Index);
    return;
  }
  const QString name = forms::FromCp932(choice.Name);
  // The extra entry goes to index 0 as "name (family)" with only the name as data, e.g. "X (Y)"
  // with data "X".
  list->insertItem(0, QStringLiteral("%1 (%2)").arg(name, FallbackFamilyInUse()), name);
  list->setCurrentIndex(0);
}

TPaneFields TFrmConfig::ReadPane(const TPaneControls& c) const {
  TPaneFields f;
  f.LeftBar = c.LeftBar->isChecked();
  f.TopBar = c.TopBar->isChecked();
  f.WordWrap = c.WordWrap->isChecked();
  f.WrapByte = FieldBytes(c.WrapByte);
  f.ModeLeftBar = c.ModeLeftBar->isChecked();
  // The item data is read, not the caption, so the "(family)" suffix never reaches INIRec.
  forms::ToCp932(c.FontType->currentData().toString(), f.FontType);
  f.FontSizeIndex = c.FontSize->currentIndex();
  for (size_t i = 0; i < c.Samples.size(); ++i) {
    f.Colors.push_back(c.Samples[i]->Color());
    // Rows without a box get false, keeping Bolds and Colors as long as Samples.
    f.Bolds.push_back(c.Bolds[i] != nullptr && c.Bolds[i]->isChecked());
  }
  return f;
}

TConfigFields TFrmConfig::ReadFields() const {
  TConfigFields f;
  f.LibPath = FieldBytes(libPath_);
  f.WheelIndex = wheel_->currentIndex();
  f.Inp = ReadPane(inp_);
  f.Dsp = ReadPane(dsp_);
  f.PrtHead = prtHead_->isChecked();
  f.PrtFoot = prtFoot_->isChecked();
  f.PrtSizeIndex = prtSize_->currentIndex();
  f.PrtMukiIndex = prtMuki_->currentIndex();
  for (size_t i = 0; i < margins_.size(); ++i) f.Margins[i] = FieldBytes(margins_[i]);
  return f;
}

void TFrmConfig::UpdateWrapControls() {
  for (const TPaneControls* c : {&inp_, &dsp_}) {
    const bool wrap = c->WordWrap->isChecked();
    c->WrapByte->setEnabled(wrap);
    c->ModeLeftBar->setEnabled(wrap);
    c->WrapByte1->setEnabled(wrap);
    c->WrapByte2->setEnabled(wrap);
  }
}

void TFrmConfig::PickColor(TColorSample* sample) {
  // Starts on white when the sample's colour has no QColor. A cancelled or invalid choice leaves
  // the sample unchanged.
  const QColor initial = forms::ColorToQColor(sample->Color(), palette(), QColor(Qt::white));
  const std::optional<QColor> chosen = forms::Prompts().ChooseColor(this, QString(), initial);
  if (chosen && chosen->isValid()) sample->SetColor(forms::QColorToColor(*chosen));
}

void TFrmConfig::SetDefaultColor(TColorSample* sample, const char* colorName) {
  sample->SetColor(ColorOfName(colorName));
}

bool TFrmConfig::BrowseFolder(QString& path) {
  forms::TFileRequest request;
  request.Kind = forms::TFileDialogKind::Folder;
  request.Title = QStringLiteral("フォルダを選択してください。");
  request.Folder = path;
  const std::optional<QString> chosen = forms::Prompts().ChooseFile(this, request);
  // The chooser was cancelled, so `path` is unchanged.
  if (!chosen) return false;
  const qsizetype bad = forms::FirstNonCp932Char(*chosen);
  if (bad >= 0) {
    // The options keep code page 932 texts; such a folder could not be stored.
    forms::MessageBox(
        this,
        QStringLiteral("%1\nこのフォルダ名には Shift_JIS で表せない文字が含まれているため、設定できません。")
            .arg(*chosen),
        QStringLiteral("エラー"), QMessageBox::Warning);
    return false;
  }
  path = *chosen;
  return true;
}

void TFrmConfig::BtnLibPathClick() {
  QString path = libPath_->text();
  if (BrowseFolder(path)) libPath_->setText(path);
}

void TFrmConfig::BtnOKClick() {
  // A field being edited gets its exit correction before it is read.
  if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) field->clearFocus();
  // All fields are read back and written to INIRec only here; Cancel never reaches this.
  ConfigFieldsToRec(ReadFields(), INIRec);
  accept();
}

void TFrmConfig::BtnHelpClick() {
  const int page = pages_->currentIndex();
  // A page with no help topic shows no help.
  if (page >= 0 && page < int(std::size(kHelpIds))) forms::ShowHelp(kHelpIds[page]);
}

}  // namespace editor
