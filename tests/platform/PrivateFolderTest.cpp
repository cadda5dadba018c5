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
  const std::string own = root + "/home/.cache/Tabulo/run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(temp.c_str(), 0755), 0);
  const std::string fallback = temp + "/tabulo-" + std::to_string(me);
  ASSERT_EQ(symlink(runtime.c_str(), (root + "/link").c_str()), 0);
  std::string refused;

  EXPECT_EQ(plat::RuntimeFolder(runtime.c_str(), temp, own, me, refused), runtime);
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
    EXPECT_EQ(plat::RuntimeFolder(c.runtimeDir, temp, own, me, refused), fallback) << c.what;
    EXPECT_TRUE(refused.empty());
  }
  struct stat st {};
  ASSERT_EQ(stat(fallback.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(chmod(runtime.c_str(), 01777), 0);
  EXPECT_EQ(plat::RuntimeFolder(runtime.c_str(), temp + "/", own, me, refused), fallback);
  EXPECT_FALSE(std::filesystem::exists(root + "/home")) << "the own folder is made only when needed";
}

// Anyone may make the user's name in the shared temporary folder first; the
// user's own folder then serves, so that every start still finds the others.
TEST(PrivateFolder, ARefusedTemporaryFolderFallsBackToTheUsersOwn) {
  const uid_t me = geteuid();
  const struct {
    const char* what;
    std::function<void(const std::string& fallback)> make;
    bool needsRoot;
  } cases[] = {
      {"open to others", [](const std::string& f) { ASSERT_EQ(mkdir(f.c_str(), 0755), 0); }, false},
      {"a file in its place", [](const std::string& f) { WriteWholeFile(f, ""); }, false},
      {"another user's, made first",
       [](const std::string& f) {
         ASSERT_EQ(mkdir(f.c_str(), 0700), 0);
         ASSERT_EQ(chown(f.c_str(), 65534, 65534), 0);
       },
       true},
      {"another user's link to a private folder of the user's",
       [](const std::string& f) {
         ASSERT_EQ(mkdir((f + ".real").c_str(), 0700), 0);
         ASSERT_EQ(symlink((f + ".real").c_str(), f.c_str()), 0);
         ASSERT_EQ(lchown(f.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && me != 0) continue;
    const std::string root = MakeTestDir("refused");
    const std::string temp = root + "/tmp";
    ASSERT_EQ(mkdir(temp.c_str(), 01777), 0);
    const std::string fallback = temp + "/tabulo-" + std::to_string(me);
    const std::string own = root + "/home/.cache/Tabulo/run";
    c.make(fallback);
    std::string refused;
    for (int start = 0; start < 2; ++start) {
      EXPECT_EQ(plat::RuntimeFolder(nullptr, temp, own, me, refused), own) << c.what;
      EXPECT_TRUE(refused.empty()) << c.what;
    }
    struct stat st {};
    ASSERT_EQ(lstat(own.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;
  }

  // The own folder refused too: no folder, and both are named.
  const std::string root = MakeTestDir("refused-both");
  const std::string fallback = root + "/tabulo-" + std::to_string(me);
  ASSERT_EQ(mkdir(fallback.c_str(), 0755), 0);
  const std::string open = root + "/open";
  ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
  std::string refused;
  EXPECT_EQ(plat::RuntimeFolder(nullptr, root, open, me, refused), "");
  EXPECT_EQ(refused, fallback + ", " + open);
  EXPECT_EQ(plat::RuntimeFolder(nullptr, root + "/no-such-tmp", "", me, refused), "");
  EXPECT_EQ(refused, root + "/no-such-tmp/tabulo-" + std::to_string(me));
}

// One shared temporary folder for every start: a relative $TMPDIR would name
// another folder from each current folder, so it counts as none.
TEST(PrivateFolder, OneSharedTemporaryFolderWhateverTheCurrentFolder) {
  const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  const std::string cwd = std::filesystem::current_path();
  const std::string root = MakeTestDir("shared-temp");
  const struct {
    const char* tmpdir;  // nullptr: unset
    const char* folder;
  } cases[] = {
      {nullptr, "/tmp"}, {"", "/tmp"}, {"tmp", "/tmp"}, {"./tmp", "/tmp"}, {"/var/tmp", "/var/tmp"},
  };
  for (const auto& c : cases) {
    if (c.tmpdir)
      setenv("TMPDIR", c.tmpdir, 1);
    else
      unsetenv("TMPDIR");
    for (const std::string& here : {root, std::string("/")}) {
      std::filesystem::current_path(here);
      EXPECT_EQ(plat::SharedTempFolder(), c.folder) << (c.tmpdir ? c.tmpdir : "unset") << " from " << here;
    }
  }
  std::filesystem::current_path(cwd);
  setenv("TMPDIR", saved.c_str(), 1);
}

// The process's runtime folder from its environment, the user's own folder
// under $XDG_CACHE_HOME when the temporary one is refused.
TEST(PrivateFolder, TheProcessRuntimeFolder) {
  const auto variable = [](const char* name) { return std::string(std::getenv(name) ? std::getenv(name) : ""); };
  const std::string saved[] = {variable("XDG_RUNTIME_DIR"), variable("TMPDIR")};
  const std::string temp = MakeTestDir("process-tmp");
  chmod(temp.c_str(), 01777);
  setenv("TMPDIR", temp.c_str(), 1);
  unsetenv("XDG_RUNTIME_DIR");
  const std::string fallback = temp + "/tabulo-" + std::to_string(geteuid());
  std::string refused = "x";
  EXPECT_EQ(plat::UserRuntimeFolder(&refused), fallback);
  EXPECT_TRUE(refused.empty());
  ASSERT_EQ(chmod(fallback.c_str(), 0755), 0);
  const std::string own = std::string(std::getenv("XDG_CACHE_HOME")) + "/Tabulo/run";
  EXPECT_EQ(plat::OwnRuntimeFolder(), own);
  EXPECT_EQ(plat::UserRuntimeFolder(), own);
  setenv("XDG_RUNTIME_DIR", saved[0].c_str(), 1);
  setenv("TMPDIR", saved[1].c_str(), 1);
}

}  // namespace
