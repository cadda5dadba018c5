// The document commands on a scripted window: the save question and its three
// answers, opening, saving, inserting, drops, hand-overs, the library commands,
// and one file command at a time.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>

#include <sys/stat.h>

#include "editor/core/DocumentCommands.h"
#include "tests/support/TestSupport.h"

namespace editor {
namespace {

struct TDataFile {
  TINIDoc Doc;
  std::string Text;
};

// A window made of plain fields: a pane, prompts answered from queues,
// files kept in maps, and a log of what the window was asked to do.
class TFakeHost : public TDocumentHost {
 public:
  // The pane.
  std::string text;
  int selStart = 0, selLength = 0;
  bool modified = false;
  // Prompts.
  std::deque<TSaveAnswer> saveAnswers;
  std::deque<std::optional<std::string>> dialogAnswers;
  std::deque<bool> passwordAnswers;
  std::deque<bool> yesNoAnswers;
  std::vector<std::string> yesNoQuestions;
  std::vector<std::pair<std::string, std::string>> errors;  // text, caption
  std::vector<std::string> questions;
  std::vector<std::string> dialogTitles;
  std::vector<std::string> passwordsAsked;
  std::map<TDocDialog, std::string> folders;
  std::map<TDocDialog, std::string> folderAtExecute;
  // Files.
  std::map<std::string, TDataFile> dataFiles;
  std::map<std::string, std::string> libraryFiles;
  std::set<std::string> unreadable, unwritable, existingFolders;
  // The file each path leads to; a written path gets a new one, as a file
  // renamed over it, except one written in place, which keeps its device and
  // inode and changes its size and time.
  std::map<std::string, TFileIdentity> identities;
  std::set<std::string> inPlace;
  ino_t nextInode = 100;
  TFileIdentity noteFile;
  std::string writtenVersion;
  // Window calls.
  std::vector<std::string> log;
  int hourglass = 0, hourglassMax = 0;
  bool hourglassDuringWrite = false;
  std::function<void()> onAskSave;

  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    selStart = selLength = 0;
    modified = false;
    log.push_back("text");
  }
  int SelStart() const override { return selStart; }
  void ReplaceSelection(const std::string& t) override {
    text.replace(selStart, selLength, t);
    selStart += static_cast<int>(t.size());
    selLength = 0;
    modified = true;
  }
  void SetCaret(int offset) override {
    selStart = offset;
    selLength = 0;
  }
  bool Modified() const override { return modified; }
  void SetModified(bool on) override { modified = on; }
  void UpdateTitle() override { log.push_back("title"); }
  void ShowModifiedStatus() override { log.push_back("status"); }
  void ExecCalc() override { log.push_back("calc"); }
  void ApplyDocSettings() override { log.push_back("apply"); }
  void RebuildLibraryMenu() override { log.push_back("library"); }
  void SetHourglass(bool on) override {
    hourglass += on ? 1 : -1;
    hourglassMax = std::max(hourglassMax, hourglass);
  }
  TSaveAnswer AskSave(const std::string& t, const std::string& caption) override {
    questions.push_back(U8(caption) + ": " + U8(t));
    if (onAskSave) onAskSave();
    TSaveAnswer a = saveAnswers.empty() ? TSaveAnswer::Cancel : saveAnswers.front();
    if (!saveAnswers.empty()) saveAnswers.pop_front();
    return a;
  }
  void ShowError(const std::string& t, const std::string& caption) override { errors.emplace_back(U8(t), U8(caption)); }
  bool AskYesNo(const std::string& t, const std::string& caption) override {
    yesNoQuestions.push_back(U8(caption) + ": " + U8(t));
    bool a = !yesNoAnswers.empty() && yesNoAnswers.front();
    if (!yesNoAnswers.empty()) yesNoAnswers.pop_front();
    return a;
  }
  TFileIdentity& NoteFile() override { return noteFile; }
  TFileIdentity FileIdentity(const std::string& path) override {
    auto it = identities.find(path);
    return it == identities.end() ? TFileIdentity{} : it->second;
  }
  bool AskPassword(const std::string& password) override {
    passwordsAsked.push_back(password);
    bool a = !passwordAnswers.empty() && passwordAnswers.front();
    if (!passwordAnswers.empty()) passwordAnswers.pop_front();
    return a;
  }
  std::string& DialogFolder(TDocDialog dialog) override { return folders[dialog]; }
  std::optional<std::string> ExecuteDialog(TDocDialog dialog, const std::string& title) override {
    dialogTitles.push_back(U8(title));
    folderAtExecute[dialog] = folders[dialog];
    std::optional<std::string> a = dialogAnswers.empty() ? std::nullopt : dialogAnswers.front();
    if (!dialogAnswers.empty()) dialogAnswers.pop_front();
    return a;
  }
  bool ReadDataFile(const std::string& path, TINIDoc& doc, std::string& t, std::string& errorText) override {
    auto it = dataFiles.find(path);
    if (it == dataFiles.end() || unreadable.count(path)) {
      errorText = "cannot read " + path;
      return false;
    }
    doc = it->second.Doc;
    t = it->second.Text;
    return true;
  }
  bool WriteDataFile(const std::string& path, const TINIDoc& doc, const std::string& t,
                     std::string& errorText) override {
    hourglassDuringWrite = hourglass > 0;
    if (unwritable.count(path)) {
      errorText = "cannot write " + path;
      return false;
    }
    dataFiles[path] = {doc, t};
    TFileIdentity& written = identities[path];
    if (written.Known && inPlace.count(path)) {
      written.Size = static_cast<off_t>(t.size());
      ++written.ModifiedNanoseconds;
    } else {
      written = {true, 1, nextInode++};
    }
    return true;
  }
  bool ReadLibraryFile(const std::string& path, std::string& t, std::string& errorText) override {
    auto it = libraryFiles.find(path);
    if (it == libraryFiles.end() || unreadable.count(path)) {
      errorText = "cannot read " + path;
      return false;
    }
    t = it->second;
    return true;
  }
  bool WriteLibraryFile(const std::string& path, const std::string& versionText, const std::string& t,
                        std::string& errorText) override {
    hourglassDuringWrite = hourglass > 0;
    if (unwritable.count(path)) {
      errorText = "cannot write " + path;
      return false;
    }
    writtenVersion = versionText;
    libraryFiles[path] = t;
    return true;
  }
  bool FileExists(const std::string& path) override {
    return dataFiles.count(path) || libraryFiles.count(path) || unreadable.count(path);
  }
  bool FolderExists(const std::string& path) override {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return existingFolders.count(folder) > 0;
  }
};

TGivenPath Given(const std::string& path) { return {TGivenPath::TKind::Path, path}; }

class DocumentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INIRec = TINIRec();
    INIRec.CONF_CalClm = 2;  // a new note's settings are told apart by this
    INIRecToINIDoc(INIRec, INIDoc);
    fileName.clear();
    dispName = DisplayNameOf(fileName);
    TDataFile plain;
    plain.Doc.CalClm = 5;
    plain.Text = "a=1\r\n";
    host.dataFiles["/n/plain.kqd"] = plain;
    TDataFile locked = plain;
    locked.Doc.SecPass = "Secret";
    locked.Text = "b=2\r\n";
    host.dataFiles["/n/locked.kqd"] = locked;
  }
  // A modified note named `name` ("" for untitled).
  void Edited(const std::string& name, const std::string& text = "x=3\r\n") {
    fileName = name;
    dispName = DisplayNameOf(name);
    host.text = text;
    host.modified = true;
  }
  void ExpectUnchanged(const std::string& name, const std::string& text, const TINIDoc& doc) {
    EXPECT_EQ(fileName, name);
    EXPECT_EQ(dispName, DisplayNameOf(name));
    EXPECT_EQ(host.text, text);
    EXPECT_TRUE(host.modified);
    EXPECT_EQ(INIDoc, doc);
    EXPECT_EQ(host.hourglass, 0);
  }

  TFakeHost host;
  std::string fileName, dispName;
  TDocumentCommands commands{host, fileName, dispName};
};

