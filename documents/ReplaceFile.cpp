#include "ReplaceFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kCreateTries = 100;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

TReplacingFile::TReplacingFile(const std::string& nativeTarget) : target_(nativeTarget) {
  struct stat st;
  bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) throw EFCreateError("Cannot create file: not a regular file");
    // A read-only file is not replaced behind the user's back.
    if (::access(target_.c_str(), W_OK) != 0) throw EFCreateError("Cannot create file: not writable");
    // Saving through a link writes the file it points to.
    char resolved[PATH_MAX];
    if (::realpath(target_.c_str(), resolved) != nullptr) target_ = resolved;
  }
  folder_ = FolderOf(target_);

  std::random_device seed;
  std::mt19937 draw(seed());
  int fd = -1;
  for (int tries = 0; tries < kCreateTries && fd < 0; ++tries) {
    char name[32];
    std::snprintf(name, sizeof name, "/XT$%08X.$$$", static_cast<unsigned>(draw()));
    tempPath_ = folder_ + name;
    // A new file gets 0666 under the user's umask, as any new file of the user.
    // One that replaces a file starts private and takes that file's mode below,
    // so it is never open to more users than the file it replaces.
    fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    tempPath_.clear();
    throw EFCreateError("Cannot create file");
  }
  if (exists) {
    // Keep the replaced file's owner where allowed (only root may give a file away).
    [[maybe_unused]] int owned = ::fchown(fd, st.st_uid, st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
  }
  stream_ = new TFileStream(fd);
}

TReplacingFile::~TReplacingFile() {
  delete stream_;
  if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void TReplacingFile::Commit() {
  stream_->Flush();
  stream_->Close();
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) throw EWriteError("Cannot replace the file");
  committed_ = true;
  // Make the rename itself durable; the data is already safe if this fails.
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
