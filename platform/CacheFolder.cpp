// The user's cache folder: $XDG_CACHE_HOME/Tabulo or ~/.cache/Tabulo, made private and checked to be the user's own.
#include "platform/CacheFolder.h"

#include <unistd.h>

#include "platform/PrivateFolder.h"
#include "platform/UserFolders.h"

namespace plat {

int OpenUserCacheFolder(std::string& folder, bool make) {
  folder = ProgramCacheFolder();
  return folder.empty() ? -1 : OpenPrivateFolder(folder, make);
}

bool UserCacheFolder(std::string& folder) {
  const int fd = OpenUserCacheFolder(folder);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace plat
