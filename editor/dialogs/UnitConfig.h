#pragma once
// The environment settings dialog "環境設定": how the input pane and the
// reference panes look, the printed page, the formula-library folder and the
// mouse wheel. It shows the options record INIRec when it opens and writes
// every field back on OK; Cancel and the close box leave INIRec untouched.
#include <QFrame>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "editor/core/ConfigValues.h"
#include "editor/dialogs/DialogParts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace editor {

// A colour sample: a framed box filled with its colour; "none" and "default"
// (no colour of its own) show hatched.
class TColorSample : public QFrame {
  Q_OBJECT

 public:
  explicit TColorSample(QWidget* parent = nullptr);
  int32_t Color() const { return color_; }
  void SetColor(int32_t color);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t color_ = 0;
};

class TFrmConfig : public TDialogForm {
  Q_OBJECT

 public:
  // Builds the dialog and fills it from INIRec.
  explicit TFrmConfig(QWidget* owner);

  // Centres the dialog over the main window and shows it modally; returns
  // QDialog::Accepted after OK (INIRec then holds the new settings) and
  // QDialog::Rejected otherwise.
  int ExecConfig(QWidget* mainForm);

  // The colour dialog, started on the sample's colour; the sample takes the
  // confirmed colour. INIRec is not touched.
  void PickColor(TColorSample* sample);
  // The sample takes the colour of the name (e.g. "clNone").
  void SetDefaultColor(TColorSample* sample, const char* colorName);
  // The wrap width, its labels and the line-number mode of a pane are enabled
  // exactly while its word wrap is on.
  void UpdateWrapControls();
  // The folder chooser, started on `path`; true with `path` the chosen folder.
  bool BrowseFolder(QString& path);

 private:
  struct TPaneControls {
    QCheckBox* LeftBar = nullptr;
    QCheckBox* TopBar = nullptr;
    QCheckBox* WordWrap = nullptr;
    QLineEdit* WrapByte = nullptr;
    QLabel* WrapByte1 = nullptr;
    QLabel* WrapByte2 = nullptr;
    QCheckBox* ModeLeftBar = nullptr;
    QComboBox* FontType = nullptr;
    QComboBox* FontSize = nullptr;
    std::vector<TColorSample*> Samples;
    std::vector<QCheckBox*> Bolds;  // nullptr for rows without a bold box
  };

  // Page building (UnitConfigPages.cpp).
  void BuildForm();
  QWidget* BuildPanePage(const QString& pageName, const QString& pane, const std::vector<TColorRow>& rows,
                         TPaneControls& controls);
  QWidget* BuildPrintPage();
  QWidget* BuildOtherPage();

  void FormCreate();
  void FillPane(TPaneControls& controls, const TPaneFields& fields);
  void FillFontList(QComboBox* list, const std::string& stored);
  TPaneFields ReadPane(const TPaneControls& controls) const;
  TConfigFields ReadFields() const;
  void BtnOKClick();
  void BtnHelpClick();
  void BtnLibPathClick();

  QWidget* mainForm_ = nullptr;
  QStringList fonts_;
  QTabWidget* pages_ = nullptr;
  TPaneControls inp_;
  TPaneControls dsp_;
  QLineEdit* libPath_ = nullptr;
  QComboBox* wheel_ = nullptr;
  QCheckBox* prtHead_ = nullptr;
  QCheckBox* prtFoot_ = nullptr;
  QComboBox* prtSize_ = nullptr;
  QComboBox* prtMuki_ = nullptr;
  std::vector<QLineEdit*> margins_;  // up, down, left, right
};

}  // namespace editor
