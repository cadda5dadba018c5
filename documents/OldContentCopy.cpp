// Copy names: stem, the mark of the file's identity, a drawn number and the extension; the copies of a file found
// again.
#include "documents/OldContentCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/UniqueFile.h"

namespace {

constexpr size_t kExtensionMax = 16;  // bytes, its "." included
constexpr size_t kNumberDigits = 8;

uint64_t Fnv1a(const void* data, size_t size, uint64_t mark = 1469598103934665603ull) {
  for (size_t i = 0; i < size; ++i) mark = (mark ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  return mark;
}

// "-<16 hex digits>-": what stands between a copy's stem and its number.
std::string MarkText(uint64_t mark) {
  char text[24];
  std::snprintf(text, sizeof text, "-%016llX-", static_cast<unsigned long long>(mark));
  return text;
}

std::string IdentityMark(const TCopyKey& key) {
  const uint64_t device = key.device, inode = key.inode;
  return MarkText(Fnv1a(&inode, sizeof inode, Fnv1a(&device, sizeof device)));
}

// Earlier versions marked a copy with the file's resolved path.
std::string PathMark(const std::string& path) { return MarkText(Fnv1a(path.data(), path.size())); }

// True when name[0, end) ends with the mark and a number.
bool EndsWithMark(const std::string& name, size_t end, const std::string& mark) {
  if (end < mark.size() + kNumberDigits) return false;
  const size_t number = end - kNumberDigits;
  if (name.compare(number - mark.size(), mark.size(), mark) != 0) return false;
  for (size_t i = number; i < end; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::islower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// Any stem, the mark, a number, and an extension or none: the name the file
// had when the copy was made is not needed to find it.
bool IsCopyName(const std::string& name, const std::string& mark) {
  const size_t dot = name.rfind('.');
  return EndsWithMark(name, name.size(), mark) ||
         (dot != std::string::npos && name.size() - dot <= kExtensionMax && EndsWithMark(name, dot, mark));
}

bool KeyFrom(int rc, const struct statx& sx, TCopyKey& key) {
  if (rc != 0) return false;
  key.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  key.inode = sx.stx_ino;
  key.born = (sx.stx_mask & STATX_BTIME) != 0;
  key.birthSeconds = key.born ? sx.stx_btime.tv_sec : 0;
  return true;
}

constexpr unsigned kKeyFields = STATX_INO | STATX_BTIME;

}  // namespace

bool CopyKeyOf(int fd, TCopyKey& key) {
  struct statx sx {};
  return KeyFrom(::statx(fd, "", AT_EMPTY_PATH, kKeyFields, &sx), sx, key);
}

bool CopyKeyOf(const std::string& nativePath, TCopyKey& key) {
  struct statx sx {};
  return KeyFrom(::statx(AT_FDCWD, nativePath.c_str(), 0, kKeyFields, &sx), sx, key);
}

std::string NewCopyName(const std::string& fileName, const TCopyKey& key, unsigned draw) {
  std::string name = fileName.substr(fileName.rfind('/') + 1);
  size_t dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  std::string stem = name.substr(0, dot);
  // Room for the mark and the number within a file name's 255 bytes, cut between characters.
  if (stem.size() > 200) {
    stem.resize(200);
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
  }
  char number[16];
  std::snprintf(number, sizeof number, "%08X", draw);
  return stem + IdentityMark(key) + number + name.substr(dot, kExtensionMax);
}

void ForEachCopy(int folderFd, const TCopyKey* key, const std::string& resolvedPath,
                 const std::function<void(const std::string& name, const struct stat& st)>& each) {
  const std::string identity = key != nullptr ? IdentityMark(*key) : std::string();
  const std::string path = resolvedPath.empty() ? std::string() : PathMark(resolvedPath);
  const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return;
  }
  std::vector<std::pair<std::string, struct stat>> found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st;
    if (((!identity.empty() && IsCopyName(name, identity)) || (!path.empty() && IsCopyName(name, path))) &&
        plat::IsOwnFileAt(folderFd, name.c_str(), st) &&
        !(key != nullptr && key->born && st.st_mtim.tv_sec < key->birthSeconds))
      found.emplace_back(name, st);
  }
  ::closedir(dir);
  for (const auto& [name, st] : found) each(name, st);
}
