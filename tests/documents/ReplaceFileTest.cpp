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

TEST(ReplaceFileTest, AFolderIsNotReplaced) {
  std::string dir = MakeTestDir("replace-dir");
  std::filesystem::create_directories(dir + "/sub");
  EXPECT_THROW(TReplacingFile(dir + "/sub"), EFCreateError);
  EXPECT_THROW(TReplacingFile(dir + "/missing/x.kqd"), EFCreateError);
}

}  // namespace
