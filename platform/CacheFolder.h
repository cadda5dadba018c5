#pragma once
// The user's cache folder of this program, where a save keeps the old content
// of a document it overwrites in place.
#include <string>

namespace plat {

// The native folder $XDG_CACHE_HOME/Tabulo (~/.cache/Tabulo when the variable
// is unset, empty or relative), made with mode 0700 where missing (when
// `make` is on), and opened as checked (see OpenCheckedFolder): -1 when it
// cannot be made or is not the user's own under the rule NoWrite (the copies
// in it are made 0600). On -1, `reason` (when given) tells the user why, as
// a line under the message of the save that needed the folder.
int OpenUserCacheFolder(std::string& folder, bool make = true, std::string* reason = nullptr);

}  // namespace plat
