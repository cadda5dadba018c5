// The options store: round trips, names, damaged and overlong lines, bounded reading, the private folder, and saves.
#include "platform/OptionsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>

#include "platform/ErrorReason.h"
#include "tests/support/ConfigHomeTest.h"
#include "tests/support/TestSupport.h"

namespace {

using plat::OptionsStore;
constexpr const char* kKey = kOptionsKey;

// Each test gets a config folder of its own.
using OptionsStoreTest = ConfigHomeTest;

OptionsStore OpenOrFail(bool create = true) {
  OptionsStore s;
  std::string error;
  EXPECT_TRUE(s.Open(kKey, create, error)) << error;
  return s;
}

void SaveOrFail(OptionsStore& s) {
  std::string error;
  EXPECT_TRUE(s.Save(error)) << error;
}

TEST_F(OptionsStoreTest, AnyTextAndNumberRoundTripThroughTheFile) {
  const std::string texts[] = {
      "",
      "plain",
      SJ("ソ表\\") + "\\n",  // trail bytes 0x5C next to a real backslash and its escape form
      "line1\nline2\r\n\tend",
      std::string("nul\0inside", 10),
      "\x01\x1F\x7F\x80\xFF",
      "#not a comment",
      "T\tlooks\tlike a line",
  };
  const int32_t numbers[] = {0, 1, -1, INT32_MIN, INT32_MAX};
  {
    OptionsStore s = OpenOrFail();
    for (size_t i = 0; i < std::size(texts); ++i) s.SetText("t" + std::to_string(i), texts[i]);
    for (size_t i = 0; i < std::size(numbers); ++i) s.SetNumber("n" + std::to_string(i), numbers[i]);
    s.SetText(SJ("名前\t=\n"), "awkward name");
    SaveOrFail(s);
  }
  OptionsStore s = OpenOrFail(false);
  for (size_t i = 0; i < std::size(texts); ++i) {
    std::string got;
    ASSERT_TRUE(s.GetText("t" + std::to_string(i), got)) << i;
    EXPECT_EQ(got, texts[i]) << i;
  }
  for (size_t i = 0; i < std::size(numbers); ++i) {
    int32_t got = 7;
    ASSERT_TRUE(s.GetNumber("n" + std::to_string(i), got)) << i;
    EXPECT_EQ(got, numbers[i]);
  }
  std::string got;
  EXPECT_TRUE(s.GetText(SJ("名前\t=\n"), got));
  EXPECT_EQ(got, "awkward name");
}

TEST_F(OptionsStoreTest, NamesIgnoreAsciiCaseButNotTrailBytes) {
  OptionsStore s = OpenOrFail();
  s.SetText("CONF_Wheel", "3");
  EXPECT_TRUE(s.Exists("conf_wheel"));
  s.SetText("Conf_WHEEL", "6");  // replaces, keeping the first spelling
  std::string got;
  ASSERT_TRUE(s.GetText("CONF_WHEEL", got));
  EXPECT_EQ(got, "6");

  // "ア" is 0x83 0x41 and "ヂ" 0x83 0x61: the trail bytes look like A and a.
  s.SetText(SJ("ア"), "a");
  EXPECT_FALSE(s.Exists(SJ("ヂ")));
}

TEST_F(OptionsStoreTest, ReadingTheOtherKindFailsLikeAMissingValue) {
  OptionsStore s = OpenOrFail();
  s.SetText("text", "1");
  s.SetNumber("number", 1);
  int32_t n = 42;
  std::string t = "unchanged";
  EXPECT_FALSE(s.GetNumber("text", n));
  EXPECT_FALSE(s.GetText("number", t));
  EXPECT_FALSE(s.GetText("missing", t));
  EXPECT_EQ(n, 42);
  EXPECT_EQ(t, "unchanged");
  // Writing the other kind replaces the value.
  s.SetNumber("text", 5);
  EXPECT_TRUE(s.GetNumber("text", n));
  EXPECT_EQ(n, 5);
}

TEST_F(OptionsStoreTest, ValuesKeepTheOrderOfFirstWriting) {
  {
    OptionsStore s = OpenOrFail();
    s.SetText("b", "1");
    s.SetText("a", "2");
    s.SetNumber("c", 3);
    s.SetText("B", "4");  // an update stays in its place
    SaveOrFail(s);
  }
  EXPECT_EQ(ReadWholeFile(KeyFile()), "# Tabulo options\nT\tb\t4\nT\ta\t2\nN\tc\t3\n");
}

TEST_F(OptionsStoreTest, ValuesTheProgramDoesNotTouchSurviveASave) {
  MakeFolder();
  WriteWholeFile(KeyFile(), "T\tForeign\tkept\nN\tOld\t9\nT\tMine\tbefore\n");
  OptionsStore s = OpenOrFail(false);
  s.SetText("mine", "after");
  s.SetText("New", "x");
  SaveOrFail(s);
  EXPECT_EQ(ReadWholeFile(KeyFile()), "# Tabulo options\nT\tForeign\tkept\nN\tOld\t9\nT\tMine\tafter\nT\tNew\tx\n");
}

TEST_F(OptionsStoreTest, DamagedLinesReadAsMissingValues) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"unknown kind", "X\tbad\t1\n"},
      {"no tab after the kind", "Tbad\t1\n"},
      {"no value part", "T\tbad\n"},
      {"unknown escape", "T\tbad\ta\\qb\n"},
      {"escape cut short", "T\tbad\tab\\\n"},
      {"hex escape cut short", "T\tbad\tab\\x4\n"},
      {"hex escape not hex", "T\tbad\t\\xG1\n"},
      {"raw control byte", "T\tbad\ta\rb\n"},
      {"number with letters", "N\tbad\t12a\n"},
      {"number beyond 32 bits", "N\tbad\t2147483648\n"},
      {"number with plus", "N\tbad\t+1\n"},
      {"empty number", "N\tbad\t\n"},
      {"last line without newline", "T\tbad\tcut sho"},
  };
  for (const auto& c : cases) {
    auto values = OptionsStore::Parse("T\tgood\tyes\n" + c.content);
    ASSERT_EQ(values.size(), 1u) << c.what;
    EXPECT_EQ(values[0].name, "good") << c.what;
  }
}

