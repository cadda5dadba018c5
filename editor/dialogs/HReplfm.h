#pragma once
// The replace dialog: the text to search for and its replacement (each with
// its history), the options, confirmation and direction, kept in the options
// between uses apart from the confirmation, which starts checked every time.
#include <QDialog>

#include <cstdint>
#include <string>

#include "editor/dialogs/SearchDialogParts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace editor {

class TFrmReplace : public TSearchFormBase {
  Q_OBJECT

 public:
  // The result code of "すべて置換(&A)".
  static constexpr int ResultAll = 2;

  explicit TFrmReplace(QWidget* owner = nullptr);

  QLabel* Label2 = nullptr;
  QComboBox* CmbRepItem = nullptr;
  QPushButton* btnAll = nullptr;
  QCheckBox* chkReplaceConfirm = nullptr;

  std::string FReplaceText;
  uint16_t FResultFlags = 0;  // 0x10 after OK, 0x20 after "すべて置換(&A)"

  void FormShow() override;
  void btnOKClick();
  void btnAllClick();
  void AcceptInput();
  uint16_t GetSearchOptions() const override;
  void LoadSearchSettings() override;
  void SaveSearchSettings() override;
};

// Asks for a replacement. The texts and `options` are emptied first and
// filled only when the user chose OK or "すべて置換(&A)" with both texts not
// empty; true then.
bool ExecReplaceDialog(std::string& searchText, std::string& replaceText, uint16_t& options,
                       const std::string& initText, QWidget* owner = nullptr);

}  // namespace editor
