#pragma once
// The main window's document commands without a widget: new, open, save, save
// as, insert at the caret, save and exit, the close query, dropped files and
// paths handed over by a second start of the program, and the two commands of
// the formula-library menu that read and write files. The window supplies the
// pane, the prompts, the file dialogs and the file formats through
// TDocumentHost; the note's settings are the process-wide INIDoc.
//
// One file command at a time: while a command runs (its prompts and dialogs
// run event loops of their own), a second one is refused, so that one note's
// text is never written under another note's name.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/LibINI.h"

namespace editor {

enum class TDocDialog { Open, Save, Library };
enum class TSaveAnswer { Yes, No, Cancel };

// A file as the system knows it, whatever path leads to it, with its size and
// last change: two identities are equal only for the same file unchanged.
// SinceSave tells which moment a note's identity was taken at (the last save,
// else the opening), and takes no part in the comparison.
struct TFileIdentity {
  bool Known = false;  // false: no file
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  time_t ModifiedSeconds = 0;
  long ModifiedNanoseconds = 0;
  bool SinceSave = false;
  bool SameFile(const TFileIdentity& o) const { return Known == o.Known && Device == o.Device && Inode == o.Inode; }
  bool operator==(const TFileIdentity& o) const {
    return SameFile(o) && Size == o.Size && ModifiedSeconds == o.ModifiedSeconds &&
           ModifiedNanoseconds == o.ModifiedNanoseconds;
  }
};

class TDocumentHost {
 public:
  virtual ~TDocumentHost() = default;

  // The input pane. Offsets count a line break as 2. ReplaceSelection inserts
  // at the caret when nothing is selected.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual int SelStart() const = 0;
  virtual void ReplaceSelection(const std::string& text) = 0;
  virtual void SetCaret(int offset) = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool on) = 0;

  // The window.
  virtual void UpdateTitle() = 0;  // from the display name
  virtual void ShowModifiedStatus() = 0;
  virtual void ExecCalc() = 0;
  virtual void ApplyDocSettings() = 0;
  virtual void RebuildLibraryMenu() = 0;
  virtual void SetHourglass(bool on) = 0;

  // Prompts. Texts are code page 932.
  virtual TSaveAnswer AskSave(const std::string& text, const std::string& caption) = 0;
  virtual void ShowError(const std::string& text, const std::string& caption) = 0;
  // A yes-or-no question whose answer is no unless the user chose yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
  // True only when the user typed exactly `password`.
  virtual bool AskPassword(const std::string& password) = 0;
  // The dialog's initial folder, kept by the dialog between uses.
  virtual std::string& DialogFolder(TDocDialog dialog) = 0;
  // The chosen path, or nothing when cancelled.
  virtual std::optional<std::string> ExecuteDialog(TDocDialog dialog, const std::string& title) = 0;

  // Files (the documents library in the program).
  virtual bool ReadDataFile(const std::string& path, TINIDoc& doc, std::string& text, std::string& errorText) = 0;
  virtual bool WriteDataFile(const std::string& path, const TINIDoc& doc, const std::string& text,
                             std::string& errorText) = 0;
  virtual bool ReadLibraryFile(const std::string& path, std::string& text, std::string& errorText) = 0;
  virtual bool WriteLibraryFile(const std::string& path, const std::string& versionText, const std::string& text,
                                std::string& errorText) = 0;
  // The file the note was read from or last written to; the window keeps it
  // between commands.
  virtual TFileIdentity& NoteFile() = 0;
  // The file a path leads to now (links followed); not Known when none.
  virtual TFileIdentity FileIdentity(const std::string& path);
  // A file of any kind but a folder (a named pipe or a device too: the
  // reader reports what it cannot read), a folder (the file system in the
  // program).
  virtual bool FileExists(const std::string& path);
  virtual bool FolderExists(const std::string& path);
};

// The name shown for a note: its path, or "(無題)" while it is untitled.
std::string DisplayNameOf(const std::string& fileName);
// The window title: the display name, " - " and "タブロ".
std::string TitleOf(const std::string& dispName);
// The save question's text for a note of that display name.
std::string SaveQuestionText(const std::string& dispName);
// How the file under a note's name differs from the one the note was read
// from or last written to.
enum class TFileChange { Replaced, Changed };
// The question before a save over a path that no longer leads to the file
// the note came from (another file was put in its place: Replaced), or whose
// file was changed by someone else (Changed); `sinceSave` when the note's
// file is the one its last save wrote, else the one it was opened from.
std::string FileChangedQuestionText(const std::string& dispName, TFileChange change, bool sinceSave);

