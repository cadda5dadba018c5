#pragma once
// Byte streams for the XML container: a file handle, and a copy routine that
// goes through one bounded buffer. Failures are exceptions of the stream kinds
// below; the file readers and writers turn them into their own messages, with
// the reason an exception carries as the message's second line.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

class EStreamError : public std::runtime_error {
 public:
  // reason: why, in the user's words (code page 932, see plat::ErrnoReason);
  // empty when there is nothing better to say than the message itself.
  explicit EStreamError(const std::string& what, std::string reason = {})
      : std::runtime_error(what), reason_(std::move(reason)) {}
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class TStream {
 public:
  virtual ~TStream() = default;
  // Up to count bytes; 0 only at the end of the stream.
  virtual size_t Read(void* buffer, size_t count) = 0;
  // All count bytes, or an exception.
  virtual void Write(const void* buffer, size_t count) = 0;
  virtual int64_t Size() = 0;
  virtual void SeekStart() = 0;
  // Exactly count bytes; a short read raises EReadError.
  void ReadBuffer(void* buffer, size_t count);
};

// Owns an open file descriptor.
class TFileStream : public TStream {
 public:
  explicit TFileStream(int fd) : fd_(fd) {}
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // An existing regular file for reading; EFOpenError when it cannot be opened.
  static int OpenRead(const std::string& nativePath);

  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;
  int64_t Size() override;
  void SeekStart() override;
  // Forces the written data to the disk; EWriteError when that fails.
  void Flush();
  // Closes now, reporting a failed close as EWriteError.
  void Close();
  int Handle() const { return fd_; }

 private:
  int fd_;
};

// Inside a catch block: the reason the exception being handled carries; empty
// for one that carries none.
std::string CurrentFailureReason();

// The largest buffer a copy uses.
constexpr size_t kCopyChunk = 61440;

// Copies count bytes from source's current position to dest; count 0 copies
// the whole of source from its start. Returns the number of bytes copied.
int64_t CopyStream(TStream& source, TStream& dest, int64_t count);
