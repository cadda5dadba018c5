#pragma once
// The replace dialog: the text to search for and its replacement (each with
// its history), the options, confirmation and direction, kept in the options
// between uses apart from the confirmation, which starts checked every time.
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

class TFrmReplace : public forms::TFormEx<QDialog> {
  Q_OBJECT

 public:
  // The result code of "すべて置換(&A)".
  static constexpr int ResultAll = 2;

  explicit TFrmReplace(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* CmbFindItem = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* CmbRepItem = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAll = nullptr;
  QPushButton* btnCancel = nullptr;
  TDirectionGroup* GrpDirection = nullptr;
  QGroupBox* GrpOption = nullptr;
  QCheckBox* chkWholeWord = nullptr;
  QCheckBox* chkMatchCase = nullptr;
  QCheckBox* chkNoMatchZenkaku = nullptr;
  QCheckBox* chkIncludeCRLF = nullptr;
  QCheckBox* chkReplaceConfirm = nullptr;

  std::string FFindText;
  std::string FReplaceText;
  uint16_t FResultFlags = 0;  // 0x10 after OK, 0x20 after "すべて置換(&A)"
  std::string FInitText;

  void FormShow();
  void btnOKClick();
  void btnAllClick();
  void AcceptInput();
  uint16_t GetSearchOptions() const;
  void LoadSearchSettings();
  void SaveSearchSettings();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_ = false;
};

// Asks for a replacement. The texts and `options` are emptied first and
// filled only when the user chose OK or "すべて置換(&A)" with both texts not
// empty; true then.
bool ExecReplaceDialog(std::string& searchText, std::string& replaceText, uint16_t& options,
                       const std::string& initText, QWidget* owner = nullptr);

}  // namespace editor
