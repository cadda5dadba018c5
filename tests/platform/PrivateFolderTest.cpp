// Private folders: which folder is private, the folder opened as checked, and the runtime folder or its fallback.
#include "platform/PrivateFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

using plat::TFolderStatus;

TEST(PrivateFolder, OnlyTheUsersOwnClosedFolderIsPrivate) {
  const uid_t me = 1000;
  struct Case {
    const char* what;
    TFolderStatus status;
    bool isPrivate;
  };
  const Case cases[] = {
      {"owned, 0700", {true, me, 0700}, true},
      {"owned, 0500", {true, me, 0500}, true},
      {"open to all, as /tmp", {true, me, 01777}, false},
      {"group may read", {true, me, 0740}, false},
      {"others may pass", {true, me, 0701}, false},
      {"another user's", {true, 0, 0700}, false},
      {"no folder", {false, me, 0700}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::IsPrivateFolder(c.status, me), c.isPrivate) << c.what;
}

TEST(PrivateFolder, OpenedOnlyWhenOnlyTheUserCanReachIt) {
  const std::string root = MakeTestDir("private");
  const std::string shared = root + "/shared";
  std::filesystem::create_directory(shared);
  chmod(shared.c_str(), 01777);
  const std::string folder = root + "/a/b/folder";
  const struct {
    const char* what;
    std::function<void()> make;
    bool opened;
    bool needsRoot;
  } cases[] = {
      {"missing: made with its parents", [] {}, true, false},
      {"the user's own, 0700",
       [&] {
         std::filesystem::create_directories(folder);
         chmod(folder.c_str(), 0700);
       },
       true, false},
      {"open to others",
       [&] {
         std::filesystem::create_directories(folder);
         chmod(folder.c_str(), 0755);
       },
       false, false},
      {"a link to a shared folder",
       [&] {
         std::filesystem::create_directories(root + "/a/b");
         std::filesystem::create_directory_symlink(shared, folder);
       },
       false, false},
      {"the user's link to a private folder of the user's",
       [&] {
         std::filesystem::create_directories(root + "/a/b/real");
         chmod((root + "/a/b/real").c_str(), 0700);
         std::filesystem::create_directory_symlink(root + "/a/b/real", folder);
       },
       true, false},
      {"another user's link to a private folder of the user's",
       [&] {
         std::filesystem::create_directories(root + "/a/b/real");
         chmod((root + "/a/b/real").c_str(), 0700);
         std::filesystem::create_directory_symlink(root + "/a/b/real", folder);
         ASSERT_EQ(lchown(folder.c_str(), 65534, 65534), 0);
       },
       false, true},
      {"a file in its place",
       [&] {
         std::filesystem::create_directories(root + "/a/b");
         WriteWholeFile(folder, "");
       },
       false, false},
      {"another user's, 0700",
       [&] {
         std::filesystem::create_directories(folder);
         chmod(folder.c_str(), 0700);
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
       },
       false, true},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && geteuid() != 0) continue;
    std::filesystem::remove_all(root + "/a");
    c.make();
    const int fd = plat::OpenPrivateFolder(folder);
    EXPECT_EQ(fd >= 0, c.opened) << c.what;
    EXPECT_EQ(plat::CheckPrivateFolder(folder), c.opened) << c.what;
    if (fd >= 0) close(fd);
  }
  struct stat st {};
  std::filesystem::remove_all(root + "/a");
  ASSERT_TRUE(plat::CheckPrivateFolder(folder));
  ASSERT_EQ(stat((root + "/a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "made parents are private too";
  // Without making: a missing folder is not made.
  EXPECT_EQ(plat::OpenPrivateFolder(root + "/none", false), -1);
  EXPECT_FALSE(std::filesystem::exists(root + "/none"));
  EXPECT_EQ(plat::OpenPrivateFolder("relative"), -1);
}

// The descriptor stays on the folder checked, whatever is put under its name.
TEST(PrivateFolder, TheDescriptorKeepsTheCheckedFolder) {
  const std::string root = MakeTestDir("private-fd");
  const int fd = plat::OpenPrivateFolder(root + "/folder");
  ASSERT_GE(fd, 0);
  std::filesystem::rename(root + "/folder", root + "/moved");
  std::filesystem::create_directory(root + "/folder");
  const int file = openat(fd, "made", O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(file, 0);
  close(file);
  close(fd);
  EXPECT_TRUE(std::filesystem::exists(root + "/moved/made"));
  EXPECT_FALSE(std::filesystem::exists(root + "/folder/made"));
}

TEST(PrivateFolder, TheRuntimeFolderOrTheCheckedFallback) {
  const uid_t me = geteuid();
  const std::string root = MakeTestDir("runtime");
  const std::string runtime = root + "/runtime";
  const std::string temp = root + "/tmp";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(temp.c_str(), 0755), 0);
  const std::string fallback = temp + "/tabulo-" + std::to_string(me);
  ASSERT_EQ(symlink(runtime.c_str(), (root + "/link").c_str()), 0);
  std::string refused;

  EXPECT_EQ(plat::RuntimeFolder(runtime.c_str(), temp, me, refused), runtime);
  struct Case {
    const char* what;
    const char* runtimeDir;
  };
  const std::string link = root + "/link";
  const Case fallbacks[] = {{"unset", nullptr},
                            {"empty", ""},
                            {"relative", "runtime"},
                            {"missing", "/no/such/dir"},
                            {"a link to a folder", link.c_str()}};
  for (const Case& c : fallbacks) {
    EXPECT_EQ(plat::RuntimeFolder(c.runtimeDir, temp, me, refused), fallback) << c.what;
    EXPECT_TRUE(refused.empty());
  }
  struct stat st {};
  ASSERT_EQ(stat(fallback.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(chmod(runtime.c_str(), 01777), 0);
  EXPECT_EQ(plat::RuntimeFolder(runtime.c_str(), temp + "/", me, refused), fallback);

  // A fallback others may enter, or that cannot be made, is refused too.
  ASSERT_EQ(chmod(fallback.c_str(), 0755), 0);
  EXPECT_EQ(plat::RuntimeFolder(runtime.c_str(), temp, me, refused), "");
  EXPECT_EQ(refused, fallback);
  EXPECT_EQ(plat::RuntimeFolder(nullptr, root + "/no-such-tmp", me, refused), "");
  EXPECT_EQ(refused, root + "/no-such-tmp/tabulo-" + std::to_string(me));
}

}  // namespace
