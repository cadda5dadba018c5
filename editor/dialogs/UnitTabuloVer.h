#pragma once
// The about box "バージョン情報": the editor's description, file version and
// copyright notice, read from the version information compiled into the
// program (editor/core/VersionInfo.h).
#include <array>
#include <string>

#include "editor/dialogs/DialogParts.h"

class QLabel;

namespace editor {

class TFrmTabuloVer : public TDialogForm {
  Q_OBJECT

 public:
  explicit TFrmTabuloVer(QWidget* owner);

  // Reads the version information and fills the three labels (under the
  // hourglass); called before the box is shown.
  void ShowVersionInfo();
  // Centres the box over the main window and shows it modally; ＯＫ or Enter
  // closes it.
  int ExecVer(QWidget* mainForm);

 private:
  void ReadVersionInfo();

  // CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright,
  // OriginalFilename, ProductName, ProductVersion (code page 932).
  std::array<std::string, 8> verInfo_;
  QLabel* lblDescription_ = nullptr;
  QLabel* lblCVersion_ = nullptr;
  QLabel* lblCopyright_ = nullptr;
};

}  // namespace editor
