// The user's cache folder: $XDG_CACHE_HOME/Tabulo or ~/.cache/Tabulo, made private and checked to be the user's own.
#include "platform/CacheFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ErrorReason.h"
#include "platform/PrivateFolder.h"
#include "platform/UserFolders.h"

namespace plat {

namespace {

// Why OpenPrivateFolder refused the folder, told from what is there now.
std::string RefusalReason(const std::string& folder, int failure) {
  const uid_t user = ::geteuid();
  struct stat named {
  }, st{};
  if (::lstat(folder.c_str(), &named) != 0) return ErrnoReason(failure != 0 ? failure : ENOENT);
  if (S_ISLNK(named.st_mode) && named.st_uid != user && named.st_uid != 0) return ForeignLinkReason();
  if (::stat(folder.c_str(), &st) != 0) return ErrnoReason(errno);
  if (!S_ISDIR(st.st_mode)) return ErrnoReason(ENOTDIR);
  if (st.st_uid != user) return OtherUsersFolderReason();
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return OthersMayWriteReason();
  return ErrnoReason(failure != 0 ? failure : EACCES);
}

}  // namespace

int OpenUserCacheFolder(std::string& folder, bool make, std::string* reason) {
  folder = ProgramCacheFolder();
  errno = 0;
  const int fd = folder.empty() ? -1 : OpenPrivateFolder(folder, make);
  if (fd < 0 && reason != nullptr) *reason = folder.empty() ? ErrnoReason(ENOENT) : RefusalReason(folder, errno);
  return fd;
}

bool UserCacheFolder(std::string& folder) {
  const int fd = OpenUserCacheFolder(folder);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace plat
