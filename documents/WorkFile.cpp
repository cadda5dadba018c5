#include "documents/WorkFile.h"

#include <fcntl.h>
#include <unistd.h>

#include "foundation/LibFile.h"
#include "platform/NativePath.h"

TWorkFile::TWorkFile() {
  std::string name = GetTempFile(GetTempDir(), "XT$", ".$$$");
  if (name.empty()) throw EFCreateError("Cannot create a work file");
  if (!plat::NativePath(name, nativePath_)) throw EFCreateError("Cannot create a work file");
  // The file was made exclusively with mode 0600; never follow a link put in its place.
  int fd = ::open(nativePath_.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ::unlink(nativePath_.c_str());
    throw EFCreateError("Cannot open the work file");
  }
  stream_ = new TFileStream(fd);
}

TWorkFile::~TWorkFile() {
  delete stream_;
  ::unlink(nativePath_.c_str());
}
