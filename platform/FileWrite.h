#pragma once
// The one way this program writes files: all the bytes or a failure, and a
// new file made beside a target, flushed to the disk and renamed over it
// through the folder's descriptor, so that the name it replaces is looked up
// in the folder that was opened and checked, never again by path. Failures
// are a Boolean and errno; the caller names the file the user knows in its
// message, never the passing name of the new file.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Writes all `size` bytes at the descriptor's position (WriteAll) or at the
// offset `at` (WriteAllAt). An interrupted write is taken up again; a write
// that takes nothing counts as a full disk. False with errno set.
bool WriteAll(int fd, const void* data, size_t size);
bool WriteAllAt(int fd, const void* data, size_t size, off_t at);

// Names a new file has between being complete and being renamed over its
// target; `draw` is a fresh random number for each try.
using TPassingName = std::function<std::string(unsigned draw)>;

// A new file made in the folder open as `folder` (any descriptor of it,
// O_PATH too) to take the place of `name` there. It has no name while it is
// written (O_TMPFILE) where the system allows it, so a killed process leaves
// nothing; else it is named at once by `passingName`. Without Commit, the
// destructor drops it.
class TFileBeside {
 public:
  TFileBeside() = default;
  ~TFileBeside() { Drop(); }
  TFileBeside(const TFileBeside&) = delete;
  TFileBeside& operator=(const TFileBeside&) = delete;

  // mode: the new file's mode before the umask. passingName: the names the
  // file may have for a moment (the sweepable temporary names of
  // TemporaryName when none is given). False with errno set.
  bool Create(int folder, std::string name, mode_t mode, TPassingName passingName = nullptr);
  // The new file, open for reading and writing; -1 before Create.
  int Handle() const { return fd_; }
  // Flushes the file, names it, and renames it over the target; then makes
  // the rename durable. `beforeRename`, when given, is asked last: on false
  // nothing is renamed and errno is EBUSY. False with errno set; the new file
  // is then gone.
  bool Commit(const std::function<bool()>& beforeRename = nullptr);
  // Closes and removes the new file, unless it was committed.
  void Drop() noexcept;

 private:
  int folder_ = -1;  // borrowed
  std::string name_;
  std::string passing_;  // the new file's name while it has one
  TPassingName passingName_;
  int fd_ = -1;
};

// Puts `bytes` as the file `name` in the folder open as `folder`, through a
// TFileBeside. False with errno in `error`.
bool ReplaceFileAt(int folder, const std::string& name, std::string_view bytes, mode_t mode, int& error,
                   const TPassingName& passingName = nullptr);
// The same for a native path; its folder is opened once here.
bool ReplaceFileAt(const std::string& target, std::string_view bytes, mode_t mode, int& error);

// Makes the names of the folder open as `folder` durable; a failure is
// ignored (the data is on the disk already).
void SyncFolderAt(int folder);

}  // namespace plat
