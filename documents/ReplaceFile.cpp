// TReplacingFile: the route per target, a new file linked over it, or an in-place write after a cache copy.
#include "documents/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "platform/CacheFolder.h"
#include "platform/NativePath.h"
#include "platform/SysText.h"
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

// The copies of a file's old content are named after the file: its own name
// with the mark of its resolved path and a drawn number before its extension,
// so the copy opens like the file and the copies of one file are found again.
struct TCopyName {
  std::string head;       // the stem and the mark, up to the drawn number
  std::string extension;  // from the last ".", at most 16 bytes
};

TCopyName CopyNameOf(const std::string& target) {
  std::string name = target.substr(target.rfind('/') + 1);
  size_t dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  std::string stem = name.substr(0, dot);
  TCopyName copy;
  copy.extension = name.substr(dot, 16);
  // Room for the mark and the number within a file name's 255 bytes, cut between characters.
  if (stem.size() > 200) {
    stem.resize(200);
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
  }
  uint64_t mark = 1469598103934665603ull;  // FNV-1a over the resolved path
  for (const char c : target) mark = (mark ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char text[24];
  std::snprintf(text, sizeof text, "-%016llX-", static_cast<unsigned long long>(mark));
  copy.head = stem + text;
  return copy;
}

std::string NewCopyName(const std::string& target) {
  const TCopyName copy = CopyNameOf(target);
  char number[16];
  std::snprintf(number, sizeof number, "%08X", Draw());
  return copy.head + number + copy.extension;
}

bool IsCopyName(const std::string& name, const TCopyName& copy) {
  if (name.size() != copy.head.size() + 8 + copy.extension.size() ||
      name.compare(0, copy.head.size(), copy.head) != 0 ||
      name.compare(name.size() - copy.extension.size(), std::string::npos, copy.extension) != 0)
    return false;
  for (size_t i = copy.head.size(); i < copy.head.size() + 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::islower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// Calls each(name, status) for each copy of the resolved target's old content
// in the folder open as folderFd: the user's regular files of that name.
void ForEachCopy(int folderFd, const std::string& target,
                 const std::function<void(const std::string&, const struct stat&)>& each) {
  const int listed = ::dup(folderFd);
  if (listed < 0) return;
  DIR* dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return;
  }
  ::rewinddir(dir);
  const TCopyName copy = CopyNameOf(target);
  std::vector<std::pair<std::string, struct stat>> found;
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st;
    if (IsCopyName(entry->d_name, copy) && plat::IsOwnFileAt(folderFd, entry->d_name, st))
      found.emplace_back(entry->d_name, st);
  }
  ::closedir(dir);
  for (const auto& [name, st] : found) each(name, st);
}

// The path resolved as a save resolves it: links followed to the file.
std::string ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Removes every copy of the resolved target's old content; the cache folder
// is not made for it.
void RemoveCopies(const std::string& target) {
  std::string cache;
  const int folder = plat::OpenUserCacheFolder(cache, false);
  if (folder < 0) return;
  ForEachCopy(folder, target,
              [&](const std::string& name, const struct stat&) { ::unlinkat(folder, name.c_str(), 0); });
  ::close(folder);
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

bool LeadsThroughForeignLink(const std::string& nativePath, uid_t user) {
  // The path is walked as the system resolves it, a part at a time, each
  // link replaced by what it holds.
  std::vector<std::string> left;  // the parts still to walk, the next one last
  const auto push = [&left](const std::string& path) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= path.size();) {
      size_t slash = path.find('/', at);
      if (slash == std::string::npos) slash = path.size();
      if (slash > at) parts.push_back(path.substr(at, slash - at));
      at = slash + 1;
    }
    left.insert(left.end(), parts.rbegin(), parts.rend());
  };
  std::string walked;
  if (nativePath.empty() || nativePath[0] != '/') {
    char current[PATH_MAX];
    if (::getcwd(current, sizeof current) == nullptr) return false;
    walked = current;
    if (walked == "/") walked.clear();
  }
  push(nativePath);
  for (int links = 0; !left.empty();) {
    const std::string part = std::move(left.back());
    left.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      walked.resize(walked.empty() ? 0 : walked.rfind('/'));
      continue;
    }
    const std::string next = walked + "/" + part;
    struct stat st;
    if (::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      walked = next;
      continue;
    }
    if (st.st_uid != user && st.st_uid != 0) return true;
    // A circle of links is the system's to refuse when the file is opened.
    if (++links > 40) return false;
    char held[PATH_MAX];
    const ssize_t n = ::readlink(next.c_str(), held, sizeof held - 1);
    if (n < 0) return false;
    held[n] = 0;
    if (held[0] == '/') walked.clear();
    push(held);
  }
  return false;
}