TEST_F(OptionsStoreTest, AnyFileContentParsesWithoutHarmAndFormatsBackToTheSameValues) {
  std::mt19937 rng(12345);
  const std::string alphabet = std::string("TN\t\n\\x0123456789aF-#", 20) + std::string("\0\x81\xFF", 3);
  for (int round = 0; round < 2000; ++round) {
    std::string content;
    int len = static_cast<int>(rng() % 60);
    for (int i = 0; i < len; ++i) content += alphabet[rng() % alphabet.size()];
    auto values = OptionsStore::Parse(content);
    auto again = OptionsStore::Parse(OptionsStore::Format(values));
    ASSERT_EQ(again.size(), values.size()) << round;
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(again[i].name, values[i].name);
      EXPECT_EQ(again[i].kind, values[i].kind);
      EXPECT_EQ(again[i].text, values[i].text);
      EXPECT_EQ(again[i].number, values[i].number);
    }
  }
}

TEST_F(OptionsStoreTest, AKeyThatIsNoRegularFileCannotBeOpened) {
  MakeFolder();
  std::filesystem::create_directory(KeyFile());  // a folder in the key's place
  OptionsStore s;
  std::string error;
  EXPECT_FALSE(s.Open(kKey, true, error));
  EXPECT_FALSE(error.empty());

  std::filesystem::remove(KeyFile());
  ASSERT_EQ(mkfifo(KeyFile().c_str(), 0600), 0);  // must not hang
  EXPECT_FALSE(s.Open(kKey, true, error));
}

// A key file that is a link to a device or a pipe fails as a read; the box
// that tells of it is captioned by what failed.
TEST_F(OptionsStoreTest, AFailedReadIsCaptionedAsOne) {
  MakeFolder();
  const std::string fifo = home_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& target : {std::string("/dev/zero"), fifo}) {
    std::filesystem::remove(KeyFile());
    std::filesystem::create_symlink(target, KeyFile());
    OptionsStore s;
    std::string error;
    EXPECT_FALSE(s.Open(kKey, true, error)) << target;
    EXPECT_EQ(
        U8(error),
        KeyFile() +
            "\r\nファイル読み込み中にエラーが発生しました。\r\n通常のファイルではありません（パイプや装置など）。");
    EXPECT_EQ(U8(OptionsStore::FailureCaption(error)), "読み込みエラー") << target;
  }
  EXPECT_EQ(U8(OptionsStore::FailureCaption(SJ("/x/Options\r\nファイル書き込み中にエラーが発生しました。"))),
            "書き込みエラー");
}

