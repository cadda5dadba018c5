// Writing files: all bytes or errno, and a new file renamed over its target through the folder's descriptor.
#include "platform/FileWrite.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

TEST(FileWriteTest, AFullDiskIsReportedWithItsErrno) {
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  errno = 0;
  EXPECT_FALSE(plat::WriteAll(fd, "bytes", 5));
  EXPECT_EQ(errno, ENOSPC);
  close(fd);
}

// The new file takes the target's place whole, with the mode asked for, and
// leaves no other name behind; a link in the target's place is replaced,
// never written through.
TEST(FileWriteTest, ANewFileTakesTheTargetsPlace) {
  const std::string dir = MakeTestDir("filewrite-place");
  const std::string target = dir + "/file";
  WriteWholeFile(dir + "/elsewhere", "not to be written");
  std::filesystem::create_symlink(dir + "/elsewhere", target);
  const mode_t mask = umask(022);
  int error = -1;
  EXPECT_TRUE(plat::ReplaceFileAt(target, "first", 0640, error));
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(plat::ReplaceFileAt(target, "second", 0666, error));
  umask(mask);
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(ReadWholeFile(target), "second");
  EXPECT_EQ(ReadWholeFile(dir + "/elsewhere"), "not to be written");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"elsewhere", "file"}));
}

// The folder is the one that was opened, whatever its path leads to by the
// time the file is renamed.
TEST(FileWriteTest, TheFileGoesToTheFolderThatWasOpened) {
  const std::string dir = MakeTestDir("filewrite-folder");
  std::filesystem::create_directory(dir + "/a");
  const int folder = open((dir + "/a").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  plat::TFileBeside file;
  ASSERT_TRUE(file.Create(folder, "note", 0600));
  ASSERT_TRUE(plat::WriteAll(file.Handle(), "text", 4));
  std::filesystem::rename(dir + "/a", dir + "/moved");
  std::filesystem::create_directory(dir + "/a");
  ASSERT_TRUE(file.Commit());
  close(folder);
  EXPECT_EQ(ReadWholeFile(dir + "/moved/note"), "text");
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/a"));
}

// A failed or refused rename leaves the target as it was and nothing else.
TEST(FileWriteTest, AFailureLeavesTheTargetAndNoNewFile) {
  const std::string dir = MakeTestDir("filewrite-fail");
  std::filesystem::create_directories(dir + "/folder/inside");
  WriteWholeFile(dir + "/kept", "old");
  int error = 0;
  EXPECT_FALSE(plat::ReplaceFileAt(dir + "/folder", "bytes", 0600, error));
  EXPECT_EQ(error, EISDIR);
  EXPECT_FALSE(plat::ReplaceFileAt(dir + "/missing/file", "bytes", 0600, error));
  EXPECT_EQ(error, ENOENT);

  const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  {
    plat::TFileBeside file;
    ASSERT_TRUE(file.Create(folder, "kept", 0600, [](unsigned draw) { return "passing-" + std::to_string(draw); }));
    ASSERT_TRUE(plat::WriteAll(file.Handle(), "new", 3));
    EXPECT_FALSE(file.Commit([] { return false; }));
    EXPECT_EQ(errno, EBUSY);
  }
  {
    plat::TFileBeside file;  // dropped without Commit
    ASSERT_TRUE(file.Create(folder, "kept", 0600));
    ASSERT_TRUE(plat::WriteAll(file.Handle(), "new", 3));
  }
  close(folder);
  EXPECT_EQ(ReadWholeFile(dir + "/kept"), "old");
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"folder", "kept"}));
}

}  // namespace
