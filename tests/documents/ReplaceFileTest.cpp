// Saving over a file: the route, in-place writes, killed saves, stale temporaries, links followed or refused.
#include "documents/ReplaceFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "documents/UnitXMLTag.h"
#include "platform/UniqueFile.h"

#include "tests/support/TestSupport.h"
#include "tests/documents/XmlFixtures.h"

namespace {

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> CacheCopies() {
  const std::string cache = TestRoot() + "/cache/Tabulo";
  return std::filesystem::exists(cache) ? Names(cache) : std::vector<std::string>{};
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

TEST(ReplaceFileTest, RouteKeepsOwnerLinksAndNeedsAWritableFolder) {
  const struct {
    const char* what;
    TSaveTarget target;
    TSaveRoute route;
  } cases[] = {
      {"new file", {false, false, 1, true}, TSaveRoute::Replace},
      {"new file in a read-only folder (its creation fails)", {false, false, 1, false}, TSaveRoute::Replace},
      {"own file", {true, true, 1, true}, TSaveRoute::Replace},
      {"own file in a read-only folder", {true, true, 1, false}, TSaveRoute::InPlace},
      {"another user's file", {true, false, 1, true}, TSaveRoute::InPlace},
      {"another user's file in a sticky folder", {true, false, 1, false}, TSaveRoute::InPlace},
      {"hard-linked file", {true, true, 2, true}, TSaveRoute::InPlace},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseSaveRoute(c.target), c.route) << c.what;
}

// A file with a second link is written in place: both names keep showing the
// same file, and the copy of the old content is gone once the write is done.
TEST(ReplaceFileTest, HardLinkedFileIsWrittenInPlace) {
  const std::string dir = MakeTestDir("replace-hardlink");
  const std::string target = dir + "/note.kqd";
  WriteWholeFile(target, "the old content, longer than the new");
  chmod(target.c_str(), 0640);
  std::filesystem::create_hard_link(target, dir + "/other.kqd");
  const ino_t inode = Inode(target);
  {
    TReplacingFile out(target);
    EXPECT_EQ(out.Route(), TSaveRoute::InPlace);
    ASSERT_EQ(CacheCopies().size(), 1u) << "the old content is kept while the file is written";
    EXPECT_EQ(ReadWholeFile(TestRoot() + "/cache/Tabulo/" + CacheCopies()[0]), "the old content, longer than the new");
    out.Stream().Write("new", 3);
    out.Commit();
  }
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_EQ(ReadWholeFile(dir + "/other.kqd"), "new");
  EXPECT_EQ(Inode(target), inode);
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(CacheCopies().empty());
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"note.kqd", "other.kqd"}));

  // Abandoned half-way: the old content is put back and its copy stays.
  std::string copy;
  {
    TReplacingFile out(target);
    out.Stream().Write("half", 4);
    copy = out.Abandon();
  }
  EXPECT_EQ(ReadWholeFile(target), "new");
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(ReadWholeFile(copy), "new");
  std::filesystem::remove(copy);
  // Abandoned before a byte was written: nothing to keep.
  { TReplacingFile out(target); }
  EXPECT_TRUE(CacheCopies().empty());
}

// Another user's note that the user may write (root may, whatever its mode)
// keeps its owner and its inode.
TEST(ReplaceFileTest, AnotherUsersFileKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  const std::string dir = MakeTestDir("replace-owner");
  const std::string target = dir + "/note.kqd";
  WriteWholeFile(target, "old");
  chmod(target.c_str(), 0666);
  ASSERT_EQ(chown(target.c_str(), 12345, 12345), 0);
  const ino_t inode = Inode(target);
  {
    TReplacingFile out(target);
    EXPECT_EQ(out.Route(), TSaveRoute::InPlace);
    out.Stream().Write("new", 3);
    out.Commit();
  }
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 12345u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_TRUE(CacheCopies().empty());
}

// Saves killed at any moment leave the note, old or new, and nothing else.
TEST(ReplaceFileTest, KilledSavesLeaveNoFileBeside) {
  const std::string dir = MakeTestDir("replace-killed");
  const std::string target = dir + "/note.kqd";
  std::string text;
  for (int i = 0; text.size() < 2'000'000; ++i) text += std::to_string(i * 7919) + "\r\n";
  XorShift64 random(42);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        TXMLTag xml;
        xml.WriteText(xml.NewDocument(), text, "E");
        xml.SaveToFile(target);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 60000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::vector<std::string> names = Names(dir);
    EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"note.kqd"}) << names.back();
  }
}

