// CopyKeepingHoles: the data of a file found with SEEK_DATA and SEEK_HOLE, copied range by range.
#include "platform/HoleCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/FileWrite.h"

namespace plat {

namespace {

constexpr size_t kChunk = 256 * 1024;

bool CopyRange(int from, int to, off_t at, off_t end, std::vector<char>& buffer) {
  while (at < end) {
    const ssize_t n = ::pread(from, buffer.data(), static_cast<size_t>(std::min<off_t>(end - at, kChunk)), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;  // the file ended early: it shrank meanwhile
      return false;
    }
    if (!WriteAllAt(to, buffer.data(), static_cast<size_t>(n), at)) return false;
    at += n;
  }
  return true;
}

// Zeros in [at, end) of `to`, as a hole where its file system can make one.
bool ClearRange(int to, off_t at, off_t end, std::vector<char>& buffer) {
  if (at >= end) return true;
  if (::fallocate(to, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, at, end - at) == 0) return true;
  std::fill(buffer.begin(), buffer.end(), 0);
  for (; at < end; at += std::min<off_t>(end - at, kChunk))
    if (!WriteAllAt(to, buffer.data(), static_cast<size_t>(std::min<off_t>(end - at, kChunk)), at)) return false;
  return true;
}

}  // namespace

bool CopyKeepingHoles(int from, int to, off_t size, off_t clearBelow) {
  const off_t was = ::lseek(from, 0, SEEK_CUR);
  std::vector<char> buffer(kChunk);
  bool ok = true;
  for (off_t at = 0; ok && at < size;) {
    // ENXIO: no data from here on. A file system that cannot tell is all data.
    off_t data = ::lseek(from, at, SEEK_DATA);
    if (data < 0) data = errno == ENXIO ? size : at;
    data = std::min(data, size);
    off_t hole = data < size ? ::lseek(from, data, SEEK_HOLE) : size;
    if (hole <= data || hole > size) hole = size;
    ok = ClearRange(to, at, std::min(data, std::max(at, clearBelow)), buffer);
    if (ok && data < hole) ok = CopyRange(from, to, data, hole, buffer);
    at = hole;
  }
  if (ok && ::ftruncate(to, size) != 0) ok = false;
  const int failure = errno;
  if (was >= 0) ::lseek(from, was, SEEK_SET);
  errno = failure;
  return ok;
}

}  // namespace plat
