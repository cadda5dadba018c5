#pragma once
// The main window as the document commands see it: its input pane, its file
// dialogs, the replaceable prompts, the hourglass and the file formats.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/DocumentCommands.h"
#include "editor/main/UnitMain.h"

namespace forms {
class THourglass;
}

namespace editor {

class TFileDialog;

// Asks for a protected note's password over the main window; true only when
// exactly `password` was typed. The program uses TFrmSecPass.
using TSecPassPrompt = std::function<bool(QWidget* mainForm, const std::string& password)>;
// Puts `prompt` in place (an empty one: TFrmSecPass again); returns the previous one.
TSecPassPrompt SetSecPassPrompt(TSecPassPrompt prompt);

// Lives for one document command: the note's changes meanwhile are
// evaluated once (when the command evaluates, shows the user something, or
// ends), not one by one.
class TMainDocumentHost : public TDocumentHost {
 public:
  // `rebuildLibraryMenu` runs after a library file was written.
  explicit TMainDocumentHost(TFrmMain& window, std::function<void()> rebuildLibraryMenu = {});
  ~TMainDocumentHost() override;

  std::string Text() const override;
  void SetText(const std::string& text) override;
  int SelStart() const override;
  void ReplaceSelection(const std::string& text) override;
  void SetCaret(int offset) override;
  bool Modified() const override;
  void SetModified(bool on) override;
  void UpdateTitle() override;
  void ShowModifiedStatus() override;
  void ExecCalc() override;
  void ApplyDocSettings() override;
  void RebuildLibraryMenu() override;
  void SetHourglass(bool on) override;
  TSaveAnswer AskSave(const std::string& text, const std::string& caption) override;
  void ShowError(const std::string& text, const std::string& caption) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  bool AskPassword(const std::string& password) override;
  TFileIdentity& NoteFile() override;
  std::string& DialogFolder(TDocDialog dialog) override;
  std::optional<std::string> ExecuteDialog(TDocDialog dialog, const std::string& title) override;
  bool ReadDataFile(const std::string& path, TINIDoc& doc, std::string& text, std::string& errorText) override;
  bool WriteDataFile(const std::string& path, const TINIDoc& doc, const std::string& text,
                     std::string& errorText) override;
  bool ReadLibraryFile(const std::string& path, std::string& text, std::string& errorText) override;
  bool WriteLibraryFile(const std::string& path, const std::string& versionText, const std::string& text,
                        std::string& errorText) override;

 private:
  TFileDialog* Dialog(TDocDialog dialog) const;

  TFrmMain& window_;
  std::function<void()> rebuildLibraryMenu_;
  std::vector<std::unique_ptr<forms::THourglass>> hourglasses_;
  TFrmMain::TCalcHold hold_;
};

}  // namespace editor