// Temporaries named by a process that is gone are removed at the next save
// in their folder; those of live processes, of other machines and of other
// programs stay.
TEST(ReplaceFileTest, StaleTemporariesOfDeadProcessesAreRemoved) {
  const std::string dir = MakeTestDir("replace-stale");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string path;
    const int fd = plat::CreateUniqueFile([&] { return plat::TemporaryNameIn(dir, 0xABCD); }, 0600, path);
    _exit(fd >= 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
  const std::string deadName = Names(dir).at(0);
  const std::string own = plat::TemporaryNameIn(dir, 0xABCD);
  std::string elsewhere = deadName;
  elsewhere[elsewhere.find('-') + 1] ^= 1;  // the mark of another machine
  WriteWholeFile(dir + "/" + elsewhere, "");
  WriteWholeFile(dir + "/XT$1234ABCD.$$$", "");
  WriteWholeFile(own, "");
  WriteWholeFile(dir + "/note.kqd", "old");
  {
    TReplacingFile out(dir + "/note.kqd");
    out.Stream().Write("new", 3);
    out.Commit();
  }
  std::vector<std::string> expected = {elsewhere, "XT$1234ABCD.$$$", own.substr(dir.size() + 1), "note.kqd"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir), expected) << deadName << " should be gone";
}

TEST(ReplaceFileTest, TargetChangesOnlyOnCommit) {
  std::string dir = MakeTestDir("replace");
  std::string target = dir + "/note.kqd";
  WriteWholeFile(target, "old");
  chmod(target.c_str(), 0640);
  {
    TReplacingFile out(target);
    out.Stream().Write("half", 4);
    EXPECT_EQ(ReadWholeFile(target), "old");
  }
  EXPECT_EQ(ReadWholeFile(target), "old") << "abandoned without Commit";
  EXPECT_TRUE(WorkFilesIn(dir).empty());

  {
    TReplacingFile out(target);
    out.Stream().Write("new", 3);
    out.Commit();
  }
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_TRUE(WorkFilesIn(dir).empty());
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file keeps its permissions";
}

TEST(ReplaceFileTest, SavingThroughALinkWritesTheLinkedFile) {
  std::string dir = MakeTestDir("replace-link");
  std::filesystem::create_directories(dir + "/real");
  WriteWholeFile(dir + "/real/note.kqd", "old");
  std::filesystem::create_symlink(dir + "/real/note.kqd", dir + "/link.kqd");
  {
    TReplacingFile out(dir + "/link.kqd");
    out.Stream().Write("new", 3);
    out.Commit();
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.kqd"));
  EXPECT_EQ(ReadWholeFile(dir + "/real/note.kqd"), "new");
}

// A link that leads to no file is refused and stays as it was: the save
// neither replaces the link by a file of its own nor creates anything.
TEST(ReplaceFileTest, ALinkToNoFileIsRefused) {
  const std::string dir = MakeTestDir("replace-dangling");
  std::filesystem::create_directories(dir + "/real");
  const struct {
    const char* what;
    std::string link;
    std::string leadsTo;
  } cases[] = {
      {"missing file", dir + "/dangling.kqd", dir + "/real/gone.kqd"},
      {"missing folder", dir + "/nowhere.kqd", dir + "/none/gone.kqd"},
      {"link to itself", dir + "/self.kqd", dir + "/self.kqd"},
      {"link to a folder", dir + "/folder.kqd", dir + "/real"},
  };
  for (const auto& c : cases) {
    std::filesystem::create_symlink(c.leadsTo, c.link);
    EXPECT_THROW(TReplacingFile{c.link}, EFCreateError) << c.what;
    EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.what;
    EXPECT_EQ(std::filesystem::read_symlink(c.link), c.leadsTo) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/real/gone.kqd"));
  EXPECT_TRUE(WorkFilesIn(dir).empty());
  EXPECT_TRUE(WorkFilesIn(dir + "/real").empty());
}

// A chain of links and a link in the folder part both lead to the file itself.
TEST(ReplaceFileTest, ChainsOfLinksWriteTheLastFile) {
  const std::string dir = MakeTestDir("replace-chain");
  std::filesystem::create_directories(dir + "/real");
  WriteWholeFile(dir + "/real/note.kqd", "old");
  std::filesystem::create_symlink(dir + "/real/note.kqd", dir + "/first.kqd");
  std::filesystem::create_symlink("first.kqd", dir + "/second.kqd");
  std::filesystem::create_symlink(dir + "/real", dir + "/linked-folder");
  for (const std::string& path : {dir + "/second.kqd", dir + "/linked-folder/note.kqd"}) {
    {
      TReplacingFile out(path);
      out.Stream().Write(path.data(), path.size());
      out.Commit();
    }
    EXPECT_EQ(ReadWholeFile(dir + "/real/note.kqd"), path);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/first.kqd"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/second.kqd"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/linked-folder"));
}

TEST(ReplaceFileTest, AFolderIsNotReplaced) {
  std::string dir = MakeTestDir("replace-dir");
  std::filesystem::create_directories(dir + "/sub");
  EXPECT_THROW(TReplacingFile(dir + "/sub"), EFCreateError);
  EXPECT_THROW(TReplacingFile(dir + "/missing/x.kqd"), EFCreateError);
}

}  // namespace
