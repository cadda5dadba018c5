#pragma once
// The find dialog: the text to search for (with its history), the options
// and the direction, kept in the options between uses.
#include <QDialog>

#include <cstdint>
#include <string>

#include "forms/LibForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace editor {

class TDirectionGroup;

class TFrmSearch : public forms::TFormEx<QDialog> {
  Q_OBJECT

 public:
  explicit TFrmSearch(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* CmbFindItem = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  TDirectionGroup* GrpDirection = nullptr;
  QGroupBox* GrpOption = nullptr;
  QCheckBox* chkMatchCase = nullptr;
  QCheckBox* chkWholeWord = nullptr;
  QCheckBox* chkNoMatchZenkaku = nullptr;
  QCheckBox* chkIncludeCRLF = nullptr;

  // The caller's initial text, and the accepted text (the dialog's result).
  std::string FInitText;
  std::string FFindText;

  void FormShow();
  void btnOKClick();
  uint16_t GetSearchOptions() const;
  void LoadSearchSettings();
  void SaveSearchSettings();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_ = false;
};

// Asks for a search. `searchText` and `options` are emptied first and filled
// only when the user confirmed a text that is not empty; true then.
bool ExecSearchDialog(std::string& searchText, uint16_t& options, const std::string& initText,
                      QWidget* owner = nullptr);

// The captions of the platform's OK and Cancel buttons.
QString OkCaption();
QString CancelCaption();

}  // namespace editor
