// TMainDocumentHost: the document commands' calls passed to the main window, its dialogs, prompts and files;
// one evaluation of the note per command.
#include "editor/main/MainDocumentHost.h"

#include <QDialog>

#include "documents/LibTabulo.h"
#include "editor/main/FileDialogs.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "editor/dialogs/UnitSecPass.h"
#include "forms/LibMouse.h"
#include "forms/Prompts.h"
#include "forms/QtCp932.h"

namespace editor {

namespace {

// The form lives on the stack for this one prompt and is destroyed on return; only
// QDialog::Accepted counts as the right password.
bool ExecSecPassPrompt(QWidget* mainForm, const std::string& password) {
  TFrmSecPass form(mainForm);
  form.SetPassword(password);
  return form.ExecSecPass(mainForm) == QDialog::Accepted;
}

// A function-local static that every host shares; it starts as the real prompt and is created on
// first use, and SetSecPassPrompt writes into this same object.
TSecPassPrompt& CurrentSecPassPrompt() {
  static TSecPassPrompt prompt = ExecSecPassPrompt;
  return prompt;
}

// Message texts break lines with CR LF; a Qt label wants LF alone.
QString MessageText(const std::string& text) {
  QString shown = forms::FromCp932(text);
  // Only CR LF pairs change: "a\r\nb" becomes "a\nb", and a lone CR stays as it is.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace

// The old prompt is copied out before the replacement so a caller can put it back later; an empty
// argument restores ExecSecPassPrompt, so the stored prompt is never left empty through this call.
TSecPassPrompt SetSecPassPrompt(TSecPassPrompt prompt) {
  TSecPassPrompt previous = CurrentSecPassPrompt();
  CurrentSecPassPrompt() = prompt ? std::move(prompt) : TSecPassPrompt(ExecSecPassPrompt);
  return previous;
}

// hold_ is declared last, so it is destroyed first when the command ends, before any hourglasses
// still held are released.
TMainDocumentHost::TMainDocumentHost(TFrmMain& window, std::function<void()> rebuildLibraryMenu)
    : window_(window), rebuildLibraryMenu_(std::move(rebuildLibraryMenu)), hold_(window) {}

TMainDocumentHost::~TMainDocumentHost() = default;

std::string TMainDocumentHost::Text() const { return window_.MemInp->Text(); }
void TMainDocumentHost::SetText(const std::string& text) { window_.MemInp->SetText(text); }
int TMainDocumentHost::SelStart() const { return window_.MemInp->SelStart(); }
void TMainDocumentHost::ReplaceSelection(const std::string& text) { window_.MemInp->SetSelText(text); }
void TMainDocumentHost::SetCaret(int offset) { window_.MemInp->SetSelStart(offset); }
bool TMainDocumentHost::Modified() const { return window_.MemInp->Modified(); }
void TMainDocumentHost::SetModified(bool on) { window_.MemInp->SetModified(on); }
void TMainDocumentHost::UpdateTitle() { window_.UpdateTitle(); }
void TMainDocumentHost::ShowModifiedStatus() { window_.ShowModifiedStatus(); }
void TMainDocumentHost::ExecCalc() { window_.ExecCalc(); }
void TMainDocumentHost::ApplyDocSettings() { window_.ApplyDocSettings(); }

// A host built without the callback rebuilds nothing.
void TMainDocumentHost::RebuildLibraryMenu() {
  if (rebuildLibraryMenu_) rebuildLibraryMenu_();
}

// Hourglasses stack: true, true, false leaves one showing. A false with none held is ignored, and
// any still held go away with the host.
void TMainDocumentHost::SetHourglass(bool on) {
  if (on)
    hourglasses_.push_back(std::make_unique<forms::THourglass>());
  else if (!hourglasses_.empty())
    hourglasses_.pop_back();
}

TSaveAnswer TMainDocumentHost::AskSave(const std::string& text, const std::string& caption) {
  // Each method that shows the user something settles the hold first, which by the class's rule is
  // one of the points where pending changes are evaluated.
  hold_.Settle();
  forms::TMessageRequest request;
  request.Caption = forms::FromCp932(caption);
  request.Text = MessageText(text);
  request.Icon = QMessageBox::Question;
  request.Buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  // Cancel as the default means Enter neither saves nor discards.
  request.DefaultButton = QMessageBox::Cancel;
  switch (forms::Prompts().Message(&window_, request)) {
    case QMessageBox::Yes:
      return TSaveAnswer::Yes;
    case QMessageBox::No:
      return TSaveAnswer::No;
    // Any answer other than Yes or No counts as Cancel.
    default:
      return TSaveAnswer::Cancel;
  }
}

void TMainDocumentHost::ShowError(const std::string& text, const std::string& caption) {
  hold_.Settle();
  forms::MessageBox(&window_, MessageText(text), forms::FromCp932(caption), QMessageBox::Critical);
}

bool TMainDocumentHost::AskYesNo(const std::string& text, const std::string& caption) {
  hold_.Settle();
  forms::TMessageRequest request;
  request.Caption = forms::FromCp932(caption);
  request.Text = MessageText(text);
  request.Icon = QMessageBox::Warning;
  request.Buttons = QMessageBox::Yes | QMessageBox::No;
  // No is the default, so Enter declines.
  request.DefaultButton = QMessageBox::No;
  return forms::Prompts().Message(&window_, request) == QMessageBox::Yes;
}

TFileIdentity& TMainDocumentHost::NoteFile() { return window_.NoteFile(); }

bool TMainDocumentHost::AskPassword(const std::string& password) {
  hold_.Settle();
  return CurrentSecPassPrompt()(&window_, password);
}

// Library, and any value the switch does not list, falls through to LibDialog, so every path
// returns a dialog.
TFileDialog* TMainDocumentHost::Dialog(TDocDialog dialog) const {
  switch (dialog) {
    case TDocDialog::Open:
      return window_.OpenDialog;
    case TDocDialog::Save:
      return window_.SaveDialog;
    case TDocDialog::Library:
      break;
  }
  return window_.LibDialog;
}

// Returns a reference, so the caller's change sets the folder where that dialog next opens.
std::string& TMainDocumentHost::DialogFolder(TDocDialog dialog) { return Dialog(dialog)->InitialDir; }

// The title is set afresh on each call. On a cancel, refusal.Text stays empty and nothing is
// shown; for a refused name its box goes through ShowError.
std::optional<std::string> TMainDocumentHost::ExecuteDialog(TDocDialog dialog, const std::string& title) {
  hold_.Settle();
  TFileDialog* fileDialog = Dialog(dialog);
  fileDialog->Title = forms::FromCp932(title);
  TNameErrorBox refusal;
  if (!fileDialog->Execute(&window_, refusal)) {
    if (!refusal.Text.empty()) ShowError(refusal.Text, refusal.Caption);
    return std::nullopt;
  }
  return fileDialog->FileName;
}

bool TMainDocumentHost::ReadDataFile(const std::string& path, TINIDoc& doc, std::string& text, std::string& errorText) {
  // The leading :: picks the global file functions; without it, the call would name this member
  // again and recurse.
  return ::ReadDataFile(path, doc, text, errorText);
}

bool TMainDocumentHost::WriteDataFile(const std::string& path, const TINIDoc& doc, const std::string& text,
                                      std::string& errorText) {
  return ::WriteDataFile(path, doc, text, errorText);
}

bool TMainDocumentHost::ReadLibraryFile(const std::string& path, std::string& text, std::string& errorText) {
  return ::ReadLibraryFile(path, text, errorText);
}

bool TMainDocumentHost::WriteLibraryFile(const std::string& path, const std::string& versionText,
                                         const std::string& text, std::string& errorText) {
  return ::WriteLibraryFile(path, versionText, text, errorText);
}

}  // namespace editor
