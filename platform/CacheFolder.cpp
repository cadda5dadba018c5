// The user's cache folder: $XDG_CACHE_HOME/Tabulo or ~/.cache/Tabulo, made private and checked to be the user's own.
#include "platform/CacheFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/UserFolders.h"

namespace plat {

bool UserCacheFolder(std::string& folder) {
  const std::string base = XdgBaseFolder("XDG_CACHE_HOME", ".cache");
  if (base.empty()) return false;
  folder = base + "/Tabulo";
  if (!MakePrivateFolders(folder)) return false;
  struct stat st;
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace plat
