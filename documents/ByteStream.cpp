// TFileStream on a file descriptor, with errno messages in its exceptions, and CopyStream through one bounded buffer.
#include "documents/ByteStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/ErrorReason.h"
#include "platform/FileWrite.h"

namespace {

std::string SystemMessage(int err) { return std::strerror(err); }

// errno is taken first: building the texts may change it.
template <typename TError>
[[noreturn]] void ThrowSystemError(const char* what) {
  const int failure = errno;
  // The thrown message is the given prefix followed by the system's text for the saved errno.
  throw TError(what + SystemMessage(failure), plat::ErrnoReason(failure));
}

}  // namespace

// Rethrows the exception in flight so that its type can be tested; any exception that is not an
// EStreamError gives an empty reason.
std::string CurrentFailureReason() {
  try {
    throw;
  } catch (const EStreamError& e) {
    return e.Reason();
  } catch (...) {
    return {};
  }
}

void TStream::ReadBuffer(void* buffer, size_t count) {
  auto* p = static_cast<unsigned char*>(buffer);
  // Read may return fewer bytes than asked, so it loops; a 0 before count is reached means the
  // stream ended early.
  while (count > 0) {
    size_t n = Read(p, count);
    if (n == 0) throw EReadError("Stream read error");
    p += n;
    count -= n;
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int TFileStream::OpenRead(const std::string& nativePath) {
  // Non-blocking, so that a named pipe given as a file cannot hang the open.
  int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) ThrowSystemError<EFOpenError>("Cannot open file: ");
  // Zero-initialised so that, if fstat fails, the mode is 0 and the file is not taken for a
  // folder.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    throw EFOpenError("Cannot open file: not a regular file",
                      folder ? plat::ErrnoReason(EISDIR) : plat::NotRegularFileReason());
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

size_t TFileStream::Read(void* buffer, size_t count) {
  // A read interrupted by a signal is retried; end of file returns 0.
  for (;;) {
    ssize_t n = ::read(fd_, buffer, count);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) ThrowSystemError<EReadError>("Stream read error: ");
  }
}

void TFileStream::Write(const void* buffer, size_t count) {
  if (!plat::WriteAll(fd_, buffer, count)) ThrowSystemError<EWriteError>("Stream write error: ");
}

int64_t TFileStream::Size() {
  struct stat st;
  if (::fstat(fd_, &st) != 0) ThrowSystemError<EReadError>("Stream read error: ");
  return st.st_size;
}

void TFileStream::SeekStart() {
  // lseek returns the new offset, so any result other than 0 is a failure.
  if (::lseek(fd_, 0, SEEK_SET) != 0) ThrowSystemError<EReadError>("Stream seek error: ");
}

void TFileStream::Flush() {
  if (::fsync(fd_) != 0) ThrowSystemError<EWriteError>("Stream write error: ");
}

void TFileStream::Close() {
  int fd = fd_;
  // fd_ is cleared before closing, so the destructor never closes the descriptor a second time,
  // even when close throws.
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0) ThrowSystemError<EWriteError>("Stream write error: ");
}

int64_t CopyStream(TStream& source, TStream& dest, int64_t count) {
  if (count < 0) throw EReadError("Stream read error");
  if (count == 0) {
    source.SeekStart();
    count = source.Size();
  }
  const int64_t total = count;
  // The buffer holds at most kCopyChunk bytes: for count 100000 it holds 61440 bytes, and the loop
  // copies 61440 then 38560. An empty source gives an empty buffer, no pass and a result of 0.
  std::vector<unsigned char> buffer(static_cast<size_t>(std::min<int64_t>(count, kCopyChunk)));
  while (count > 0) {
    size_t n = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(buffer.size())));
    source.ReadBuffer(buffer.data(), n);
    dest.Write(buffer.data(), n);
    count -= static_cast<int64_t>(n);
  }
  return total;
}
