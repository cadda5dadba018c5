// New files under drawn names or none, save temporaries named by process and machine, dead ones removed.
#include "platform/UniqueFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/SystemRandom.h"

namespace plat {

namespace {

// A short mark of this machine: process numbers mean nothing on another one
// that shares the folder.
unsigned MachineMark() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return 0;
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const char* p = host; *p != 0; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
  return hash;
}

// The process number of a name of TemporaryName made on this machine; 0 for any other name.
pid_t TemporaryOwner(const char* name) {
  unsigned pid = 0, machine = 0, random = 0;
  int end = 0;
  if (std::sscanf(name, "XT$%u-%8X-%8X.$$$%n", &pid, &machine, &random, &end) != 3) return 0;
  if (name[end] != 0 || machine != MachineMark() || pid == 0) return 0;
  char again[64];
  std::snprintf(again, sizeof again, "XT$%u-%08X-%08X.$$$", pid, machine, random);
  return std::strcmp(again, name) == 0 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

unsigned DrawNumber() {
  static std::mt19937 draw{[] {
    std::mt19937::result_type seed = 0;
    SystemRandom(&seed, sizeof seed);
    return seed;
  }()};
  return static_cast<unsigned>(draw());
}

int CreateUniqueFile(const std::function<std::string()>& nextName, mode_t mode, std::string& path, int folder) {
  for (int attempt = 0; attempt < kUniqueFileTries; ++attempt) {
    path = nextName();
    if (path.empty()) break;
    const int fd = ::openat(folder, path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST && errno != EINTR) break;
  }
  path.clear();
  return -1;
}

int CreateUnnamedFile(const std::string& folder, mode_t mode) { return CreateUnnamedFileAt(AT_FDCWD, folder, mode); }

int CreateUnnamedFileAt(int folder, const std::string& name, mode_t mode) {
  int fd;
  do fd = ::openat(folder, name.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool NameUnnamedFileAt(int fd, int folder, const std::string& name) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // A name taken keeps its EEXIST. Without /proc the link needs
  // CAP_DAC_READ_SEARCH, which root has.
  if (errno != ENOENT) return false;
  return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

std::string TemporaryName(unsigned random) {
  char name[64];
  std::snprintf(name, sizeof name, "XT$%u-%08X-%08X.$$$", static_cast<unsigned>(::getpid()), MachineMark(), random);
  return name;
}

int RemoveStaleTemporariesAt(int folder) {
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return 0;
  DIR* dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name);
    if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (!IsOwnFileAt(::dirfd(dir), entry->d_name, st)) continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

bool IsOwnFileAt(int folder, const char* name, struct stat& st) {
  return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace plat