std::string UnfinishedSaveCopy(const std::string& nativePath) {
  std::string cache;
  const int folder = plat::OpenUserCacheFolder(cache, false);
  if (folder < 0) return {};
  std::string newest;
  struct timespec newestTime {};
  ForEachCopy(folder, ResolvedPath(nativePath), [&](const std::string& name, const struct stat& st) {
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

TReplacingFile::TReplacingFile(const std::string& nativeTarget) : target_(nativeTarget) {
  if (LeadsThroughForeignLink(target_, ::geteuid()))
    throw EFCreateError("Cannot create file: the path leads through another user's link");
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
    target_ = ResolvedPath(target_);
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
  // A restore writes through this one, also once the stream is closed.
  targetFd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (targetFd_ < 0) throw EFCreateError("Cannot open the file to write it in place");
  try {
    KeepOldContent(fd, st.st_size);
  } catch (...) {
    DropCopy();  // the constructor fails: no destructor closes them
    throw;
  }
}

void TReplacingFile::KeepOldContent(int fd, int64_t size) {
  std::string cache;
  const int folder = plat::OpenUserCacheFolder(cache);
  if (folder < 0) throw EFCreateError("No cache folder for a copy of the old content");
  std::string name;
  copyFd_ = plat::CreateUniqueFile([&] { return NewCopyName(target_); }, 0600, name, folder);
  if (copyFd_ < 0) {
    ::close(folder);
    throw EFCreateError("Cannot create a copy of the old content");
  }
  copyPath_ = cache + "/" + name;
  if (!CopyAll(fd, copyFd_, size) || ::fsync(copyFd_) != 0) {
    ::unlinkat(folder, name.c_str(), 0);
    ::close(folder);
    DropCopy();
    throw EFCreateError("Cannot keep a copy of the old content");
  }
  ::fsync(folder);
  ::close(folder);
  oldSize_ = size;
}

// Forgets the copy, leaving the file where it is, and closes what a restore
// would have used.
void TReplacingFile::DropCopy() noexcept {
  if (copyFd_ >= 0) ::close(copyFd_);
  copyFd_ = -1;
  copyPath_.clear();
  if (targetFd_ >= 0) ::close(targetFd_);
  targetFd_ = -1;
}

TReplacingFile::~TReplacingFile() {
  if (!committed_) Abandon();
  DropCopy();
}

void TReplacingFile::Commit() {
  if (route_ == TSaveRoute::InPlace) {
    const off_t end = ::lseek(stream_->Handle(), 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(stream_->Handle(), end) != 0) throw EWriteError("Cannot end the file");
    stream_->Flush();
    stream_->Close();
    committed_ = true;
    // The copy of this save and those that earlier unfinished saves left.
    DropCopy();
    RemoveCopies(target_);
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
  // Copies left by earlier unfinished saves in place are of no more use.
  RemoveCopies(ResolvedPath(target_));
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
// whatever names have been put in their places meanwhile.
void TReplacingFile::RestoreOldContent() noexcept {
  if (copyFd_ < 0 || targetFd_ < 0) return;
  if (CopyAll(copyFd_, targetFd_, oldSize_) && ::ftruncate(targetFd_, oldSize_) == 0) ::fsync(targetFd_);
}