// The folder part of a path, with its trailing "/".
std::string FolderOf(std::string_view path);
// The full path of a folder's parent ("/" stays "/"; a relative folder is
// taken from the current folder).
std::string ParentFolder(std::string_view folder);
// A dialog's initial folder made to exist: while it is not empty and no
// folder, it becomes its parent, until the parent equals it.
std::string ExistingFolder(std::string folder, TDocumentHost& host);

// A path as the system gave it (the command line, a second start), in the
// system's form: nothing to open, a path, or a file that exists under a name
// code page 932 cannot hold, which no reader can open.
struct TGivenPath {
  enum class TKind { Nothing, Path, Unnamable };
  TKind Kind = TKind::Nothing;
  std::string Path;        // code page 932, for Path
  std::string Shown = {};  // the name as far as it can be shown, for Unnamable
};
// A name without a code page 932 form that names no file (or a folder) is
// Nothing; whether a Path names a file is left to the commands.
TGivenPath GivenPathOf(std::string_view nativePath);

// One entry of a drop: a local file (its path, empty when code page 932
// cannot hold it) or something else (a remote address).
struct TDroppedFile {
  bool Local = true;
  std::string Path;
  // A local file that exists under a name code page 932 cannot hold: the
  // name as far as it can be shown (Path is empty then).
  std::string Shown = {};
};

// Marks a file command as running for its lifetime; false (and nothing
// marked) when another one already runs. Commands that change the note's
// settings outside this class hold one too.
class TFileCommandScope {
 public:
  TFileCommandScope();
  ~TFileCommandScope();
  TFileCommandScope(const TFileCommandScope&) = delete;
  TFileCommandScope& operator=(const TFileCommandScope&) = delete;
  explicit operator bool() const { return taken_; }

 private:
  bool taken_;
};

class TDocumentCommands {
 public:
  // `fileName` and `dispName` are the window's: the note's path (empty while
  // untitled) and the name it shows.
  TDocumentCommands(TDocumentHost& host, std::string& fileName, std::string& dispName)
      : host_(host), fileName_(fileName), dispName_(dispName) {}

  // True while a file command runs (in any window of the process).
  static bool Running();

  // ---- commands (each refused while another runs) ----
  void New();
  void Open();
  bool Save();
  bool SaveAs();
  void CursorRead();
  // True when the note was saved and the window may close.
  bool SaveEnd();
  // The save question before the window closes; false keeps it open.
  bool CloseQuery();
  // A path named on the command line.
  void OpenCommandLine(const TGivenPath& path);
  void DropFiles(const std::vector<TDroppedFile>& files);
  // A path handed over by a second start (after the idle-pass rule).
  void HandOver(const TGivenPath& path);
  // A file of the library menu (its path list entry).
  void InsertLibrary(const std::string& path);
  // Saves the input text as a library file; `libPath` is the library folder.
  void MakeLibrary(const std::string& libPath);

  // ---- steps the commands are made of ----
  // The save question; false when the command that asked must stop.
  bool SaveQuestion();
  // Saves under the note's name; when that name now leads to another file
  // than the one the note was read from or last written to, or that file's
  // size or modification time changed since, only after the user agreed.
  bool SaveFile();
  bool SaveFileAs();
  bool SaveDataFile(const std::string& path);
  void OpenDataFile(const std::string& path);
  void InsertDataFile(const std::string& path);
  void InsertLibraryFile(const std::string& path);

 private:
  // Reads a data file for opening or inserting: nothing for a missing file,
  // the error box for a file that cannot be read, the password prompt for a
  // protected one. False when the command ends there.
  bool ReadForUse(const std::string& path, TINIDoc& doc, std::string& text);
  // The read error for a file that exists under a name the system cannot
  // hold, with the reason naming it.
  void ShowUnholdable(const std::string& shown);
  // New steps 2 to 5: an empty untitled note with the new-note settings.
  void ResetNote();
  void SetName(const std::string& path);
  void InsertAtCaret(const std::string& text);
  std::optional<std::string> ChooseFile(TDocDialog dialog, const std::string& title);

  TDocumentHost& host_;
  std::string& fileName_;
  std::string& dispName_;
};

}  // namespace editor
