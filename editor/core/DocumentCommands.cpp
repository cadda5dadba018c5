// TDocumentCommands: save question, open, save, save as, insert, library commands, one at a time.
#include "editor/core/DocumentCommands.h"

#include <filesystem>

#include <sys/stat.h>

#include "editor/core/UnholdableName.h"
#include "foundation/DefConst.h"
#include "platform/NativePath.h"
#include "platform/SysText.h"

namespace editor {

namespace {

// The file command running now; a second one is refused until it ends.
int fileCommandDepth = 0;

// The wait cursor for the guard's lifetime, restored on every path.
class THourglassGuard {
 public:
  // The constructor turns the wait cursor on and the destructor turns it off, so a return or
  // exception inside the scope still restores it. Copying is deleted because a copy would switch
  // the cursor off a second time.
  explicit THourglassGuard(TDocumentHost& host) : host_(host) { host_.SetHourglass(true); }
  ~THourglassGuard() { host_.SetHourglass(false); }
  THourglassGuard(const THourglassGuard&) = delete;
  THourglassGuard& operator=(const THourglassGuard&) = delete;

 private:
  TDocumentHost& host_;
};

const std::string& ReadErrorCaption() { return JText("読み込みエラー"); }
const std::string& WriteErrorCaption() { return JText("書き込みエラー"); }

}  // namespace

// A regular file or any other non-folder entry counts as existing; a folder or a missing path does
// not.
bool TDocumentHost::FileExists(const std::string& path) {
  const plat::TPathKind kind = plat::PathKind(path);
  return kind == plat::TPathKind::RegularFile || kind == plat::TPathKind::Other;
}

// Known stays false when the path has no native form or stat fails. The identity then never
// triggers the question in SaveFile.
TFileIdentity TDocumentHost::FileIdentity(const std::string& path) {
  TFileIdentity identity;
  std::string native;
  struct stat st {};
  if (plat::NativePath(path, native) && ::stat(native.c_str(), &st) == 0)
    identity = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return identity;
}

bool TDocumentHost::FolderExists(const std::string& path) { return plat::PathKind(path) == plat::TPathKind::Folder; }

// A missing path gives the default TGivenPath, which OpenCommandLine and HandOver ignore.
TGivenPath GivenPathOf(std::string_view nativePath) {
  plat::TNativeName name = plat::ClassifyNativePath(nativePath);
  switch (name.Kind) {
    case plat::TNativeKind::Holdable:
      return {TGivenPath::TKind::Path, std::move(name.Path), {}};
    case plat::TNativeKind::Unholdable:
      return {TGivenPath::TKind::Unnamable, {}, std::move(name.Shown)};
    case plat::TNativeKind::Missing:
      break;
  }
  return {};
}

std::string DisplayNameOf(const std::string& fileName) { return fileName.empty() ? JText("(無題)") : fileName; }

std::string TitleOf(const std::string& dispName) { return dispName + " - " + JText("タブロ"); }

std::string SaveQuestionText(const std::string& dispName) {
  return dispName + "\r\n" + JText(" は更新されています。保存しますか？");
}

std::string FileChangedQuestionText(const std::string& dispName, TFileChange change, bool sinceSave) {
  if (change == TFileChange::Replaced)
    return dispName + "\r\n" +
           (sinceSave ? JText(" は前回保存したときとは別のファイルに置き換えられています。上書きしますか？")
                      : JText(" は開いたときとは別のファイルに置き換えられています。上書きしますか？"));
  return dispName + "\r\n" +
         (sinceSave ? JText(" は前回保存したときから変更されています。上書きしますか？")
                    : JText(" は開いたときから変更されています。上書きしますか？"));
}

// The trailing slash is kept: "/a/b/c.tb" gives "/a/b/", and a bare "c.tb" gives "".
std::string FolderOf(std::string_view path) {
  // "/" is never the second byte of a double-byte character.
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// A relative folder is first made absolute against the current folder; when that cannot be read,
// the input comes back unchanged. Trailing slashes are dropped, so "/a/b/" gives "/a", "/a" gives
// "/", and "/" gives "/".
std::string ParentFolder(std::string_view folder) {
  std::string full(folder);
  if (full.empty() || full[0] != '/') {
    std::error_code ec;
    std::string current;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec || !plat::SystemPath(cwd.string(), current)) return full;
    full = current + (full.empty() ? "" : "/" + full);
  }
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  const size_t slash = full.rfind('/');
  return slash == 0 ? std::string("/") : full.substr(0, slash);
}

// Climbs until a folder exists. An empty folder stays empty. The loop ends at "/", or when
// ParentFolder returns its input. For example, "/home/u/gone/deep/" becomes "/home/u" if only that
// exists, losing the trailing slash.
std::string ExistingFolder(std::string folder, TDocumentHost& host) {
  while (!folder.empty() && !host.FolderExists(folder)) {
    std::string parent = ParentFolder(folder);
    if (parent == folder) break;
    folder = std::move(parent);
  }
  return folder;
}

// Only a scope made while none is held is taken. Any other scope is untaken, and its command
// returns at once without doing anything.
TFileCommandScope::TFileCommandScope() : taken_(fileCommandDepth == 0) {
  if (taken_) ++fileCommandDepth;
}

TFileCommandScope::~TFileCommandScope() {
  if (taken_) --fileCommandDepth;
}

bool TDocumentCommands::Running() { return fileCommandDepth > 0; }

// ---- steps ----

bool TDocumentCommands::SaveQuestion() {
  // An unmodified note needs no question and lets the caller go on.
  if (!host_.Modified()) return true;
  switch (host_.AskSave(SaveQuestionText(dispName_), JText("保存確認"))) {
    case TSaveAnswer::Yes:
      // The caller goes on only if the save succeeded. A cancelled save-as dialog or a write error
      // stops it.
      return SaveFile();
    case TSaveAnswer::No:
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

bool TDocumentCommands::SaveFile() {
  // A note without a name goes through the save-as dialog instead.
  if (fileName_.empty()) return SaveFileAs();
  // Another file put under the note's name (a link planted in a shared
  // folder, say), or the note's file changed by someone else (grown by its
  // owner, say), is not written over unasked.
  const TFileIdentity& opened = host_.NoteFile();
  const TFileIdentity now = host_.FileIdentity(fileName_);
  // The user is asked only when both identities are known and they differ. The same file with a
  // new size or time counts as changed; anything else counts as replaced. Answering no writes
  // nothing.
  if (opened.Known && now.Known && now != opened &&
      !host_.AskYesNo(
          FileChangedQuestionText(dispName_, now.SameFile(opened) ? TFileChange::Changed : TFileChange::Replaced,
                                  opened.SinceSave),
          JText("保存確認")))
    return false;
  THourglassGuard hourglass(host_);
  return SaveDataFile(fileName_);
}

bool TDocumentCommands::SaveFileAs() {
  const std::optional<std::string> path = ChooseFile(TDocDialog::Save, JText("名前を付けて保存"));
  if (!path) return false;
  bool saved;
  {
    THourglassGuard hourglass(host_);
    saved = SaveDataFile(*path);
  }
  // The dialog's folder follows the chosen file even when the write failed.
  host_.DialogFolder(TDocDialog::Save) = FolderOf(*path);
  return saved;
}

bool TDocumentCommands::SaveDataFile(const std::string& path) {
  std::string errorText;
  if (!host_.WriteDataFile(path, INIDoc, host_.Text(), errorText)) {
    host_.ShowError(errorText, WriteErrorCaption());
    return false;
  }
  // On failure the note keeps its old name and stays modified.
  SetName(path);
  // The file as this save left it, size and time included: the next save
  // compares with it.
  host_.NoteFile() = host_.FileIdentity(path);
  host_.NoteFile().SinceSave = true;
  host_.SetModified(false);
  host_.ShowModifiedStatus();
  return true;
}

void TDocumentCommands::OpenDataFile(const std::string& path) {
  // Taken before the read: a file put in its place or changed later, even
  // while it is read, is never taken for the one read.
  const TFileIdentity identity = host_.FileIdentity(path);
  TINIDoc doc;
  std::string text;
  // A missing file, a read error, or a refused password leaves the current note untouched.
  if (!ReadForUse(path, doc, text)) return;
  ResetNote();
  host_.SetText(text);
  // ResetNote has just reset INIDoc from INIRec, so the file's settings must be copied after it,
  // and ApplyDocSettings must run after the copy.
  CopyINIDoc(doc, INIDoc);
  SetName(path);
  host_.NoteFile() = identity;
  host_.ApplyDocSettings();
  host_.SetCaret(0);
  host_.SetModified(false);
  host_.ShowModifiedStatus();
}

void TDocumentCommands::InsertDataFile(const std::string& path) {
  TINIDoc doc;
  std::string text;
  // The password is still asked for, even though only the text is used.
  if (!ReadForUse(path, doc, text)) return;
  // The file's own settings are dropped: the note keeps its name and settings.
  InsertAtCaret(text);
}

void TDocumentCommands::InsertLibraryFile(const std::string& path) {
  // A library file that is missing is skipped without a message. Library files are not checked for
  // a password.
  if (!host_.FileExists(path)) return;
  std::string text, errorText;
  if (!host_.ReadLibraryFile(path, text, errorText)) {
    host_.ShowError(errorText, ReadErrorCaption());
    return;
  }
  InsertAtCaret(text);
}

bool TDocumentCommands::ReadForUse(const std::string& path, TINIDoc& doc, std::string& text) {
  if (!host_.FileExists(path)) return false;
  std::string errorText;
  if (!host_.ReadDataFile(path, doc, text, errorText)) {
    host_.ShowError(errorText, ReadErrorCaption());
    return false;
  }
  // An empty password field means no question is asked.
  return doc.SecPass.empty() || host_.AskPassword(doc.SecPass);
}

void TDocumentCommands::ShowUnholdable(const std::string& shown) {
  const TNameErrorBox box = UnholdableNameError(TNameUse::Read, shown);
  host_.ShowError(box.Text, box.Caption);
}

void TDocumentCommands::ResetNote() {
  host_.SetText(std::string());
  INIRecToINIDoc(INIRec, INIDoc);
  SetName(std::string());
  host_.NoteFile() = {};
  host_.ApplyDocSettings();
}

void TDocumentCommands::SetName(const std::string& path) {
  fileName_ = path;
  dispName_ = DisplayNameOf(path);
  host_.UpdateTitle();
}

void TDocumentCommands::InsertAtCaret(const std::string& text) {
  const int start = host_.SelStart();
  host_.ReplaceSelection(text);
  host_.ExecCalc();
  // The caret goes to where the old selection began, the start of the inserted text. The note is
  // evaluated before the caret moves.
  host_.SetCaret(start);
  host_.ShowModifiedStatus();
}

std::optional<std::string> TDocumentCommands::ChooseFile(TDocDialog dialog, const std::string& title) {
  std::string& folder = host_.DialogFolder(dialog);
  // The stored folder is replaced through the reference by its nearest existing ancestor, even if
  // the dialog is then cancelled.
  folder = ExistingFolder(folder, host_);
  return host_.ExecuteDialog(dialog, title);
}

// ---- commands ----

void TDocumentCommands::New() {
  TFileCommandScope guard;
  // A refused scope, or a cancelled or failed save question, keeps the current note.
  if (!guard || !SaveQuestion()) return;
  ResetNote();
  host_.SetCaret(0);
  host_.SetModified(false);
  host_.ShowModifiedStatus();
}

void TDocumentCommands::Open() {
  TFileCommandScope guard;
  if (!guard || !SaveQuestion()) return;
  const std::optional<std::string> path = ChooseFile(TDocDialog::Open, JText("開く"));
  if (!path) return;
  {
    THourglassGuard hourglass(host_);
    OpenDataFile(*path);
  }
  // The folder is remembered even when the open failed.
  host_.DialogFolder(TDocDialog::Open) = FolderOf(*path);
}

bool TDocumentCommands::Save() {
  TFileCommandScope guard;
  // Returns false while another file command runs.
  return guard && SaveFile();
}

bool TDocumentCommands::SaveAs() {
  TFileCommandScope guard;
  return guard && SaveFileAs();
}

// There is no save question, because inserting keeps the note's name and settings.
void TDocumentCommands::CursorRead() {
  TFileCommandScope guard;
  if (!guard) return;
  const std::optional<std::string> path = ChooseFile(TDocDialog::Open, JText("開く"));
  if (!path) return;
  {
    THourglassGuard hourglass(host_);
    InsertDataFile(*path);
  }
  host_.DialogFolder(TDocDialog::Open) = FolderOf(*path);
}

// Behaves exactly like Save.
bool TDocumentCommands::SaveEnd() {
  TFileCommandScope guard;
  return guard && SaveFile();
}

bool TDocumentCommands::CloseQuery() {
  TFileCommandScope guard;
  // While another file command runs, closing is refused.
  return guard && SaveQuestion();
}

// There is no save question and no existence check here; a missing file is skipped inside
// OpenDataFile through ReadForUse.
void TDocumentCommands::OpenCommandLine(const TGivenPath& path) {
  TFileCommandScope guard;
  if (!guard) return;
  if (path.Kind == TGivenPath::TKind::Unnamable)
    ShowUnholdable(path.Shown);
  else if (path.Kind == TGivenPath::TKind::Path)
    OpenDataFile(path.Path);
}

void TDocumentCommands::DropFiles(const std::vector<TDroppedFile>& files) {
  TFileCommandScope guard;
  if (!guard || files.empty()) return;
  // Two or more files are refused as a whole, with nothing opened.
  if (files.size() >= 2) {
    host_.ShowError(JText("ドロップできるファイルは１つです。"), JText("ドロップエラー"));
    return;
  }
  const TDroppedFile& file = files.front();
  // A file under a name the system cannot hold: told, and as nothing could
  // be opened, the note is not put in question.
  if (file.Local && file.Path.empty() && !file.Shown.empty()) {
    ShowUnholdable(file.Shown);
    return;
  }
  // Only a local file that exists is taken; anything else is ignored before
  // the save question, as a path that names no file.
  if (!file.Local || file.Path.empty() || !host_.FileExists(file.Path)) return;
  if (!SaveQuestion()) return;
  THourglassGuard hourglass(host_);
  OpenDataFile(file.Path);
}

void TDocumentCommands::HandOver(const TGivenPath& path) {
  TFileCommandScope guard;
  if (!guard) return;
  // Nothing could be opened: the note is not put in question.
  if (path.Kind == TGivenPath::TKind::Unnamable) {
    ShowUnholdable(path.Shown);
    return;
  }
  // A missing file, or an empty or absent path, is dropped silently before the save question.
  if (path.Kind != TGivenPath::TKind::Path || path.Path.empty() || !host_.FileExists(path.Path)) return;
  if (!SaveQuestion()) return;
  THourglassGuard hourglass(host_);
  OpenDataFile(path.Path);
}

void TDocumentCommands::InsertLibrary(const std::string& path) {
  TFileCommandScope guard;
  if (!guard) return;
  THourglassGuard hourglass(host_);
  InsertLibraryFile(path);
}

void TDocumentCommands::MakeLibrary(const std::string& libPath) {
  TFileCommandScope guard;
  if (!guard) return;
  std::string& folder = host_.DialogFolder(TDocDialog::Library);
  // The library option's folder seeds the dialog only while no folder has been remembered and that
  // folder exists.
  if (folder.empty() && !libPath.empty() && host_.FolderExists(libPath)) folder = libPath;
  const std::optional<std::string> path = ChooseFile(TDocDialog::Library, JText("算式ライブラリの作成"));
  if (!path) return;
  THourglassGuard hourglass(host_);
  std::string errorText;
  // The library is written with the text of the first entry of PGVerItems together with the note's
  // whole text.
  if (!host_.WriteLibraryFile(*path, PGVerItems()[0].Text, host_.Text(), errorText)) {
    host_.ShowError(errorText, WriteErrorCaption());
    return;
  }
  // The menu is rebuilt and the folder remembered only after a successful write; a failure has
  // already returned.
  host_.RebuildLibraryMenu();
  host_.DialogFolder(TDocDialog::Library) = FolderOf(*path);
}

}  // namespace editor
