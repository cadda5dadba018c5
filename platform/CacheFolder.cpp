// The user's cache folder: $XDG_CACHE_HOME/Tabulo or ~/.cache/Tabulo, made private and checked to be the user's own.
#include "platform/CacheFolder.h"

#include <cerrno>

#include "platform/ErrorReason.h"
#include "platform/PrivateFolder.h"
#include "platform/UserFolders.h"

namespace plat {

int OpenUserCacheFolder(std::string& folder, bool make, std::string* reason) {
  folder = ProgramCacheFolder();
  if (!folder.empty()) return OpenCheckedFolder(folder, TFolderRule::NoWrite, make, reason);
  // No home folder to keep it in.
  if (reason) *reason = ErrnoReason(ENOENT);
  return -1;
}

}  // namespace plat
