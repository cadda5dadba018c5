#pragma once
// The user's cache folder of this program, where a save keeps the old content
// of a document it overwrites in place.
#include <string>

namespace plat {

// The native folder $XDG_CACHE_HOME/Tabulo (~/.cache/Tabulo when the variable
// is unset, empty or relative), made with mode 0700 where missing (when
// `make` is on), and opened
// as checked (see OpenPrivateFolder): -1 when it cannot be made or is no
// private folder of the user's own, as the runtime folder is checked. On -1
// `reason`, when given, says why (a code page 932 text of ErrorReason.h).
int OpenUserCacheFolder(std::string& folder, bool make = true, std::string* reason = nullptr);
// OpenUserCacheFolder without keeping the descriptor.
bool UserCacheFolder(std::string& folder);

}  // namespace plat
