// TReplacingFile: the route per target, a new file renamed over it, or an in-place write after a cache copy.
#include "documents/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "documents/OldContentCopy.h"
#include "platform/CacheFolder.h"
#include "platform/HoleCopy.h"
#include "platform/NativePath.h"
#include "platform/SysText.h"
#include "platform/UniqueFile.h"

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes every copy of the old content of the file with that identity (or,
// named the earlier way, of that resolved path); the cache folder is not
// made for it.
void RemoveCopies(const TFileIdentity* id, const std::string& resolvedPath) {
  std::string cache;
  const int folder = plat::OpenUserCacheFolder(cache, false);
  if (folder < 0) return;
  ForEachCopy(folder, id, resolvedPath,
              [&](const std::string& name, const struct stat&) { ::unlinkat(folder, name.c_str(), 0); });
  ::close(folder);
}

}  // namespace

std::string UnfinishedSaveCopy(const std::string& nativePath) {
  std::string cache;
  const int folder = plat::OpenUserCacheFolder(cache, false);
  if (folder < 0) return {};
  // The copies of the file the path now names, and those an earlier version
  // named after the path.
  struct stat file;
  const bool exists = ::stat(nativePath.c_str(), &file) == 0;
  const TFileIdentity id = IdentityOf(file);
  char resolved[PATH_MAX];
  const std::string path = ::realpath(nativePath.c_str(), resolved) != nullptr ? resolved : nativePath;
  std::string newest;
  struct timespec newestTime {};
  ForEachCopy(folder, exists ? &id : nullptr, path, [&](const std::string& name, const struct stat& st) {
    if (newest.empty() || st.st_mtim.tv_sec > newestTime.tv_sec ||
        (st.st_mtim.tv_sec == newestTime.tv_sec && st.st_mtim.tv_nsec > newestTime.tv_nsec)) {
      newest = name;
      newestTime = st.st_mtim;
    }
  });
  ::close(folder);
  return newest.empty() ? std::string() : cache + "/" + newest;
}

std::string UnfinishedSaveNotice(const std::string& fileName) {
  std::string native;
  if (!plat::NativePath(fileName, native)) return {};
  const std::string copy = UnfinishedSaveCopy(native);
  if (copy.empty()) return {};
  std::string shown;
  if (!plat::SystemPath(copy, shown)) shown = copy;
  return "\r\n" + JText("元の内容は次のファイルに残してあります。") + "\r\n" + shown;
}

TSaveRoute ChooseSaveRoute(const TSaveTarget& target) {
  if (!target.exists) return TSaveRoute::Replace;
  return target.ownedByUser && target.links == 1 && target.folderWritable ? TSaveRoute::Replace : TSaveRoute::InPlace;
}

TReplacingFile::TReplacingFile(const std::string& nativeTarget) {
  switch (place_.Find(nativeTarget, ::geteuid())) {
    case TSavePathFault::None:
      break;
    case TSavePathFault::ForeignLink:
      throw EFCreateError("Cannot create file: the path leads through another user's link");
    case TSavePathFault::LinkToNoFile:
      throw EFCreateError("Cannot create file: the link leads to no file");
    case TSavePathFault::NoFolder:
      throw EFCreateError("Cannot create file: no such folder");
  }
  try {
    OpenTarget();
    TSaveTarget facts;
    facts.exists = targetFd_ >= 0;
    facts.ownedByUser = facts.exists && old_.st_uid == ::geteuid();
    facts.links = facts.exists ? old_.st_nlink : 1;
    facts.folderWritable = ::faccessat(place_.Folder(), ".", W_OK | X_OK, 0) == 0;
    route_ = ChooseSaveRoute(facts);
    if (route_ == TSaveRoute::Replace && OpenReplacement()) return;
    route_ = TSaveRoute::InPlace;
    OpenInPlace();
  } catch (...) {
    // The constructor fails: no destructor closes them.
    stream_.reset();
    replacement_.Drop();
    DropCopy();
    if (targetFd_ >= 0) ::close(targetFd_);
    throw;
  }
}

// Opens the file the walk found, if any, without following a link put under
// its name since, and checks on the descriptor that it is that file. Opening
// it for writing also refuses a file the user may not write.
void TReplacingFile::OpenTarget() {
  if (!place_.Exists()) return;
  if (!S_ISREG(place_.Status().st_mode)) throw EFCreateError("Cannot create file: not a regular file");
  // Non-blocking, so that a device or pipe swapped in cannot hang the open.
  targetFd_ = ::openat(place_.Folder(), place_.Name().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (targetFd_ < 0) throw EFCreateError("Cannot create file: not writable");
  if (::fstat(targetFd_, &old_) != 0 || !S_ISREG(old_.st_mode) || !SameFile(old_, place_.Status()))
    throw EFCreateError("Cannot create file: the file changed while it was opened");
  ::fcntl(targetFd_, F_SETFL, ::fcntl(targetFd_, F_GETFL) & ~O_NONBLOCK);
}

// False when the new file could not take the old one's group: the file is
// then better written in place.
bool TReplacingFile::OpenReplacement() {
  plat::RemoveStaleTemporariesAt(place_.Folder());
  const bool exists = targetFd_ >= 0;
  // A new file gets 0666 under the user's umask, as any new file of the user.
  // One that replaces a file starts private and takes that file's mode below,
  // so it is never open to more users than the file it replaces.
  if (!replacement_.Create(place_.Folder(), place_.Name(), exists ? 0600 : 0666))
    throw EFCreateError("Cannot create file");
  const int fd = replacement_.Handle();
  if (exists) {
    struct stat made;
    if (::fchown(fd, old_.st_uid, old_.st_gid) != 0 &&
        (::fstat(fd, &made) != 0 || made.st_uid != old_.st_uid || made.st_gid != old_.st_gid)) {
      replacement_.Drop();
      return false;
    }
    ::fchmod(fd, old_.st_mode & 07777);
  }
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) throw EFCreateError("Cannot create file");
  stream_ = std::make_unique<TFileStream>(own);
  return true;
}

