#include "platform/UniqueFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

int CreateUniqueFile(const std::function<std::string()>& nextName, mode_t mode, std::string& path) {
  for (int attempt = 0; attempt < kUniqueFileTries; ++attempt) {
    path = nextName();
    if (path.empty()) break;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST && errno != EINTR) break;
  }
  path.clear();
  return -1;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace plat
