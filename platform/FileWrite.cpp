// Writing all bytes, and a new file beside a target renamed over it through the folder's descriptor.
#include "platform/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/UniqueFile.h"

namespace plat {

namespace {

// Runs the write step `put` until every byte is taken; `put` gets the rest of the data, its length
// and the bytes already done. EINTR retries the same piece. A zero count stops the loop as ENOSPC,
// since retrying it would loop forever.
template <typename TPut>
bool WriteAllWith(const void* data, size_t size, TPut put) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t n = put(p + done, size - done, done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, const void* data, size_t size) {
  return WriteAllWith(data, size, [fd](const void* p, size_t n, size_t) { return ::write(fd, p, n); });
}

bool WriteAllAt(int fd, const void* data, size_t size, off_t at) {
  // The offset moves on by `done`, so a short pwrite goes on where it stopped. The descriptor's
  // own position is left as it was.
  return WriteAllWith(data, size, [fd, at](const void* p, size_t n, size_t done) {
    return ::pwrite(fd, p, n, at + static_cast<off_t>(done));
  });
}

bool TFileBeside::Create(int folder, std::string name, mode_t mode, TPassingName passingName) {
  // Drop first, so a second Create closes and removes the file an earlier one made.
  Drop();
  folder_ = folder;
  name_ = std::move(name);
  passingName_ = passingName ? std::move(passingName) : TPassingName([](unsigned draw) { return TemporaryName(draw); });
  // Naming an unnamed file goes through /proc (or needs root's
  // CAP_DAC_READ_SEARCH); without it the file is named from the start.
  if (::access("/proc/self/fd", X_OK) == 0) fd_ = CreateUnnamedFileAt(folder_, ".", mode);
  // Reached when /proc is unusable or the unnamed file could not be made. The file is named at
  // once, with `passing_` handed over; Commit then skips its naming loop when `passing_` is set.
  if (fd_ < 0) fd_ = CreateUniqueFile([&] { return passingName_(DrawNumber()); }, mode, passing_, folder_);
  return fd_ >= 0;
}

bool TFileBeside::Commit(const std::function<bool()>& beforeRename) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  bool ok = ::fsync(fd_) == 0;
  // Only an unnamed file still needs a passing name. A name that exists already (EEXIST) is
  // retried with a fresh draw, up to kUniqueFileTries times; any other failure ends the commit.
  for (int attempt = 0; ok && passing_.empty() && attempt < kUniqueFileTries; ++attempt) {
    const std::string name = passingName_(DrawNumber());
    if (NameUnnamedFileAt(fd_, folder_, name))
      passing_ = name;
    else if (errno != EEXIST)
      ok = false;
  }
  // Every try met a taken name, so there is nothing to rename.
  if (passing_.empty()) ok = false;
  // Space a file system only claims when the file is closed shows here.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) ok = false;
  if (ok && beforeRename && !beforeRename()) {
    errno = EBUSY;
    ok = false;
  }
  if (ok && ::renameat(folder_, passing_.c_str(), folder_, name_.c_str()) != 0) ok = false;
  if (!ok) {
    const int failure = errno;
    Drop();
    errno = failure;
    return false;
  }
  // After the rename the passing name is gone; clearing it keeps the destructor's Drop from
  // unlinking whatever has that name later.
  passing_.clear();
  SyncFolderAt(folder_);
  return true;
}

void TFileBeside::Drop() noexcept {
  const int failure = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!passing_.empty()) ::unlinkat(folder_, passing_.c_str(), 0);
  passing_.clear();
  errno = failure;
}

bool ReplaceFileAt(int folder, const std::string& name, std::string_view bytes, mode_t mode, int& error,
                   const TPassingName& passingName) {
  TFileBeside file;
  if (file.Create(folder, name, mode, passingName) && WriteAll(file.Handle(), bytes.data(), bytes.size()) &&
      file.Commit()) {
    error = 0;
    return true;
  }
  error = errno;
  return false;
}

bool ReplaceFileAt(const std::string& target, std::string_view bytes, mode_t mode, int& error) {
  const size_t slash = target.rfind('/');
  // For example, "notes.txt" gives folder "." and name "notes.txt"; "/a" gives "/" and "a"; "dir/"
  // gives an empty name and so EISDIR.
  const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    error = EISDIR;
    return false;
  }
  const int folder = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    error = errno;
    return false;
  }
  const bool ok = ReplaceFileAt(folder, name, bytes, mode, error);
  ::close(folder);
  return ok;
}

void SyncFolderAt(int folder) {
  // An O_PATH descriptor cannot be synced, so the folder is opened again for reading.
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace plat
