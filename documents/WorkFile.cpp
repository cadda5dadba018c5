// TWorkFile: an unnamed work file, else one made in the private folder, opened without following links and unlinked at
// once; written again in the private folder when the shared folder's file cannot be written.
#include "documents/WorkFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string>

#include "foundation/LibFile.h"
#include "platform/ErrorReason.h"
#include "platform/NativePath.h"
#include "platform/PrivateFolder.h"
#include "platform/UniqueFile.h"

namespace {

// The system's reason for the call that just failed, when it left one (a
// name the system cannot hold leaves none, and the message stands alone);
// every name drawn being taken has a reason of its own.
std::string FailureReason() {
  if (errno == 0) return {};
  return errno == EEXIST ? plat::NoFreeNameReason() : plat::ErrnoReason(errno);
}

}  // namespace

TWorkFile::TWorkFile() {
  // A file without a name: no other user can open it or take its name, and
  // nothing is left whatever happens to the process.
  const int fd = plat::CreateUnnamedFile(plat::SharedTempFolder(), 0600);
  inSharedFolder_ = fd >= 0;
  stream_.emplace(inSharedFolder_ ? fd : OpenPrivateWorkFile());
}

void TWorkFile::TWorkStream::Write(const void* buffer, size_t count) {
  try {
    TFileStream::Write(buffer, count);
  } catch (...) {
    writeFailed_ = true;
    throw;
  }
}

void TWorkFile::Fill(const std::function<void(TStream&)>& write) {
  std::exception_ptr failure;
  try {
    write(*stream_);
    return;
  } catch (...) {
    if (!inSharedFolder_ || !stream_->WriteFailed()) throw;
    failure = std::current_exception();
  }
  // The runtime folder may lie on the same full file system (without
  // $XDG_RUNTIME_DIR it is made in the shared one); the user's own folder
  // under the cache folder comes last.
  for (const bool own : {false, true}) {
    // Closed first, so that what it took goes back to its folder.
    stream_.reset();
    int fd;
    try {
      fd = own ? OpenOwnWorkFile() : OpenPrivateWorkFile();
    } catch (const EFCreateError&) {
      continue;  // no work file there: the write failure stays the one told
    }
    stream_.emplace(fd);
    inSharedFolder_ = false;
    try {
      write(*stream_);
      return;
    } catch (...) {
      if (!stream_->WriteFailed()) throw;
      failure = std::current_exception();
    }
  }
  std::rethrow_exception(failure);
}

int TWorkFile::OpenOwnWorkFile() {
  const std::string own = plat::OwnRuntimeFolder();
  if (own.empty() || own == plat::UserRuntimeFolder()) throw EFCreateError("No folder of the user's own");
  const int folder = plat::OpenPrivateFolder(own);
  if (folder < 0) throw EFCreateError("No folder of the user's own");
  const int fd = plat::CreateUnnamedFileAt(folder, ".", 0600);
  ::close(folder);
  if (fd < 0) throw EFCreateError("Cannot create a work file");
  return fd;
}

int TWorkFile::OpenPrivateWorkFile() {
  const std::string runtime = plat::UserRuntimeFolder();
  // Every folder refused by checks of our own, which leave no errno of their
  // own (what errno holds is a folder found there already): the message
  // stands alone.
  if (runtime.empty()) throw EFCreateError("Cannot create a work file");
  const int unnamed = plat::CreateUnnamedFile(runtime, 0600);
  if (unnamed >= 0) return unnamed;
  // A file system without unnamed files: a named one where only the user can make names.
  const std::string dir = GetTempDir();
  errno = 0;
  const std::string name = dir.empty() ? std::string() : GetTempFile(dir, "XT$", ".$$$");
  std::string nativePath;
  if (name.empty() || !plat::NativePath(name, nativePath))
    throw EFCreateError("Cannot create a work file", FailureReason());
  // The file was made exclusively with mode 0600; never follow a link put in its place.
  const int fd = ::open(nativePath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  const std::string reason = fd < 0 ? FailureReason() : std::string();
  ::unlink(nativePath.c_str());
  if (fd < 0) throw EFCreateError("Cannot open the work file", reason);
  // It must still be the empty file just made. It is checked, not truncated:
  // ext4 writes a file out to the disk when it is closed after a truncation to
  // zero (its guard for files replaced by truncating), which would cost every
  // load and save a disk write of the whole XML text.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) {
    ::close(fd);
    throw EFCreateError("The work file is not the one made");
  }
  return fd;
}
