// TWorkFile: the work file made, opened without following links, unlinked at once and checked to be ours.
#include "documents/WorkFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "foundation/LibFile.h"
#include "platform/NativePath.h"

TWorkFile::TWorkFile() : stream_(OpenWorkFile()) {}

int TWorkFile::OpenWorkFile() {
  const std::string name = GetTempFile(GetTempDir(), "XT$", ".$$$");
  std::string nativePath;
  if (name.empty() || !plat::NativePath(name, nativePath)) throw EFCreateError("Cannot create a work file");
  // The file was made exclusively with mode 0600; never follow a link put in its place.
  const int fd = ::open(nativePath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  ::unlink(nativePath.c_str());
  if (fd < 0) throw EFCreateError("Cannot open the work file");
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
