#include "documents/ReplaceFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"
#include "tests/documents/XmlFixtures.h"

namespace {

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