// The write failure's message with the reason on the line under it.
std::string WriteFailureWith(const std::string& file, const std::string& reason) {
  return file + "\r\nファイル書き込み中にエラーが発生しました。\r\n" + U8(reason);
}

// The options folder is used only when it is the user's own and nobody else
// may write it: a link to a folder others may write (whose planted values
// would be read and where the options would be written), a folder others may
// write, or another user's folder is refused, for reading and for writing,
// and the message says which.
TEST_F(OptionsStoreTest, AnOptionsFolderOthersMayWriteIsRefused) {
  const std::string planted = home_ + "/shared";
  std::filesystem::create_directories(planted);
  WriteWholeFile(planted + "/Options", "T\tplanted\tvalue\n");
  chmod(planted.c_str(), 0777);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
  }
  const struct {
    const char* what;
    std::function<void()> make;
    std::string reason;
    bool needsRoot;
  } cases[] = {
      {"a link to a shared folder", [&] { std::filesystem::create_directory_symlink(planted, Folder()); },
       geteuid() == 0 ? plat::OtherUsersFolderReason() : plat::OthersMayWriteReason(), false},
      {"a folder others may write",
       [&] {
         std::filesystem::create_directory(Folder());
         chmod(Folder().c_str(), 0777);
         WriteWholeFile(KeyFile(), "T\tplanted\tvalue\n");
       },
       plat::OthersMayWriteReason(), false},
      {"a folder the group may write",
       [&] {
         std::filesystem::create_directory(Folder());
         chmod(Folder().c_str(), 0770);
       },
       plat::OthersMayWriteReason(), false},
      {"another user's folder",
       [&] {
         std::filesystem::create_directory(Folder());
         chmod(Folder().c_str(), 0755);
         WriteWholeFile(KeyFile(), "T\tplanted\tvalue\n");
         ASSERT_EQ(chown(Folder().c_str(), 65534, 65534), 0);
       },
       plat::OtherUsersFolderReason(), true},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && geteuid() != 0) continue;
    std::filesystem::remove_all(Folder());
    c.make();
    OptionsStore s;
    std::string error;
    EXPECT_FALSE(s.Open(kKey, false, error)) << c.what;
    EXPECT_EQ(U8(error), WriteFailureWith(KeyFile(), c.reason)) << c.what;
    EXPECT_FALSE(s.Open(kKey, true, error)) << c.what;
    EXPECT_EQ(U8(error), WriteFailureWith(KeyFile(), c.reason)) << c.what;
    EXPECT_EQ(U8(OptionsStore::FailureCaption(error)), "書き込みエラー") << c.what;
    std::string text;
    EXPECT_FALSE(s.GetText("planted", text)) << c.what;
  }
  EXPECT_EQ(ReadWholeFile(planted + "/Options"), "T\tplanted\tvalue\n");
  std::filesystem::remove_all(Folder());

  // Once the key is open, a folder put in its place is not written to.
  OptionsStore s = OpenOrFail();
  s.SetText("a", "1");
  std::filesystem::rename(Folder(), home_ + "/moved");
  std::filesystem::create_directory_symlink(planted, Folder());
  std::string error;
  EXPECT_FALSE(s.Save(error));
  EXPECT_EQ(U8(OptionsStore::FailureCaption(error)), "書き込みエラー");
  EXPECT_EQ(ReadWholeFile(planted + "/Options"), "T\tplanted\tvalue\n");
}

