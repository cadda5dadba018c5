#include "documents/WorkFile.h"

#include <fcntl.h>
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
  const int fd = ::open(nativePath.c_str(), O_RDWR | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  ::unlink(nativePath.c_str());
  if (fd < 0) throw EFCreateError("Cannot open the work file");
  return fd;
}
