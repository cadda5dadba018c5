// TReplacingFile: the route per target, a new file linked over it, or an in-place write after a cache copy.
#include "documents/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/CacheFolder.h"
#include "platform/UniqueFile.h"

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

unsigned Draw() {
  static std::mt19937 draw{std::random_device{}()};
  return static_cast<unsigned>(draw());
}

// The name of the copy of target's old content in the cache folder: the
// file's own name with a drawn number before its extension, so the copy
// opens like the file.
std::string CopyName(const std::string& cache, const std::string& target) {
  std::string name = target.substr(target.rfind('/') + 1);
  size_t dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  std::string stem = name.substr(0, dot);
  const std::string extension = name.substr(dot, 16);
  // Room for the number within a file name's 255 bytes, cut between characters.
  if (stem.size() > 200) {
    stem.resize(200);
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
  }
  char number[16];
  std::snprintf(number, sizeof number, "-%08X", Draw());
  return cache + "/" + stem + number + extension;
}

bool CopyAll(int from, int to, int64_t size) {
  std::vector<char> buffer(kCopyChunk);
  for (int64_t at = 0; at < size;) {
    const ssize_t n = ::pread(from, buffer.data(), static_cast<size_t>(std::min<int64_t>(size - at, kCopyChunk)), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (ssize_t put = 0; put < n;) {
      const ssize_t w = ::pwrite(to, buffer.data() + put, static_cast<size_t>(n - put), at + put);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      put += w;
    }
    at += n;
  }
  return true;
}

}  // namespace

TSaveRoute ChooseSaveRoute(const TSaveTarget& target) {
  if (!target.exists) return TSaveRoute::Replace;
  return target.ownedByUser && target.links == 1 && target.folderWritable ? TSaveRoute::Replace : TSaveRoute::InPlace;
}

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
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) throw EFCreateError("Cannot create file: not a regular file");
    // A read-only file is not replaced behind the user's back.
    if (::access(target_.c_str(), W_OK) != 0) throw EFCreateError("Cannot create file: not writable");
    // A path through linked folders is saved where it leads.
    char resolved[PATH_MAX];
    if (::realpath(target_.c_str(), resolved) != nullptr) target_ = resolved;
  }
  folder_ = FolderOf(target_);

  TSaveTarget facts;
  facts.exists = exists;
  facts.ownedByUser = exists && st.st_uid == ::geteuid();
  facts.links = exists ? st.st_nlink : 1;
  facts.folderWritable = ::access(folder_.c_str(), W_OK | X_OK) == 0;
  route_ = ChooseSaveRoute(facts);
  if (route_ == TSaveRoute::Replace && OpenReplacement(st, exists)) return;
  route_ = TSaveRoute::InPlace;
  OpenInPlace(st);
}

// False when the new file could not take the old one's group: the file is
// then better written in place.
bool TReplacingFile::OpenReplacement(const struct stat& old, bool exists) {
  plat::RemoveStaleTemporaries(folder_);
  // A new file gets 0666 under the user's umask, as any new file of the user.
  // One that replaces a file starts private and takes that file's mode below,
  // so it is never open to more users than the file it replaces.
  const mode_t mode = exists ? 0600 : 0666;
  // Linking an unnamed file goes through /proc; without it the file is named from the start.
  int fd = ::access("/proc/self/fd", X_OK) == 0 ? plat::CreateUnnamedFile(folder_, mode) : -1;
  if (fd < 0) {
    fd = plat::CreateUniqueFile([&] { return plat::TemporaryNameIn(folder_, Draw()); }, mode, tempPath_);
    if (fd < 0) throw EFCreateError("Cannot create file");
  }
  stream_ = std::make_unique<TFileStream>(fd);
  if (exists) {
    struct stat made;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        (::fstat(fd, &made) != 0 || made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
      stream_.reset();
      if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
      tempPath_.clear();
      return false;
    }
    ::fchmod(fd, old.st_mode & 07777);
  }
  return true;
}

void TReplacingFile::OpenInPlace(const struct stat& old) {
  const int fd = ::open(target_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw EFCreateError("Cannot open the file to write it in place");
  stream_ = std::make_unique<TFileStream>(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != old.st_dev || st.st_ino != old.st_ino)
    throw EFCreateError("The file changed while it was opened");
  KeepOldContent(fd, st.st_size);
}

void TReplacingFile::KeepOldContent(int fd, int64_t size) {
  std::string cache;
  if (!plat::UserCacheFolder(cache)) throw EFCreateError("No cache folder for a copy of the old content");
  const int copy = plat::CreateUniqueFile([&] { return CopyName(cache, target_); }, 0600, copyPath_);
  if (copy < 0) throw EFCreateError("Cannot create a copy of the old content");
  const bool kept = CopyAll(fd, copy, size) && ::fsync(copy) == 0;
  if (::close(copy) != 0 || !kept) {
    ::unlink(copyPath_.c_str());
    copyPath_.clear();
    throw EFCreateError("Cannot keep a copy of the old content");
  }
  plat::SyncFolder(cache);
  oldSize_ = size;
}

TReplacingFile::~TReplacingFile() {
  if (!committed_) Abandon();
}

void TReplacingFile::Commit() {
  if (route_ == TSaveRoute::InPlace) {
    const off_t end = ::lseek(stream_->Handle(), 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(stream_->Handle(), end) != 0) throw EWriteError("Cannot end the file");
    stream_->Flush();
    stream_->Close();
    committed_ = true;
    ::unlink(copyPath_.c_str());
    copyPath_.clear();
    return;
  }
  stream_->Flush();
  if (tempPath_.empty()) {
    std::string name;
    for (int attempt = 0; attempt < plat::kUniqueFileTries && tempPath_.empty(); ++attempt) {
      name = plat::TemporaryNameIn(folder_, Draw());
      if (plat::NameUnnamedFile(stream_->Handle(), name))
        tempPath_ = name;
      else if (errno != EEXIST)
        break;
    }
    if (tempPath_.empty()) throw EWriteError("Cannot name the new file");
  }
  stream_->Close();
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) throw EWriteError("Cannot replace the file");
  committed_ = true;
  tempPath_.clear();
  // Make the rename itself durable; the data is already safe if this fails.
  plat::SyncFolder(folder_);
}

std::string TReplacingFile::Abandon() noexcept {
  if (committed_ || abandoned_) return committed_ ? "" : copyPath_;
  abandoned_ = true;
  if (route_ == TSaveRoute::Replace) {
    stream_.reset();
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    return "";
  }
  if (copyPath_.empty()) return "";
  // Untouched when nothing was written yet; the copy is then not needed.
  const bool untouched = stream_ && stream_->Handle() >= 0 && ::lseek(stream_->Handle(), 0, SEEK_CUR) == 0;
  stream_.reset();
  if (untouched) {
    ::unlink(copyPath_.c_str());
    copyPath_.clear();
    return "";
  }
  RestoreOldContent();
  return copyPath_;
}

void TReplacingFile::RestoreOldContent() noexcept {
  const int from = ::open(copyPath_.c_str(), O_RDONLY | O_CLOEXEC);
  const int to = ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (from >= 0 && to >= 0 && CopyAll(from, to, oldSize_) && ::ftruncate(to, oldSize_) == 0) ::fsync(to);
  if (from >= 0) ::close(from);
  if (to >= 0) ::close(to);
}