// A folder made with the common umask, or one only the group and others may
// read, is the user's: the options are read and saved there without a word,
// in a file only the user may read.
TEST_F(OptionsStoreTest, AFolderOthersCannotWriteIsTheUsers) {
  for (const mode_t mode : {0755, 0750, 0711}) {
    std::filesystem::remove_all(Folder());
    ASSERT_EQ(mkdir(Folder().c_str(), mode), 0);
    ASSERT_EQ(chmod(Folder().c_str(), mode), 0);
    WriteWholeFile(KeyFile(), "T\tkept\tyes\n");
    OptionsStore s = OpenOrFail();
    std::string text;
    EXPECT_TRUE(s.GetText("kept", text)) << std::oct << mode;
    s.SetNumber("CONF_Wheel", 6);
    SaveOrFail(s);
    EXPECT_EQ(ReadWholeFile(KeyFile()), "# Tabulo options\nT\tkept\tyes\nN\tCONF_Wheel\t6\n");
    struct stat st {};
    ASSERT_EQ(stat(KeyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << std::oct << mode;
  }
}

// The user's own link in the key's place (a dotfiles folder): the file it
// leads to is read and replaced where it lives, mode 0600, and the link
// stays a link; nothing is left beside either.
TEST_F(OptionsStoreTest, TheUsersOwnLinkIsWrittenWhereItLeads) {
  const std::string dotfiles = home_ + "/dotfiles";
  const std::string target = dotfiles + "/tabulo/Options";
  const struct {
    const char* what;
    std::string linkText;
    std::string oldContent;  // empty: no file at the target yet
  } cases[] = {
      {"a relative link", "../dotfiles/tabulo/Options", "T\tkept\tyes\n"},
      {"an absolute link", target, "T\tkept\tyes\n"},
      {"a link to a link", home_ + "/second", "T\tkept\tyes\n"},
      {"a link to a file not made yet", target, ""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(Folder());
    std::filesystem::remove_all(dotfiles);
    std::filesystem::remove_all(home_ + "/second");
    MakeFolder();
    std::filesystem::create_directories(dotfiles + "/tabulo");
    if (!c.oldContent.empty()) {
      WriteWholeFile(target, c.oldContent);
      ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    }
    std::filesystem::create_symlink(target, home_ + "/second");
    std::filesystem::create_symlink(c.linkText, KeyFile());

    OptionsStore s = OpenOrFail();
    std::string text;
    EXPECT_EQ(s.GetText("kept", text), !c.oldContent.empty()) << c.what;
    s.SetNumber("CONF_Wheel", 6);
    SaveOrFail(s);
    EXPECT_TRUE(std::filesystem::is_symlink(KeyFile())) << c.what;
    EXPECT_EQ(std::filesystem::read_symlink(KeyFile()), c.linkText) << c.what;
    EXPECT_EQ(ReadWholeFile(target), "# Tabulo options\n" + c.oldContent + "N\tCONF_Wheel\t6\n") << c.what;
    struct stat st {};
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dotfiles + "/tabulo"), {}), 1) << c.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 1) << c.what;
  }
}

// A link another user made in the key's place is never read or written
// through, whether it was there at the open or came before the save, nor is
// one on the way the user's own link there leads; the message says why, and
// both the link and the file it names stay.
TEST_F(OptionsStoreTest, AnotherUsersLinkIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const std::string elsewhere = home_ + "/elsewhere";
  WriteWholeFile(elsewhere, "T\tmine\tuntouched\n");
  const auto foreignLink = [&] {
    std::filesystem::remove(KeyFile());
    std::filesystem::create_symlink(elsewhere, KeyFile());
    ASSERT_EQ(lchown(KeyFile().c_str(), 65534, 65534), 0);
  };
  OptionsStore s = OpenOrFail();
  s.SetText("a", "1");
  foreignLink();
  std::string error;
  EXPECT_FALSE(s.Save(error));
  EXPECT_EQ(U8(error), WriteFailureWith(KeyFile(), plat::ForeignLinkReason()));
  EXPECT_EQ(U8(OptionsStore::FailureCaption(error)), "書き込みエラー");

  OptionsStore again;
  EXPECT_FALSE(again.Open(kKey, true, error));
  EXPECT_EQ(U8(error), WriteFailureWith(KeyFile(), plat::ForeignLinkReason()));
  EXPECT_FALSE(again.Exists("mine"));
  EXPECT_TRUE(std::filesystem::is_symlink(KeyFile()));
  EXPECT_EQ(ReadWholeFile(elsewhere), "T\tmine\tuntouched\n");

  // The user's own link whose way leads through another user's link to a folder.
  std::filesystem::create_directories(home_ + "/real");
  std::filesystem::create_directory_symlink(home_ + "/real", home_ + "/via");
  ASSERT_EQ(lchown((home_ + "/via").c_str(), 65534, 65534), 0);
  std::filesystem::remove(KeyFile());
  std::filesystem::create_symlink(home_ + "/via/Options", KeyFile());
  EXPECT_FALSE(again.Open(kKey, true, error));
  EXPECT_EQ(U8(error), WriteFailureWith(KeyFile(), plat::ForeignLinkReason()));
  EXPECT_FALSE(std::filesystem::exists(home_ + "/real/Options"));
}

