// Private folders checked through their descriptor, and the runtime folder from the environment, the temporary folder
// or the user's own cache folder.
#include "platform/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/UserFolders.h"

namespace plat {

bool IsPrivateFolder(const TFolderStatus& status, uid_t user) {
  return status.Folder && status.Owner == user && (status.Mode & 077) == 0;
}

bool FolderStatusOf(const std::string& path, TFolderStatus& status) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  status.Folder = S_ISDIR(st.st_mode);
  status.Owner = st.st_uid;
  status.Mode = st.st_mode & 07777;
  return true;
}

int OpenPrivateFolder(const std::string& path, bool make) {
  if (path.empty() || path[0] != '/' || (make && !MakePrivateFolders(path))) return -1;
  const uid_t user = ::geteuid();
  // A link in the folder's place counts only when the user or root made it
  // (a folder kept elsewhere on purpose); the folder it leads to is checked.
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || (S_ISLNK(named.st_mode) && named.st_uid != user && named.st_uid != 0))
    return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !IsPrivateFolder({S_ISDIR(st.st_mode), st.st_uid, st.st_mode & 07777}, user)) {
    ::close(fd);
    return -1;
  }
  return fd;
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
  std::string path = !tempDir.empty() && tempDir[0] == '/' ? tempDir : std::string("/tmp");
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  path += "/tabulo-" + std::to_string(user);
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

std::string SharedTempFolder() {
  const char* temp = std::getenv("TMPDIR");
  return temp != nullptr && temp[0] == '/' ? std::string(temp) : std::string("/tmp");
}

std::string UserRuntimeFolder(std::string* refused) {
  std::string refusedHere;
  std::string folder =
      RuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), SharedTempFolder(), OwnRuntimeFolder(), ::geteuid(), refusedHere);
  if (refused) *refused = std::move(refusedHere);
  return folder;
}

}  // namespace plat
