#pragma once
// The shared temporary folder filled to the last byte, as another user can
// fill it: a tiny file system mounted for one test and named by $TMPDIR, and
// on request a full private runtime folder ($XDG_RUNTIME_DIR) beside it, in
// which the cache folder ($XDG_CACHE_HOME) then lies too.
// Mounting needs root; elsewhere Mounted() is false and the test is skipped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

// Gives the test process mounts of its own, so a test killed half-way leaves
// no mount behind; false when not root.
inline bool OwnMountNamespace() {
  static const bool own =
      geteuid() == 0 && unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return own;
}

// Writes the file until its file system has no byte left.
inline bool FillToTheLastByte(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::vector<char> block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

class TFullTempFolders {
 public:
  explicit TFullTempFolders(bool privateFolderToo = false) {
    if (!OwnMountNamespace()) return;
    mounted_ =
        Replace("TMPDIR", "1777") && (!privateFolderToo || (Replace("XDG_RUNTIME_DIR", "0700") && CacheInFull()));
  }
  ~TFullTempFolders() {
    for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it) {
      setenv(it->variable.c_str(), it->oldValue.c_str(), 1);
      if (!it->folder.empty()) umount2(it->folder.c_str(), MNT_DETACH);
    }
  }
  TFullTempFolders(const TFullTempFolders&) = delete;
  TFullTempFolders& operator=(const TFullTempFolders&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  struct TReplaced {
    std::string variable, oldValue, folder;
  };

  bool Replace(const char* variable, const char* mode) {
    const std::string folder = MakeTestDir("full");
    const std::string options = std::string("size=64k,mode=") + mode;
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    const char* old = std::getenv(variable);
    replaced_.push_back({variable, old ? old : "", folder});
    setenv(variable, folder.c_str(), 1);
    return FillToTheLastByte(folder + "/filler");
  }

  bool CacheInFull() {
    const char* old = std::getenv("XDG_CACHE_HOME");
    replaced_.push_back({"XDG_CACHE_HOME", old ? old : "", ""});
    setenv("XDG_CACHE_HOME", (replaced_[replaced_.size() - 2].folder + "/cache").c_str(), 1);
    return true;
  }

  bool mounted_ = false;
  std::vector<TReplaced> replaced_;
};
