#pragma once
// The user's cache folder of this program, where a save keeps the old content
// of a document it overwrites in place.
#include <string>

namespace plat {

// The native folder $XDG_CACHE_HOME/Tabulo (~/.cache/Tabulo when the variable
// is unset, empty or relative), made with mode 0700 where missing. False when
// it cannot be made or is not a folder of the user's own.
bool UserCacheFolder(std::string& folder);

}  // namespace plat
