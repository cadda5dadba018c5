#pragma once
// New files under drawn names, created race-free: the name is opened with
// O_CREAT|O_EXCL|O_NOFOLLOW, so an existing file or a planted link is never
// opened or replaced; it only costs another draw.
#include <functional>
#include <string>
#include <sys/types.h>

namespace plat {

// Names drawn before giving up.
constexpr int kUniqueFileTries = 100;

// Opens a new file for writing under the first native name from nextName that
// is free, drawing again while names are taken. mode is the new file's mode
// before the umask. Gives the descriptor and the name in path, or -1 when no
// name was free, nextName gave the empty name, or the folder refused.
int CreateUniqueFile(const std::function<std::string()>& nextName, mode_t mode, std::string& path);

// Makes a rename in the native folder durable; a failure is ignored (the
// data is on the disk already).
void SyncFolder(const std::string& folder);

}  // namespace plat