void TReplacingFile::OpenInPlace() {
  const int fd = ::fcntl(targetFd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) throw EFCreateError("Cannot open the file to write it in place");
  stream_ = std::make_unique<TFileStream>(fd);
  KeepOldContent();
}

void TReplacingFile::KeepOldContent() {
  std::string cache;
  const int folder = plat::OpenUserCacheFolder(cache);
  if (folder < 0) throw EFCreateError("No cache folder for a copy of the old content");
  std::string name;
  copyFd_ = plat::CreateUniqueFile([&] { return NewCopyName(place_.Name(), IdentityOf(old_), plat::DrawNumber()); },
                                   0600, name, folder);
  if (copyFd_ < 0) {
    ::close(folder);
    throw EFCreateError("Cannot create a copy of the old content");
  }
  copyPath_ = cache + "/" + name;
  // The holes of a sparse file stay holes: a large empty note costs the
  // cache only the data it holds.
  if (!plat::CopyKeepingHoles(targetFd_, copyFd_, old_.st_size, 0) || ::fsync(copyFd_) != 0) {
    ::unlinkat(folder, name.c_str(), 0);
    ::close(folder);
    DropCopy();
    throw EFCreateError("Cannot keep a copy of the old content");
  }
  plat::SyncFolderAt(folder);
  ::close(folder);
}

// Forgets the copy, leaving the file where it is.
void TReplacingFile::DropCopy() noexcept {
  if (copyFd_ >= 0) ::close(copyFd_);
  copyFd_ = -1;
  copyPath_.clear();
}

TReplacingFile::~TReplacingFile() {
  if (!committed_) Abandon();
  DropCopy();
  if (targetFd_ >= 0) ::close(targetFd_);
}

// The target's name in its folder still holds the file that was checked, or
// still nothing for a new file: the new file never takes the place of
// anything else put there meanwhile.
bool TReplacingFile::NameStillLeadsToTarget() const {
  struct stat now;
  if (::fstatat(place_.Folder(), place_.Name().c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT && targetFd_ < 0;
  return targetFd_ >= 0 && SameFile(now, old_);
}

void TReplacingFile::Commit() {
  const TFileIdentity old = IdentityOf(old_);
  if (route_ == TSaveRoute::InPlace) {
    const off_t end = ::lseek(stream_->Handle(), 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(stream_->Handle(), end) != 0) throw EWriteError("Cannot end the file");
    stream_->Flush();
    stream_->Close();
    committed_ = true;
    // The copy of this save and those that earlier unfinished saves left.
    DropCopy();
    RemoveCopies(&old, place_.Path());
    return;
  }
  stream_->Flush();
  stream_->Close();
  if (!replacement_.Commit([this] { return NameStillLeadsToTarget(); })) throw EWriteError("Cannot replace the file");
  committed_ = true;
  // Copies left by earlier unfinished saves in place are of no more use.
  RemoveCopies(targetFd_ >= 0 ? &old : nullptr, place_.Path());
}

std::string TReplacingFile::Abandon() noexcept {
  if (committed_ || abandoned_) return committed_ ? "" : copyPath_;
  abandoned_ = true;
  if (route_ == TSaveRoute::Replace) {
    stream_.reset();
    replacement_.Drop();
    return "";
  }
  if (copyPath_.empty()) return "";
  // Untouched when nothing was written yet; the copy is then not needed.
  const bool untouched = targetFd_ >= 0 && ::lseek(targetFd_, 0, SEEK_CUR) == 0;
  if (untouched) {
    stream_.reset();
    ::unlink(copyPath_.c_str());
    DropCopy();
    return "";
  }
  stream_.reset();
  RestoreOldContent();
  const std::string copy = copyPath_;
  DropCopy();
  copyPath_ = copy;
  return copy;
}

// Through the descriptors: the copy this save wrote and the target it opened,
// whatever names have been put in their places meanwhile. Only what the save
// wrote over differs from the copy: holes of the copy below that are cleared.
void TReplacingFile::RestoreOldContent() noexcept {
  if (copyFd_ < 0 || targetFd_ < 0) return;
  const off_t written = ::lseek(targetFd_, 0, SEEK_CUR);
  if (plat::CopyKeepingHoles(copyFd_, targetFd_, old_.st_size, written < 0 ? old_.st_size : written))
    ::fsync(targetFd_);
}