TEST_F(OptionsStoreTest, AnOverlongLineLosesOnlyItsOwnValue) {
  const size_t limit = OptionsStore::kMaxLineBytes;
  struct Case {
    const char* what;
    std::string line;  // without its newline
    bool kept;
  };
  const Case cases[] = {
      {"a text line at the limit", "T\tbig\t" + std::string(limit - 6, 'x'), true},
      {"a text line one byte over", "T\tbig\t" + std::string(limit - 5, 'x'), false},
      {"a five megabyte history", "T\tbig\t" + std::string(5 * 1024 * 1024, 'y'), false},
      {"an overlong comment", "#" + std::string(5 * 1024 * 1024, '#'), false},
  };
  MakeFolder();
  for (const auto& c : cases) {
    WriteWholeFile(KeyFile(), "T\tfirst\tx\nN\tbig\t1\n" + c.line + "\nT\tlast\ty\n");
    OptionsStore s = OpenOrFail(false);
    std::string text;
    EXPECT_TRUE(s.GetText("first", text) && text == "x") << c.what;
    EXPECT_TRUE(s.GetText("last", text) && text == "y") << c.what;
    // A line that cannot be kept leaves the earlier value of its name.
    int32_t n = 0;
    EXPECT_EQ(s.GetNumber("big", n), !c.kept) << c.what;
    EXPECT_EQ(OptionsStore::Parse(ReadWholeFile(KeyFile())).size(), 3u) << c.what;
  }
}

TEST_F(OptionsStoreTest, ALargeFileOfOrdinaryLinesIsReadWhole) {
  MakeFolder();
  std::string content;
  const std::string filler(1000, 'z');
  for (int i = 0; content.size() < 6 * 1024 * 1024; ++i) content += "T\tv" + std::to_string(i) + "\t" + filler + "\n";
  content += "T\tCONF_LibPath\t/last\n";
  WriteWholeFile(KeyFile(), content);
  OptionsStore s = OpenOrFail(false);
  std::string text;
  EXPECT_TRUE(s.GetText("v0", text));
  EXPECT_TRUE(s.GetText("conf_libpath", text) && text == "/last");
  // Saving keeps every value it read.
  s.SetText("Other", "1");
  SaveOrFail(s);
  EXPECT_EQ(OptionsStore::Parse(ReadWholeFile(KeyFile())).size(), OptionsStore::Parse(content).size() + 1);
}

TEST_F(OptionsStoreTest, AFileOfEndlessValuesKeepsABoundedSet) {
  MakeFolder();
  const std::string line(OptionsStore::kMaxLineBytes - 20, 'w');
  std::string content = "T\tfirst\tx\n";
  for (size_t kept = 0; kept <= 2 * OptionsStore::kMaxKeptBytes; kept += line.size())
    content += "T\tv" + std::to_string(kept) + "\t" + line + "\n";
  WriteWholeFile(KeyFile(), content);
  OptionsStore s = OpenOrFail(false);
  EXPECT_TRUE(s.Exists("first"));
  size_t bytes = 0;
  for (const auto& v : OptionsStore::Parse(content)) bytes += v.name.size() + v.text.size();
  EXPECT_LE(bytes, OptionsStore::kMaxKeptBytes);
}

