// Private folders: which folder is private, the folder opened as checked, and the runtime folder or its fallback.
#include "platform/PrivateFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/CacheFolder.h"
#include "platform/ErrorReason.h"
#include "tests/support/TestSupport.h"

namespace {

using plat::TFolderFault;
using plat::TFolderStatus;

// The runtime folder admits nobody else at all; the user's options and cache
// folders only keep others from writing (OpenSSH's rule for ~/.ssh).
TEST(PrivateFolder, TheTwoRulesForTheUsersFolders) {
  // A fixed uid stands for the user because FolderFault and IsPrivateFolder take the uid as an
  // argument and read only the status given, so no real folder is touched. Take 0755 as an
  // example: under NoAccess its 055 bits fail, but 0755 & 022 is 0, so NoWrite passes.
  const uid_t me = 1000;
  using F = TFolderFault;
  struct Case {
    const char* what;
    TFolderStatus status;
    F noAccess;
    F noWrite;
  };
  // Ownership is judged before the mode. Uid 0 with 0777 gives OtherUser, not OpenToOthers. A
  // status whose first field is false gives NoFolder even with 0700.
  const Case cases[] = {
      {"owned, 0700", {true, me, 0700}, F::None, F::None},
      {"owned, 0500", {true, me, 0500}, F::None, F::None},
      {"owned, 0755 (the common umask)", {true, me, 0755}, F::OpenToOthers, F::None},
      {"owned, group may read", {true, me, 0750}, F::OpenToOthers, F::None},
      {"owned, others may pass", {true, me, 0701}, F::OpenToOthers, F::None},
      {"owned, group may write", {true, me, 0770}, F::OpenToOthers, F::OpenToOthers},
      {"owned, others may write", {true, me, 0702}, F::OpenToOthers, F::OpenToOthers},
      {"owned, open to all as /tmp", {true, me, 01777}, F::OpenToOthers, F::OpenToOthers},
      {"another user's, 0700", {true, 0, 0700}, F::OtherUser, F::OtherUser},
      {"another user's, 0777", {true, 0, 0777}, F::OtherUser, F::OtherUser},
      {"no folder", {false, me, 0700}, F::NoFolder, F::NoFolder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::FolderFault(c.status, me, plat::TFolderRule::NoAccess), c.noAccess) << c.what;
    EXPECT_EQ(plat::FolderFault(c.status, me, plat::TFolderRule::NoWrite), c.noWrite) << c.what;
    // IsPrivateFolder must agree with the NoAccess rule on every row.
    EXPECT_EQ(plat::IsPrivateFolder(c.status, me), c.noAccess == F::None) << c.what;
  }
}

// Each folder opened under both rules: the runtime folder's (NoAccess) and
// the user's folders' (NoWrite), whose refusal tells the user why.
TEST(PrivateFolder, OpenedOnlyWhenItIsTheUsersUnderItsRule) {
  // The 01777 folder acts like a shared /tmp and is the target of the "link to a shared folder"
  // case.
  const std::string root = MakeTestDir("private");
  const std::string shared = root + "/shared";
  std::filesystem::create_directory(shared);
  chmod(shared.c_str(), 01777);
  const std::string folder = root + "/a/b/folder";
  const std::string real = root + "/a/b/real";
  // An ASSERT failing inside this lambda leaves only the lambda, not the whole test.
  const auto makeFolder = [&](const std::string& path, mode_t mode) {
    std::filesystem::create_directories(path);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  };
  // With foreign set, lchown changes the owner of the link itself, not of its target. The target
  // stays the user's 0700 folder, so any refusal can only come from who owns the link.
  const auto linkTo = [&](const std::string& target, bool foreign) {
    std::filesystem::create_directories(root + "/a/b");
    std::filesystem::create_directory_symlink(target, folder);
    if (foreign) {
      ASSERT_EQ(lchown(folder.c_str(), 65534, 65534), 0);
    }
  };
  // An empty reason in a row means OpenCheckedFolder is expected to succeed.
  const std::string opened;  // no reason: the folder was opened
  const struct {
    const char* what;
    std::function<void()> make;
    bool openedNoAccess;
    std::string noWriteReason;
    bool needsRoot;
  } cases[] = {
      {"missing: made with its parents", [] {}, true, opened, false},
      {"the user's own, 0700", [&] { makeFolder(folder, 0700); }, true, opened, false},
      {"the user's own, 0755", [&] { makeFolder(folder, 0755); }, false, opened, false},
      {"the group may write", [&] { makeFolder(folder, 0775); }, false, plat::OthersMayWriteReason(), false},
      {"a link to a shared folder", [&] { linkTo(shared, false); }, false, plat::OthersMayWriteReason(), false},
      {"the user's link to a 0700 folder of the user's",
       [&] {
         makeFolder(real, 0700);
         linkTo(real, false);
       },
       true, opened, false},
      {"the user's link to a 0755 folder of the user's",
       [&] {
         makeFolder(real, 0755);
         linkTo(real, false);
       },
       false, opened, false},
      {"a file in its place",
       [&] {
         std::filesystem::create_directories(root + "/a/b");
         WriteWholeFile(folder, "");
       },
       false, plat::ErrnoReason(ENOTDIR), false},
      {"another user's link to a 0700 folder of the user's",
       [&] {
         makeFolder(real, 0700);
         linkTo(real, true);
       },
       false, plat::ForeignLinkReason(), true},
      {"another user's, 0700",
       [&] {
         makeFolder(folder, 0700);
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
       },
       false, plat::OtherUsersFolderReason(), true},
  };
  // Each row starts from an empty a/ so that no earlier row's folder or link is left over. Rows
  // that chown to another uid are skipped unless the test runs as root.
  for (const auto& c : cases) {
    if (c.needsRoot && geteuid() != 0) continue;
    std::filesystem::remove_all(root + "/a");
    c.make();
    // OpenPrivateFolder and CheckPrivateFolder both use the NoAccess rule, and they must agree row
    // by row. In the "missing" row they create the folder, and the NoWrite open that follows then
    // finds that 0700 folder.
    const int fd = plat::OpenPrivateFolder(folder);
    EXPECT_EQ(fd >= 0, c.openedNoAccess) << c.what;
    EXPECT_EQ(plat::CheckPrivateFolder(folder), c.openedNoAccess) << c.what;
    if (fd >= 0) close(fd);
    // The sentinel shows that the reason is written only when the folder is refused.
    std::string reason = "unchanged";
    // The true argument lets a missing folder be made. The reason is then checked against the row:
    // an errno text, another user's folder, a foreign link, or others may write.
    const int own = plat::OpenCheckedFolder(folder, plat::TFolderRule::NoWrite, true, &reason);
    EXPECT_EQ(own >= 0, c.noWriteReason.empty()) << c.what;
    EXPECT_EQ(reason, own >= 0 ? std::string("unchanged") : c.noWriteReason) << c.what;
    if (own >= 0) close(own);
  }
  // With a/ removed, CheckPrivateFolder has to create a, a/b and the folder itself. The check on a
  // shows that the parents it makes are also 0700.
  struct stat st {};
  std::filesystem::remove_all(root + "/a");
  ASSERT_TRUE(plat::CheckPrivateFolder(folder));
  ASSERT_EQ(stat((root + "/a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "made parents are private too";
  // Without making: a missing folder is not made.
  std::string reason;
  // With make false, a missing folder gives -1 and ENOENT's reason, and nothing is created.
  EXPECT_EQ(plat::OpenCheckedFolder(root + "/none", plat::TFolderRule::NoWrite, false, &reason), -1);
  EXPECT_EQ(reason, plat::ErrnoReason(ENOENT));
  EXPECT_FALSE(std::filesystem::exists(root + "/none"));
  // A relative path is refused outright.
  EXPECT_EQ(plat::OpenPrivateFolder("relative"), -1);
}

// The cache folder follows the user's folders' rule, and tells why it was
// refused to the save that needed it.
TEST(PrivateFolder, TheCacheFolderIsTheUsersOwnNotWritableByOthers) {
  std::string folder;
  // The cache folder is $XDG_CACHE_HOME/Tabulo. It is removed first so that the first open finds
  // it missing.
  const std::string cache = std::string(std::getenv("XDG_CACHE_HOME")) + "/Tabulo";
  std::filesystem::remove_all(cache);
  int fd = plat::OpenUserCacheFolder(folder, false);
  EXPECT_EQ(fd, -1) << "not made without `make`";
  fd = plat::OpenUserCacheFolder(folder);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(folder, cache);
  // 0755 passes the NoWrite rule, while 0777 below fails it with OthersMayWriteReason.
  ASSERT_EQ(chmod(cache.c_str(), 0755), 0);
  fd = plat::OpenUserCacheFolder(folder, false);
  EXPECT_GE(fd, 0) << "0755 is the user's";
  if (fd >= 0) close(fd);
  ASSERT_EQ(chmod(cache.c_str(), 0777), 0);
  std::string reason;
  EXPECT_EQ(plat::OpenUserCacheFolder(folder, false, &reason), -1);
  EXPECT_EQ(reason, plat::OthersMayWriteReason());
  // The call without a reason pointer still returns -1.
  EXPECT_EQ(plat::OpenUserCacheFolder(folder), -1) << "callers without a reason still compile and are refused";
  std::filesystem::remove_all(cache);
}

// The descriptor stays on the folder checked, whatever is put under its name.
TEST(PrivateFolder, TheDescriptorKeepsTheCheckedFolder) {
  const std::string root = MakeTestDir("private-fd");
  const int fd = plat::OpenPrivateFolder(root + "/folder");
  ASSERT_GE(fd, 0);
  // The checked folder is renamed, and a new folder takes its name.
  std::filesystem::rename(root + "/folder", root + "/moved");
  std::filesystem::create_directory(root + "/folder");
  // openat resolves "made" through the descriptor, so the file lands in moved/ and not in the new
  // folder.
  const int file = openat(fd, "made", O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(file, 0);
  close(file);
  close(fd);
  EXPECT_TRUE(std::filesystem::exists(root + "/moved/made"));
  EXPECT_FALSE(std::filesystem::exists(root + "/folder/made"));
}

// RuntimeFolder returns the runtime folder when it passes the rule. Otherwise it returns
// temp/tabulo-<uid>, made 0700, and the own folder only when that fallback is refused. The refused
// string names the folders that were turned down.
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

  // A 0700 folder owned by the user is returned as given.
  EXPECT_EQ(plat::RuntimeFolder(runtime.c_str(), temp, own, me, refused), runtime);
  struct Case {
    const char* what;
    const char* runtimeDir;
  };
  const std::string link = root + "/link";
  // Even a link to the private runtime folder falls back, just like unset, empty, relative or
  // missing values. Because the fallback is accepted, refused stays empty.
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
  // The fallback is made 0700 even though temp is 0755.
  ASSERT_EQ(stat(fallback.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // At 01777 the runtime folder is refused. A trailing slash on temp still gives the same fallback
  // name, with no doubled slash.
  ASSERT_EQ(chmod(runtime.c_str(), 01777), 0);
  EXPECT_EQ(plat::RuntimeFolder(runtime.c_str(), temp + "/", own, me, refused), fallback);
  // Because the fallback served, the own folder under home was never created.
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
    // The 01777 mode lets anyone create the user's fallback name first, which is what each row's
    // make does.
    ASSERT_EQ(mkdir(temp.c_str(), 01777), 0);
    const std::string fallback = temp + "/tabulo-" + std::to_string(me);
    const std::string own = root + "/home/.cache/Tabulo/run";
    c.make(fallback);
    std::string refused;
    // A second start must reach the same own folder, now existing, and still leave nothing in
    // refused.
    for (int start = 0; start < 2; ++start) {
      EXPECT_EQ(plat::RuntimeFolder(nullptr, temp, own, me, refused), own) << c.what;
      EXPECT_TRUE(refused.empty()) << c.what;
    }
    struct stat st {};
    // lstat shows the own folder is a real 0700 directory, not a link.
    ASSERT_EQ(lstat(own.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;
  }

  // The own folder refused too: no folder, and both are named.
  const std::string root = MakeTestDir("refused-both");
  // Here temp is root itself, so the fallback is root/tabulo-<uid>, and it is pre-made at 0755 so
  // that it is refused.
  const std::string fallback = root + "/tabulo-" + std::to_string(me);
  ASSERT_EQ(mkdir(fallback.c_str(), 0755), 0);
  const std::string open = root + "/open";
  ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
  std::string refused;
  // The own folder at 0755 is refused too, so the result is empty and refused lists both folders,
  // joined by ", ".
  EXPECT_EQ(plat::RuntimeFolder(nullptr, root, open, me, refused), "");
  EXPECT_EQ(refused, fallback + ", " + open);
  // With a missing temp and an empty own path, refused names only the fallback. It is replaced,
  // not appended to.
  EXPECT_EQ(plat::RuntimeFolder(nullptr, root + "/no-such-tmp", "", me, refused), "");
  EXPECT_EQ(refused, root + "/no-such-tmp/tabulo-" + std::to_string(me));
}

// One shared temporary folder for every start: a relative $TMPDIR would name
// another folder from each current folder, so it counts as none.
TEST(PrivateFolder, OneSharedTemporaryFolderWhateverTheCurrentFolder) {
  // TMPDIR and the current folder are saved because each row changes both for the whole process.
  const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  const std::string cwd = std::filesystem::current_path();
  const std::string root = MakeTestDir("shared-temp");
  // Unset, empty and relative values all give /tmp. Trailing slashes are dropped, except when the
  // value is "/" alone.
  const struct {
    const char* tmpdir;  // nullptr: unset
    const char* folder;
  } cases[] = {
      {nullptr, "/tmp"},          {"", "/tmp"}, {"tmp", "/tmp"}, {"./tmp", "/tmp"}, {"/var/tmp", "/var/tmp"},
      {"/var/tmp//", "/var/tmp"}, {"/", "/"},
  };
  for (const auto& c : cases) {
    if (c.tmpdir)
      setenv("TMPDIR", c.tmpdir, 1);
    else
      unsetenv("TMPDIR");
    // Asking from two current folders shows that a relative TMPDIR is never resolved against the
    // current folder.
    for (const std::string& here : {root, std::string("/")}) {
      std::filesystem::current_path(here);
      EXPECT_EQ(plat::SharedTempFolder(), c.folder) << (c.tmpdir ? c.tmpdir : "unset") << " from " << here;
    }
  }
  // The current folder is restored before the test leaves.
  std::filesystem::current_path(cwd);
  setenv("TMPDIR", saved.c_str(), 1);
}

// The process's runtime folder from its environment, the user's own folder
// under $XDG_CACHE_HOME when the temporary one is refused.
TEST(PrivateFolder, TheProcessRuntimeFolder) {
  // An unset variable reads as an empty string.
  const auto variable = [](const char* name) { return std::string(std::getenv(name) ? std::getenv(name) : ""); };
  const std::string saved[] = {variable("XDG_RUNTIME_DIR"), variable("TMPDIR")};
  const std::string temp = MakeTestDir("process-tmp");
  // The 01777 mode makes this folder pass as the shared temporary one.
  chmod(temp.c_str(), 01777);
  setenv("TMPDIR", temp.c_str(), 1);
  // With XDG_RUNTIME_DIR unset, UserRuntimeFolder goes straight to the temp fallback.
  unsetenv("XDG_RUNTIME_DIR");
  const std::string fallback = temp + "/tabulo-" + std::to_string(geteuid());
  // The "x" sentinel shows that a successful call clears refused.
  std::string refused = "x";
  EXPECT_EQ(plat::UserRuntimeFolder(&refused), fallback);
  EXPECT_TRUE(refused.empty());
  // At 0755 the fallback is refused, so both calls below fall back to $XDG_CACHE_HOME/Tabulo/run.
  ASSERT_EQ(chmod(fallback.c_str(), 0755), 0);
  const std::string own = std::string(std::getenv("XDG_CACHE_HOME")) + "/Tabulo/run";
  EXPECT_EQ(plat::OwnRuntimeFolder(), own);
  EXPECT_EQ(plat::UserRuntimeFolder(), own);
  setenv("XDG_RUNTIME_DIR", saved[0].c_str(), 1);
  setenv("TMPDIR", saved[1].c_str(), 1);
}

}  // namespace