TEST(DocumentNames, UntitledAndNamedNotes) {
  EXPECT_EQ(U8(DisplayNameOf("")), "(無題)");
  EXPECT_EQ(U8(TitleOf(DisplayNameOf(""))), "(無題) - タブロ");
  EXPECT_EQ(U8(TitleOf("/home/u/a.kqd")), "/home/u/a.kqd - タブロ");
  EXPECT_EQ(U8(SaveQuestionText("/a.kqd")), "/a.kqd\r\n は更新されています。保存しますか？");
}

TEST(DocumentNames, FoldersOfFilesAndParents) {
  struct Case {
    const char* path;
    const char* folder;
    const char* parent;
  };
  const Case cases[] = {
      {"/home/u/a.kqd", "/home/u/", "/home/u"},
      {"/home/u/", "/home/u/", "/home"},
      {"/a", "/", "/"},
      {"/", "/", "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
  }
  // A double-byte name whose second byte is 0x5C stays whole.
  EXPECT_EQ(FolderOf(SJ("/ソ/表.kqd")), SJ("/ソ/"));
}

TEST_F(DocumentCommandsTest, DialogFoldersWalkUpToAnExistingParent) {
  host.existingFolders = {"/", "/home", "/home/u"};
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/u/gone/deeper/", "/home/u"},  // deleted folders: the nearest existing parent
      {"/home/u/", "/home/u/"},             // an existing folder stays as it is
      {"", ""},                             // empty: the dialog's own choice
      {"/nowhere", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExistingFolder(c.stored, host), c.shown) << c.stored;
  // A root that does not exist stays.
  host.existingFolders.clear();
  EXPECT_EQ(ExistingFolder("/x/y", host), "/");

  host.existingFolders = {"/", "/home"};
  host.folders[TDocDialog::Open] = "/home/gone/";
  commands.Open();
  EXPECT_EQ(host.folderAtExecute[TDocDialog::Open], "/home");
}

// The save question before New, with each answer.
TEST_F(DocumentCommandsTest, NewAsksOnlyForAModifiedNoteAndStopsWhenTheSaveStops) {
  struct Case {
    const char* what;
    bool modified;
    const char* name;  // "" untitled
    std::vector<TSaveAnswer> answers;
    std::vector<std::optional<std::string>> dialog;
    bool writeFails;
    bool reset;  // the note became a new one
  };
  const Case cases[] = {
      {"not modified: no question", false, "/n/plain.kqd", {}, {}, false, true},
      {"No: given up", true, "/n/plain.kqd", {TSaveAnswer::No}, {}, false, true},
      {"Cancel: stops", true, "/n/plain.kqd", {TSaveAnswer::Cancel}, {}, false, false},
      {"Yes on a named note: saved, then new", true, "/n/plain.kqd", {TSaveAnswer::Yes}, {}, false, true},
      {"Yes, write fails: stops", true, "/n/plain.kqd", {TSaveAnswer::Yes}, {}, true, false},
      {"Yes untitled, save as cancelled: stops", true, "", {TSaveAnswer::Yes}, {std::nullopt}, false, false},
      {"Yes untitled, save as: saved, then new", true, "", {TSaveAnswer::Yes}, {"/n/new.kqd"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host = TFakeHost();
    SetUp();
    Edited(c.name);
    host.modified = c.modified;
    host.saveAnswers.assign(c.answers.begin(), c.answers.end());
    host.dialogAnswers.assign(c.dialog.begin(), c.dialog.end());
    if (c.writeFails) host.unwritable.insert(c.name);
    INIDoc.CalClm = 7;
    const TINIDoc before = INIDoc;
    commands.New();
    EXPECT_EQ(host.questions.size(), c.modified ? 1u : 0u);
    if (c.modified) {
      EXPECT_EQ(host.questions[0],
                "保存確認: " + U8(DisplayNameOf(c.name)) + "\r\n は更新されています。保存しますか？");
    }
    if (c.reset) {
      EXPECT_EQ(host.text, "");
      EXPECT_FALSE(host.modified);
      EXPECT_EQ(fileName, "");
      EXPECT_EQ(U8(dispName), "(無題)");
      EXPECT_EQ(INIDoc.CalClm, 2);  // the new-note settings of the options
      EXPECT_EQ(host.log.back(), "status");
    } else {
      ExpectUnchanged(c.name, "x=3\r\n", before);
    }
    EXPECT_EQ(host.errors.size(), c.writeFails ? 1u : 0u);
    if (c.writeFails) {
      EXPECT_EQ(host.errors[0].second, "書き込みエラー");
    }
    EXPECT_EQ(host.hourglass, 0);
  }
}

TEST_F(DocumentCommandsTest, OpenAnsweredNoThenCancelledGivesUpNothing) {
  Edited("");
  host.saveAnswers = {TSaveAnswer::No};
  host.dialogAnswers = {std::nullopt};
  const TINIDoc before = INIDoc;
  commands.Open();
  ASSERT_EQ(host.dialogTitles, std::vector<std::string>{"開く"});
  ExpectUnchanged("", "x=3\r\n", before);
}

TEST_F(DocumentCommandsTest, OpenMakesTheFileTheNoteWithItsSettings) {
  host.existingFolders = {"/n"};
  host.dialogAnswers = {"/n/plain.kqd"};
  commands.Open();
  EXPECT_EQ(fileName, "/n/plain.kqd");
  EXPECT_EQ(dispName, "/n/plain.kqd");
  EXPECT_EQ(host.text, "a=1\r\n");
  EXPECT_EQ(INIDoc.CalClm, 5);
  EXPECT_FALSE(host.modified);
  EXPECT_EQ(host.selStart, 0);
  EXPECT_EQ(host.folders[TDocDialog::Open], "/n/");
  EXPECT_EQ(host.hourglassMax, 1);
  EXPECT_EQ(host.hourglass, 0);
  // Reset to a new note first, then the file's text, name and settings.
  const std::vector<std::string> steps = {"text", "title", "apply", "text", "title", "apply", "status"};
  EXPECT_EQ(host.log, steps);
}

TEST_F(DocumentCommandsTest, FailedReadsAndRefusedPasswordsLeaveTheNoteAsItWas) {
  struct Case {
    const char* what;
    const char* path;
    bool password;  // the answer of the password prompt
    size_t errors;
  };
  const Case cases[] = {
      {"unreadable", "/n/bad.kqd", false, 1},
      {"missing: nothing shown", "/n/missing.kqd", false, 0},
      {"password cancelled", "/n/locked.kqd", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host = TFakeHost();
    SetUp();
    host.unreadable = {"/n/bad.kqd"};
    host.dataFiles["/n/bad.kqd"] = {};
    Edited("/n/plain.kqd");
    host.saveAnswers = {TSaveAnswer::No};
    host.dialogAnswers = {c.path};
    host.passwordAnswers = {c.password};
    const TINIDoc before = INIDoc;
    commands.Open();
    ExpectUnchanged("/n/plain.kqd", "x=3\r\n", before);
    ASSERT_EQ(host.errors.size(), c.errors);
    if (c.errors) {
      EXPECT_EQ(host.errors[0], std::make_pair("cannot read " + std::string(c.path), std::string("読み込みエラー")));
    }
    EXPECT_EQ(host.folders[TDocDialog::Open], "/n/");  // the chosen file's folder in every case
  }
}

TEST_F(DocumentCommandsTest, AProtectedNoteOpensAfterItsPassword) {
  host.dialogAnswers = {"/n/locked.kqd"};
  host.passwordAnswers = {true};
  commands.Open();
  EXPECT_EQ(host.passwordsAsked, std::vector<std::string>{"Secret"});
  EXPECT_EQ(host.text, "b=2\r\n");
  EXPECT_EQ(INIDoc.SecPass, "Secret");
}

TEST_F(DocumentCommandsTest, SaveOfAnUntitledNoteAsksForANameAndSaveAsRenames) {
  Edited("");
  host.dialogAnswers = {"/n/first.kqd"};
  EXPECT_TRUE(commands.Save());
  EXPECT_EQ(host.dialogTitles, std::vector<std::string>{"名前を付けて保存"});
  EXPECT_EQ(fileName, "/n/first.kqd");
  EXPECT_FALSE(host.modified);
  EXPECT_EQ(host.dataFiles["/n/first.kqd"].Text, "x=3\r\n");
  EXPECT_TRUE(host.hourglassDuringWrite);

  // A named note is saved under its name without a dialog.
  host.text = "y=4\r\n";
  host.modified = true;
  EXPECT_TRUE(commands.Save());
  EXPECT_EQ(host.dialogTitles.size(), 1u);
  EXPECT_EQ(host.dataFiles["/n/first.kqd"].Text, "y=4\r\n");

  host.dialogAnswers = {"/m/second.kqd"};
  EXPECT_TRUE(commands.SaveAs());
  EXPECT_EQ(dispName, "/m/second.kqd");
  EXPECT_EQ(host.folders[TDocDialog::Save], "/m/");
  EXPECT_FALSE(host.modified);
}

// Another file put under the note's name after it was opened (a link planted
// in a shared folder, say) is written over only when the user says so; the
// file the note came from, a file it was saved to, and a name that leads
// nowhere now are saved without a question.
TEST_F(DocumentCommandsTest, ASaveAsksBeforeWritingOverAnotherFilePutInThePlaceOfTheNote) {
  const std::string question =
      "保存確認: /n/plain.kqd\r\n は開いたときとは別のファイルに置き換えられています。上書きしますか？";
  host.identities["/n/plain.kqd"] = {true, 1, 10};
  commands.OpenCommandLine(Given("/n/plain.kqd"));
  host.text = "x=3\r\n";
  host.modified = true;

  host.identities["/n/plain.kqd"] = {true, 1, 11};  // replaced meanwhile
  host.yesNoAnswers = {false};
  EXPECT_FALSE(commands.Save());
  EXPECT_EQ(host.yesNoQuestions, std::vector<std::string>{question});
  EXPECT_EQ(host.dataFiles["/n/plain.kqd"].Text, "a=1\r\n") << "nothing written on No";
  EXPECT_TRUE(host.modified);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(host.hourglass, 0);

  // The close question's save asks the same.
  host.saveAnswers = {TSaveAnswer::Yes};
  host.yesNoAnswers = {false};
  EXPECT_FALSE(commands.CloseQuery());
  EXPECT_EQ(host.yesNoQuestions.size(), 2u);

  host.yesNoAnswers = {true};
  EXPECT_TRUE(commands.Save());
  EXPECT_EQ(host.dataFiles["/n/plain.kqd"].Text, "x=3\r\n");
  EXPECT_EQ(host.yesNoQuestions.size(), 3u);

  // Saved (a new file renamed over it): that file is now the note's.
  host.modified = true;
  EXPECT_TRUE(commands.Save());
  EXPECT_EQ(host.yesNoQuestions.size(), 3u);

  // A name that leads to no file any more is written without a question.
  host.identities.erase("/n/plain.kqd");
  host.modified = true;
  EXPECT_TRUE(commands.Save());
  EXPECT_EQ(host.yesNoQuestions.size(), 3u);

  // After save as, the new file is the one compared with.
  host.dialogAnswers = {"/m/other.kqd"};
  EXPECT_TRUE(commands.SaveAs());
  host.identities["/m/other.kqd"] = {true, 2, 5};
  host.modified = true;
  host.yesNoAnswers = {false};
  EXPECT_FALSE(commands.Save());
  EXPECT_EQ(host.yesNoQuestions.size(), 4u);

  // A new note has no file to compare with.
  host.modified = false;
  commands.New();
  Edited("/m/other.kqd");
  EXPECT_TRUE(commands.Save());
  EXPECT_EQ(host.yesNoQuestions.size(), 4u);
}

// The note's file changed by someone else since it was read (grown by its
// owner, touched), with the same device and inode: 上書き保存 asks whether to
// write over the changed file, and No writes nothing; another file in its
// place gets the question of a replaced file. Save as to a new name is not
// asked.
TEST_F(DocumentCommandsTest, ASaveAsksBeforeWritingOverTheNotesFileChangedByAnother) {
  const std::string changed = "保存確認: /n/plain.kqd\r\n は開いたときから変更されています。上書きしますか？";
  const std::string replaced =
      "保存確認: /n/plain.kqd\r\n は開いたときとは別のファイルに置き換えられています。上書きしますか？";
  const TFileIdentity read{true, 1, 10, 100, 1'700'000'000, 500};
  struct Case {
    const char* change;
    std::function<void(TFileIdentity&)> apply;
    std::string question;  // none when empty
  };
  const Case cases[] = {
      {"unchanged", [](TFileIdentity&) {}, ""},
      {"grown", [](TFileIdentity& f) { f.Size = off_t(2) << 30; }, changed},
      {"shrunk to nothing", [](TFileIdentity& f) { f.Size = 0; }, changed},
      {"modified a second later", [](TFileIdentity& f) { ++f.ModifiedSeconds; }, changed},
      {"modified in the same second", [](TFileIdentity& f) { ++f.ModifiedNanoseconds; }, changed},
      {"another inode", [](TFileIdentity& f) { ++f.Inode; }, replaced},
      {"another device", [](TFileIdentity& f) { ++f.Device; }, replaced},
  };
  for (const Case& c : cases) {
    const bool asks = !c.question.empty();
    const std::string& question = c.question;
    SCOPED_TRACE(c.change);
    host.yesNoQuestions.clear();
    host.dataFiles["/n/plain.kqd"].Text = "a=1\r\n";
    host.identities["/n/plain.kqd"] = read;
    commands.OpenCommandLine(Given("/n/plain.kqd"));
    host.text = "x=3\r\n";
    host.modified = true;
    c.apply(host.identities["/n/plain.kqd"]);

    host.yesNoAnswers = {false};
    EXPECT_EQ(commands.Save(), !asks);
    EXPECT_EQ(host.yesNoQuestions, asks ? std::vector<std::string>{question} : std::vector<std::string>{});
    EXPECT_EQ(host.dataFiles["/n/plain.kqd"].Text, asks ? "a=1\r\n" : "x=3\r\n");
    EXPECT_EQ(host.modified, asks);
    if (!asks) continue;

    // Save as to a new name writes there without the question.
    host.dialogAnswers = {"/m/" + std::string(c.change) + ".kqd"};
    EXPECT_TRUE(commands.SaveAs());
    EXPECT_EQ(host.yesNoQuestions.size(), 1u);
    EXPECT_EQ(host.dataFiles["/m/" + std::string(c.change) + ".kqd"].Text, "x=3\r\n");
    EXPECT_EQ(host.dataFiles["/n/plain.kqd"].Text, "a=1\r\n");
  }
}

// The user's own saves change the file's size and time: each one is the state
// the next save compares with, so none of them asks; a change by someone else
// after one of them still does, saying it is since the last save, and Yes
// writes it.
TEST_F(DocumentCommandsTest, TheNotesOwnSavesDoNotMakeTheNextSaveAsk) {
  host.inPlace = {"/n/plain.kqd"};
  host.identities["/n/plain.kqd"] = {true, 1, 10, 5, 1'700'000'000, 0};
  commands.OpenCommandLine(Given("/n/plain.kqd"));
  for (const char* text : {"x=3\r\n", "x=30000\r\n", "x\r\n"}) {
    host.text = text;
    host.modified = true;
    EXPECT_TRUE(commands.Save()) << text;
    EXPECT_EQ(host.dataFiles["/n/plain.kqd"].Text, text);
  }
  EXPECT_EQ(host.identities["/n/plain.kqd"].Inode, 10u) << "written in place";
  EXPECT_TRUE(host.yesNoQuestions.empty());

  host.identities["/n/plain.kqd"].Size = off_t(2) << 30;
  host.text = "y=1\r\n";
  host.modified = true;
  host.yesNoAnswers = {true};
  EXPECT_TRUE(commands.Save());
  EXPECT_EQ(
      host.yesNoQuestions,
      std::vector<std::string>{"保存確認: /n/plain.kqd\r\n は前回保存したときから変更されています。上書きしますか？"});
  EXPECT_EQ(host.dataFiles["/n/plain.kqd"].Text, "y=1\r\n");
  host.modified = true;
  EXPECT_TRUE(commands.Save());
  EXPECT_EQ(host.yesNoQuestions.size(), 1u);

  // Another file in its place after a save.
  host.identities["/n/plain.kqd"].Inode = 11;
  host.modified = true;
  host.yesNoAnswers = {false};
  EXPECT_FALSE(commands.Save());
  EXPECT_EQ(host.yesNoQuestions.back(),
            "保存確認: /n/plain.kqd\r\n は前回保存したときとは別のファイルに置き換えられています。上書きしますか？");
  // Opened again, the comparison is with the opening once more.
  commands.OpenDataFile("/n/plain.kqd");
  host.identities["/n/plain.kqd"].ModifiedSeconds += 1;
  host.modified = true;
  EXPECT_FALSE(commands.Save());
  EXPECT_EQ(host.yesNoQuestions.back(),
            "保存確認: /n/plain.kqd\r\n は開いたときから変更されています。上書きしますか？");
}

TEST_F(DocumentCommandsTest, AFailedSaveKeepsNameTitleTextAndModifiedFlag) {
  Edited("/n/plain.kqd");
  host.unwritable = {"/ro/other.kqd"};
  host.dialogAnswers = {"/ro/other.kqd"};
  const TINIDoc before = INIDoc;
  EXPECT_FALSE(commands.SaveAs());
  ExpectUnchanged("/n/plain.kqd", "x=3\r\n", before);
  EXPECT_EQ(host.errors,
            (std::vector<std::pair<std::string, std::string>>{{"cannot write /ro/other.kqd", "書き込みエラー"}}));
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "title"), 0);
  EXPECT_EQ(host.folders[TDocDialog::Save], "/ro/");  // the dialog still remembers where it was

  // Save and exit with a failing write: the window stays.
  host.unwritable.insert("/n/plain.kqd");
  EXPECT_FALSE(commands.SaveEnd());
  // The close query answered Yes with a failing write, or Cancel: it stays too.
  host.saveAnswers = {TSaveAnswer::Yes, TSaveAnswer::Cancel, TSaveAnswer::No};
  EXPECT_FALSE(commands.CloseQuery());
  EXPECT_FALSE(commands.CloseQuery());
  EXPECT_TRUE(commands.CloseQuery());
  ExpectUnchanged("/n/plain.kqd", "x=3\r\n", before);
}

TEST_F(DocumentCommandsTest, InsertReplacesTheSelectionAndKeepsTheNotesNameAndSettings) {
  Edited("/n/plain.kqd", "1234567");
  host.modified = false;
  host.selStart = 2;
  host.selLength = 3;
  host.dialogAnswers = {"/n/locked.kqd"};
  host.passwordAnswers = {true};
  const TINIDoc before = INIDoc;
  commands.CursorRead();
  EXPECT_EQ(host.passwordsAsked.size(), 1u);
  EXPECT_EQ(host.text, "12b=2\r\n67");
  EXPECT_EQ(host.selStart, 2);  // the caret at the start of the inserted text
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(fileName, "/n/plain.kqd");
  EXPECT_EQ(INIDoc, before);
  EXPECT_EQ(host.questions.size(), 0u);
  EXPECT_EQ(host.log, (std::vector<std::string>{"calc", "status"}));

  // A refused password inserts nothing.
  host.dialogAnswers = {"/n/locked.kqd"};
  host.passwordAnswers = {false};
  commands.CursorRead();
  EXPECT_EQ(host.text, "12b=2\r\n67");
}

TEST_F(DocumentCommandsTest, DropsTakeExactlyOneLocalFileThatExists) {
  struct Case {
    const char* what;
    std::vector<TDroppedFile> files;
    bool opened;
    size_t errors;
  };
  const Case cases[] = {
      {"two files", {{true, "/n/plain.kqd"}, {true, "/n/locked.kqd"}}, false, 1},
      {"one remote", {{false, "/n/plain.kqd"}}, false, 0},
      {"one missing", {{true, "/n/missing.kqd"}}, false, 0},
      {"no code page 932 name", {{true, ""}}, false, 0},
      {"no code page 932 name, a file there", {{true, "", "\\u00E9.kqd"}}, false, 1},
      {"nothing", {}, false, 0},
      {"one data file", {{true, "/n/plain.kqd"}}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host = TFakeHost();
    SetUp();
    Edited("");
    host.saveAnswers = {TSaveAnswer::No};
    commands.DropFiles(c.files);
    EXPECT_EQ(fileName, c.opened ? "/n/plain.kqd" : "");
    EXPECT_EQ(host.questions.size(), c.opened ? 1u : 0u);
    ASSERT_EQ(host.errors.size(), c.errors);
    if (c.errors && c.files.size() > 1) {
      EXPECT_EQ(host.errors[0],
                std::make_pair(std::string("ドロップできるファイルは１つです。"), std::string("ドロップエラー")));
    } else if (c.errors) {
      EXPECT_EQ(host.errors[0].first,
                "ファイル読み込み中にエラーが発生しました。\r\nファイル名 \\u00E9.kqd "
                "にはこのプログラムで扱えない文字が含まれています。");
    }
  }
}

TEST_F(DocumentCommandsTest, HandedOverPathsAskFirstAndOpen) {
  Edited("");
  commands.HandOver(Given("/n/missing.kqd"));  // names no file: nothing is asked
  commands.HandOver(Given(""));
  EXPECT_TRUE(host.questions.empty());
  host.saveAnswers = {TSaveAnswer::Cancel};
  commands.HandOver(Given("/n/plain.kqd"));
  EXPECT_EQ(fileName, "");
  host.saveAnswers = {TSaveAnswer::No};
  commands.HandOver(Given("/n/plain.kqd"));
  EXPECT_EQ(fileName, "/n/plain.kqd");
  EXPECT_EQ(host.hourglass, 0);
}

// A path the system gave under a name code page 932 cannot hold: when a file
// is there, the read error naming it, without the save question; when none
// is, or a folder, nothing.
TEST_F(DocumentCommandsTest, GivenPathsWithoutACodePage932Name) {
  const std::string dir = MakeTestDir("given");
  const std::string odd = dir + "/\xC3\xA9\xF0\x9F\x98\x80";
  WriteWholeFile(odd + ".kqd", "x");
  ASSERT_EQ(mkdir((odd + "-dir").c_str(), 0700), 0);
  EXPECT_EQ(GivenPathOf(odd + ".kqd").Kind, TGivenPath::TKind::Unnamable);
  for (const std::string& nothing : {odd + "-missing.kqd", odd + "-dir", std::string()})
    EXPECT_EQ(GivenPathOf(nothing).Kind, TGivenPath::TKind::Nothing) << nothing;
  const TGivenPath plain = GivenPathOf(dir + "/\xE8\xA8\x88.kqd");  // 計: named, whether or not it exists
  EXPECT_EQ(plain.Kind, TGivenPath::TKind::Path);
  EXPECT_EQ(plain.Path, dir + "/\x8C\x76.kqd");

  Edited("");
  commands.HandOver(GivenPathOf(odd + ".kqd"));
  commands.OpenCommandLine(GivenPathOf(odd + ".kqd"));
  commands.HandOver(GivenPathOf(odd + "-missing.kqd"));
  commands.OpenCommandLine(GivenPathOf(odd + "-dir"));
  EXPECT_TRUE(host.questions.empty());
  const auto readError =
      std::make_pair("ファイル読み込み中にエラーが発生しました。\r\nファイル名 " + dir +
                         "/\\u00E9\\U0001F600.kqd にはこのプログラムで扱えない文字が含まれています。",
                     std::string("読み込みエラー"));
  EXPECT_EQ(host.errors, (std::vector<std::pair<std::string, std::string>>{readError, readError}));
  EXPECT_EQ(host.text, "x=3\r\n");
}

// A request that arrives while another file command waits in its prompt is
// not taken: it would open another note under the first one's save.
TEST_F(DocumentCommandsTest, NoFileCommandStartsWhileAnotherRuns) {
  Edited("/n/plain.kqd");
  host.dataFiles["/n/other.kqd"] = {TINIDoc(), "z=9\r\n"};
  int refused = 0;
  host.onAskSave = [&] {
    EXPECT_TRUE(TDocumentCommands::Running());
    commands.HandOver(Given("/n/other.kqd"));
    commands.DropFiles({{true, "/n/other.kqd"}});
    commands.New();
    if (!commands.Save() && !commands.CloseQuery()) ++refused;
  };
  host.saveAnswers = {TSaveAnswer::Yes};
  host.dialogAnswers = {"/n/locked.kqd"};
  host.passwordAnswers = {true};
  commands.Open();
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.dataFiles["/n/plain.kqd"].Text, "x=3\r\n");  // saved under its own name
  EXPECT_EQ(fileName, "/n/locked.kqd");
  EXPECT_FALSE(TDocumentCommands::Running());
  // Once it has ended, the next one runs.
  host.saveAnswers = {TSaveAnswer::No};
  host.modified = true;
  commands.HandOver(Given("/n/other.kqd"));
  EXPECT_EQ(fileName, "/n/other.kqd");
}

TEST_F(DocumentCommandsTest, LibraryFilesInsertAtTheCaret) {
  host.libraryFiles["/lib/a.kql"] = "round(,)";
  host.unreadable = {"/lib/bad.kql"};
  host.text = "xy";
  host.selStart = 1;
  commands.InsertLibrary("/lib/missing.kql");
  commands.InsertLibrary("/lib/bad.kql");
  EXPECT_EQ(host.errors,
            (std::vector<std::pair<std::string, std::string>>{{"cannot read /lib/bad.kql", "読み込みエラー"}}));
  EXPECT_EQ(host.text, "xy");
  commands.InsertLibrary("/lib/a.kql");
  EXPECT_EQ(host.text, "xround(,)y");
  EXPECT_EQ(host.selStart, 1);
  EXPECT_EQ(host.hourglass, 0);
}

TEST_F(DocumentCommandsTest, MakingALibraryStartsInTheLibraryFolderAndRebuildsTheMenu) {
  Edited("/n/plain.kqd", "s=1\r\n");
  host.existingFolders = {"/", "/lib"};
  host.dialogAnswers = {"/lib/sub/new.kql"};
  commands.MakeLibrary("/lib");
  EXPECT_EQ(host.dialogTitles, std::vector<std::string>{"算式ライブラリの作成"});
  EXPECT_EQ(host.folderAtExecute[TDocDialog::Library], "/lib");
  EXPECT_EQ(host.libraryFiles["/lib/sub/new.kql"], "s=1\r\n");
  EXPECT_EQ(host.writtenVersion, "1.0.4.0");
  EXPECT_EQ(host.log, std::vector<std::string>{"library"});
  EXPECT_EQ(host.folders[TDocDialog::Library], "/lib/sub/");
  EXPECT_TRUE(host.modified);  // the note itself is untouched
  EXPECT_EQ(fileName, "/n/plain.kqd");

  // A failed write: the message, no rebuild, the folder kept.
  host.log.clear();
  host.unwritable = {"/ro/x.kql"};
  host.dialogAnswers = {"/ro/x.kql"};
  host.existingFolders.insert("/lib/sub");
  commands.MakeLibrary("/lib");
  EXPECT_EQ(host.folderAtExecute[TDocDialog::Library], "/lib/sub/");
  EXPECT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0].second, "書き込みエラー");
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(host.folders[TDocDialog::Library], "/lib/sub/");
  EXPECT_EQ(host.hourglass, 0);
}

}  // namespace
}  // namespace editor