TEST_F(OptionsStoreTest, CreatingAKeyMakesAPrivateFolderAndAnEmptyFile) {
  OptionsStore s;
  std::string error;
  EXPECT_FALSE(s.Open(kKey, false, error));
  EXPECT_FALSE(std::filesystem::exists(Folder()));

  ASSERT_TRUE(s.Open(kKey, true, error)) << error;
  struct stat st;
  ASSERT_EQ(stat(Folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(KeyFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_FALSE(s.Changed());
}

TEST_F(OptionsStoreTest, SaveReplacesTheFileWholeAndLeavesNoWorkingFile) {
  OptionsStore s = OpenOrFail();
  s.SetText("a", "1");
  SaveOrFail(s);
  struct stat before, after;
  ASSERT_EQ(stat(KeyFile().c_str(), &before), 0);
  ASSERT_EQ(chmod(KeyFile().c_str(), 0644), 0);

  s.SetText("a", "2");
  SaveOrFail(s);
  ASSERT_EQ(stat(KeyFile().c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
  EXPECT_EQ(after.st_mode & 0777, 0600u);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(Folder())) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "Options");
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(OptionsStoreTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  OptionsStore s = OpenOrFail();
  s.SetText("a", "old");
  SaveOrFail(s);
  const std::string old = ReadWholeFile(KeyFile());

  // A file where the folder was: nothing can be written there.
  std::filesystem::rename(Folder(), home_ + "/moved");
  WriteWholeFile(Folder(), "not a folder");
  s.SetText("a", "new");
  std::string error;
  EXPECT_FALSE(s.Save(error));
  EXPECT_EQ(U8(error), KeyFile() + "\r\nファイル書き込み中にエラーが発生しました。");
  EXPECT_TRUE(s.Changed());
  EXPECT_EQ(ReadWholeFile(home_ + "/moved/Options"), old);
}

// A save that the system refuses says why on the line under the message.
TEST_F(OptionsStoreTest, AFailedSaveGivesTheSystemsReason) {
  OptionsStore s = OpenOrFail();
  s.SetText("a", "old");
  SaveOrFail(s);
  std::filesystem::remove(KeyFile());
  std::filesystem::create_directories(KeyFile() + "/inside");  // a folder cannot be replaced by the file
  s.SetText("a", "new");
  std::string error;
  EXPECT_FALSE(s.Save(error));
  EXPECT_EQ(U8(error), KeyFile() + "\r\nファイル書き込み中にエラーが発生しました。\r\n同じ名前のフォルダがあります。");
  EXPECT_TRUE(std::filesystem::is_directory(KeyFile() + "/inside"));
}

TEST_F(OptionsStoreTest, NothingIsSetOrSavedWithoutAnOpenKey) {
  OptionsStore s;
  std::string error;
  EXPECT_FALSE(s.SetText("a", "1"));
  EXPECT_FALSE(s.SetNumber("a", 1));
  EXPECT_FALSE(s.Save(error));
  EXPECT_FALSE(s.Exists("a"));
}

TEST(OptionsStoreKeys, OnlyPlainKeysOfTheProgramMapToFiles) {
  struct Case {
    const char* path;
    const char* file;  // nullptr: refused
  };
  const Case cases[] = {
      {"Software\\Tabulo\\Options", "Options"},
      {"\\Software\\Tabulo\\Options", "Options"},
      {"SOFTWARE\\tabulo\\Options", "Options"},
      {"Software\\Tabulo\\My Key-2.v1", "My Key-2.v1"},
      {"Software\\Tabulo\\..", nullptr},
      {"Software\\Tabulo\\.hidden", nullptr},
      {"Software\\Tabulo\\a/b", nullptr},
      {"Software\\Tabulo\\/etc/passwd", nullptr},
      {"Software\\Tabulo\\", nullptr},
      {"Software\\Tabulo", nullptr},
      {"Software\\Other\\Options", nullptr},
      {"Software\\Tabulo\\Options\\Sub", nullptr},
      {"Software\\Tabulo\\..\\..\\x", nullptr},
      {"Software\\Tabulo\\\xE2\x80\xAE", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::string file = "unchanged";
    bool ok = OptionsStore::KeyFileName(c.path, file);
    EXPECT_EQ(ok, c.file != nullptr) << c.path;
    if (c.file) {
      EXPECT_EQ(file, c.file) << c.path;
    }
  }
}

TEST(OptionsStoreKeys, FolderFollowsTheConfigHomeOrTheHomeFolder) {
  std::string savedXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/someone", 1);
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* folder;
  };
  const Case cases[] = {
      {"/cfg", "/cfg/Tabulo"},
      {"/cfg/", "/cfg/Tabulo"},
      {"relative/cfg", "/home/someone/.config/Tabulo"},  // only absolute paths count
      {"", "/home/someone/.config/Tabulo"},
      {nullptr, "/home/someone/.config/Tabulo"},
  };
  for (const auto& c : cases) {
    if (c.xdg) {
      setenv("XDG_CONFIG_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(OptionsStore::Folder(), c.folder) << (c.xdg ? c.xdg : "(unset)");
  }
  setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
