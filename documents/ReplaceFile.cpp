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
#include "platform/ErrorReason.h"
#include "platform/HoleCopy.h"
#include "platform/NativePath.h"
#include "platform/SysText.h"
#include "platform/UniqueFile.h"

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// errno is taken first: building the texts may change it.
template <typename TError>
[[noreturn]] void ThrowErrno(const char* what) {
  const int failure = errno;
  throw TError(what, plat::ErrnoReason(failure));
}

// Removes every copy of the old content of the file with that key (or,
// named the earlier way, of that resolved path); the cache folder is not
// made for it.
void RemoveCopies(const TCopyKey* key, const std::string& resolvedPath) {
  std::string cache;
  const int folder = plat::OpenUserCacheFolder(cache, false);
  if (folder < 0) return;
  ForEachCopy(folder, key, resolvedPath,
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
  TCopyKey key;
  const bool exists = CopyKeyOf(nativePath, key);
  char resolved[PATH_MAX];
  const std::string path = ::realpath(nativePath.c_str(), resolved) != nullptr ? resolved : nativePath;
  std::string newest;
  struct timespec newestTime {};
  ForEachCopy(folder, exists ? &key : nullptr, path, [&](const std::string& name, const struct stat& st) {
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
    case plat::TPlaceFault::None:
      break;
    case plat::TPlaceFault::ForeignLink:
      throw EFCreateError("Cannot create file: the path leads through another user's link", plat::ForeignLinkReason());
    case plat::TPlaceFault::LinkToNoFile:
      throw EFCreateError("Cannot create file: the link leads to no file", plat::ErrnoReason(place_.Error()));
    case plat::TPlaceFault::NoFolder:
      throw EFCreateError("Cannot create file: no such folder", plat::ErrnoReason(place_.Error()));
  }
  // A link that leads nowhere is no place to make a note: the user meant the file it names.
  if (place_.ThroughLink() && !place_.Exists())
    throw EFCreateError("Cannot create file: the link leads to no file", plat::ErrnoReason(ENOENT));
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
  if (S_ISDIR(place_.Status().st_mode)) throw EFCreateError("Cannot create file: a folder", plat::ErrnoReason(EISDIR));
  if (!S_ISREG(place_.Status().st_mode))
    throw EFCreateError("Cannot create file: not a regular file", plat::NotRegularFileReason());
  // Non-blocking, so that a device or pipe swapped in cannot hang the open.
  targetFd_ = ::openat(place_.Folder(), place_.Name().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (targetFd_ < 0) ThrowErrno<EFCreateError>("Cannot create file: not writable");
  if (::fstat(targetFd_, &old_) != 0 || !S_ISREG(old_.st_mode) || !SameFile(old_, place_.Status()))
    throw EFCreateError("Cannot create file: the file changed while it was opened", plat::ErrnoReason(EBUSY));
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
    ThrowErrno<EFCreateError>("Cannot create file");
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
  if (own < 0) ThrowErrno<EFCreateError>("Cannot create file");
  stream_ = std::make_unique<TFileStream>(own);
  return true;
}

void TReplacingFile::OpenInPlace() {
  const int fd = ::fcntl(targetFd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) ThrowErrno<EFCreateError>("Cannot open the file to write it in place");
  stream_ = std::make_unique<TFileStream>(fd);
  KeepOldContent();
}

void TReplacingFile::KeepOldContent() {
  std::string cache, refused;
  cacheFd_ = plat::OpenUserCacheFolder(cache, true, &refused);
  if (cacheFd_ < 0) throw EFCreateError("No cache folder for a copy of the old content", refused);
  TCopyKey key;
  if (!CopyKeyOf(targetFd_, key)) ThrowErrno<EFCreateError>("Cannot read the file's identity");
  copyFd_ = plat::CreateUniqueFile([&] { return NewCopyName(place_.Name(), key, plat::DrawNumber()); }, 0600, copyName_,
                                   cacheFd_);
  if (copyFd_ < 0) {
    const std::string reason = errno == EEXIST ? plat::NoFreeNameReason() : plat::ErrnoReason(errno);
    DropCopy();
    throw EFCreateError("Cannot create a copy of the old content", reason);
  }
  copyPath_ = cache + "/" + copyName_;
  // The holes of a sparse file stay holes: a large empty note costs the
  // cache only the data it holds.
  if (!plat::CopyKeepingHoles(targetFd_, copyFd_, old_.st_size, 0) || ::fsync(copyFd_) != 0) {
    const std::string reason = plat::ErrnoReason(errno);
    RemoveCopy();
    throw EFCreateError("Cannot keep a copy of the old content", reason);
  }
  plat::SyncFolderAt(cacheFd_);
}

// Forgets the copy, leaving the file where it is.
void TReplacingFile::DropCopy() noexcept {
  if (copyFd_ >= 0) ::close(copyFd_);
  if (cacheFd_ >= 0) ::close(cacheFd_);
  copyFd_ = cacheFd_ = -1;
  copyPath_.clear();
  copyName_.clear();
}

// Removes the copy this save made: through the cache folder it was made in,
// and only while its name there still holds that very file.
void TReplacingFile::RemoveCopy() noexcept {
  struct stat copy {
  }, named{};
  if (copyFd_ >= 0 && cacheFd_ >= 0 && !copyName_.empty() && ::fstat(copyFd_, &copy) == 0 &&
      ::fstatat(cacheFd_, copyName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(copy, named))
    ::unlinkat(cacheFd_, copyName_.c_str(), 0);
  DropCopy();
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
  TCopyKey old;
  const bool known = targetFd_ >= 0 && CopyKeyOf(targetFd_, old);
  if (route_ == TSaveRoute::InPlace) {
    const off_t end = ::lseek(stream_->Handle(), 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(stream_->Handle(), end) != 0) ThrowErrno<EWriteError>("Cannot end the file");
    stream_->Flush();
    stream_->Close();
    committed_ = true;
    // The copy of this save and those that earlier unfinished saves left.
    RemoveCopy();
    RemoveCopies(known ? &old : nullptr, place_.Path());
    return;
  }
  stream_->Flush();
  stream_->Close();
  if (!replacement_.Commit([this] { return NameStillLeadsToTarget(); }))
    ThrowErrno<EWriteError>("Cannot replace the file");
  committed_ = true;
  // Copies left by earlier unfinished saves in place are of no more use.
  RemoveCopies(known ? &old : nullptr, place_.Path());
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
  // Untouched when nothing was written yet, or put back to the last byte (a
  // full disk stops a write where it would grow the file, and the bytes it
  // wrote over go back in place): the copy is then not needed.
  const bool untouched = targetFd_ >= 0 && ::lseek(targetFd_, 0, SEEK_CUR) == 0;
  stream_.reset();
  if (untouched || RestoreOldContent()) {
    RemoveCopy();
    return "";
  }
  const std::string copy = copyPath_;
  DropCopy();
  copyPath_ = copy;
  return copy;
}

// Through the descriptors: the copy this save wrote and the target it opened,
// whatever names have been put in their places meanwhile. Only what the save
// wrote over differs from the copy: holes of the copy below that are cleared.
// True when the target holds its old content again and it is on the disk.
bool TReplacingFile::RestoreOldContent() noexcept {
  if (copyFd_ < 0 || targetFd_ < 0) return false;
  const off_t written = ::lseek(targetFd_, 0, SEEK_CUR);
  return plat::CopyKeepingHoles(copyFd_, targetFd_, old_.st_size, written < 0 ? old_.st_size : written) &&
         ::fsync(targetFd_) == 0;
}
