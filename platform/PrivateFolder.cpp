// The user's folders checked through their descriptor (closed to others, or not writable by them), and the runtime
// folder from the environment, the temporary folder or the user's own cache folder.
#include "platform/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/ErrorReason.h"
#include "platform/UserFolders.h"

namespace plat {

TFolderFault FolderFault(const TFolderStatus& status, uid_t user, TFolderRule rule) {
  if (!status.Folder) return TFolderFault::NoFolder;
  if (status.Owner != user) return TFolderFault::OtherUser;
  const mode_t forbidden = rule == TFolderRule::NoAccess ? 077 : 022;
  return (status.Mode & forbidden) == 0 ? TFolderFault::None : TFolderFault::OpenToOthers;
}

bool IsPrivateFolder(const TFolderStatus& status, uid_t user) {
  return FolderFault(status, user, TFolderRule::NoAccess) == TFolderFault::None;
}

bool FolderStatusOf(const std::string& path, TFolderStatus& status) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  status.Folder = S_ISDIR(st.st_mode);
  status.Owner = st.st_uid;
  status.Mode = st.st_mode & 07777;
  return true;
}

namespace {

// The line that tells the user why the folder was refused.
std::string FaultReason(TFolderFault fault, int errnum) {
  switch (fault) {
    case TFolderFault::ForeignLink:
      return ForeignLinkReason();
    case TFolderFault::OtherUser:
      return OtherUsersFolderReason();
    case TFolderFault::OpenToOthers:
      return OthersMayWriteReason();
    default:
      return ErrnoReason(errnum);
  }
}

}  // namespace

int OpenCheckedFolder(const std::string& path, TFolderRule rule, bool make, std::string* reason, TFolderFault* fault) {
  const auto refuse = [reason, fault](TFolderFault found, int errnum) {
    if (reason) *reason = FaultReason(found, errnum);
    if (fault) *fault = found;
    return -1;
  };
  if (path.empty() || path[0] != '/') return refuse(TFolderFault::NoFolder, ENOENT);
  if (make && !MakePrivateFolders(path)) return refuse(TFolderFault::NoFolder, errno);
  const uid_t user = ::geteuid();
  // A link in the folder's place counts only when the user or root made it
  // (a folder kept elsewhere on purpose); the folder it leads to is checked.
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) return refuse(TFolderFault::NoFolder, errno);
  if (S_ISLNK(named.st_mode) && named.st_uid != user && named.st_uid != 0) return refuse(TFolderFault::ForeignLink, 0);
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return refuse(TFolderFault::NoFolder, errno);
  struct stat st {};
  const TFolderFault found = ::fstat(fd, &st) != 0
                                 ? TFolderFault::NoFolder
                                 : FolderFault({S_ISDIR(st.st_mode), st.st_uid, st.st_mode & 07777}, user, rule);
  if (found != TFolderFault::None) {
    const int failure = errno;
    ::close(fd);
    return refuse(found, failure);
  }
  return fd;
}

int OpenPrivateFolder(const std::string& path, bool make) {
  return OpenCheckedFolder(path, TFolderRule::NoAccess, make);
}

bool CheckPrivateFolder(const std::string& path) {
  const int fd = OpenPrivateFolder(path);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string RuntimeFolder(const char* runtimeDir, const std::string& tempDir, const std::string& ownDir, uid_t user,
                          std::string& refused) {
  refused.clear();
  // A runtime folder others may write to (one left from another user after
  // su, or a shared one) could hold their files: not used.
  TFolderStatus status;
  if (runtimeDir && runtimeDir[0] == '/' && FolderStatusOf(runtimeDir, status) && IsPrivateFolder(status, user))
    return runtimeDir;
  std::string path = SharedTempFolder(tempDir.c_str());
  if (path != "/") path += '/';
  path += "tabulo-" + std::to_string(user);
  // Refused when someone else made it or others may enter it.
  if ((::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && FolderStatusOf(path, status) &&
      IsPrivateFolder(status, user))
    return path;
  refused = path;
  // Anyone may make that name in a shared folder first; the user's own folder
  // cannot be taken so, and every start of the user falls back to the same.
  if (CheckPrivateFolder(ownDir)) {
    refused.clear();
    return ownDir;
  }
  if (!ownDir.empty()) refused += ", " + ownDir;
  return {};
}

std::string OwnRuntimeFolder() {
  const std::string cache = ProgramCacheFolder();
  return cache.empty() ? std::string() : cache + "/run";
}

std::string SharedTempFolder(const char* tmpdir) {
  // A relative folder would be another one from each current folder.
  std::string folder = tmpdir != nullptr && tmpdir[0] == '/' ? std::string(tmpdir) : std::string("/tmp");
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string SharedTempFolder() { return SharedTempFolder(std::getenv("TMPDIR")); }

std::string UserRuntimeFolder(std::string* refused) {
  std::string refusedHere;
  std::string folder =
      RuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), SharedTempFolder(), OwnRuntimeFolder(), ::geteuid(), refusedHere);
  if (refused) *refused = std::move(refusedHere);
  return folder;
}

}  // namespace plat
