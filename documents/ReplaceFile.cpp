#include "documents/ReplaceFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/UniqueFile.h"

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

TReplacingFile::TReplacingFile(const std::string& nativeTarget) : target_(nativeTarget) {
  struct stat st;
  // Saving through a link writes the file it points to. A link that leads
  // nowhere (its file is missing, or links go round in a circle) is refused
  // rather than replaced by a file of its own.
  if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(target_.c_str(), resolved) == nullptr)
      throw EFCreateError("Cannot create file: the link leads to no file");
    target_ = resolved;
  }
  bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) throw EFCreateError("Cannot create file: not a regular file");
    // A read-only file is not replaced behind the user's back.
    if (::access(target_.c_str(), W_OK) != 0) throw EFCreateError("Cannot create file: not writable");
    // A path through linked folders is saved where it leads.
    char resolved[PATH_MAX];
    if (::realpath(target_.c_str(), resolved) != nullptr) target_ = resolved;
  }
  folder_ = FolderOf(target_);

  std::random_device seed;
  std::mt19937 draw(seed());
  // A new file gets 0666 under the user's umask, as any new file of the user.
  // One that replaces a file starts private and takes that file's mode below,
  // so it is never open to more users than the file it replaces.
  const int fd = plat::CreateUniqueFile(
      [&] {
        char name[32];
        std::snprintf(name, sizeof name, "/XT$%08X.$$$", static_cast<unsigned>(draw()));
        return folder_ + name;
      },
      exists ? 0600 : 0666, tempPath_);
  if (fd < 0) throw EFCreateError("Cannot create file");
  if (exists) {
    // Keep the replaced file's owner where allowed (only root may give a file away).
    [[maybe_unused]] int owned = ::fchown(fd, st.st_uid, st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
  }
  stream_ = std::make_unique<TFileStream>(fd);
}

TReplacingFile::~TReplacingFile() {
  stream_.reset();
  if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void TReplacingFile::Commit() {
  stream_->Flush();
  stream_->Close();
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) throw EWriteError("Cannot replace the file");
  committed_ = true;
  // Make the rename itself durable; the data is already safe if this fails.
  plat::SyncFolder(folder_);
}
