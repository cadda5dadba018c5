#pragma once
// The find dialog: the text to search for (with its history), the options
// and the direction, kept in the options between uses.
#include <QDialog>

#include <cstdint>
#include <string>

#include "editor/dialogs/SearchDialogParts.h"

namespace editor {

class TFrmSearch : public TSearchFormBase {
  Q_OBJECT

 public:
  explicit TFrmSearch(QWidget* owner = nullptr);

  void FormShow() override;
  void btnOKClick();
};

// Asks for a search. `searchText` and `options` are emptied first and filled
// only when the user confirmed a text that is not empty; true then.
bool ExecSearchDialog(std::string& searchText, uint16_t& options, const std::string& initText,
                      QWidget* owner = nullptr);

}  // namespace editor
