#pragma once
// New files under drawn names, created race-free: the name is opened with
// O_CREAT|O_EXCL|O_NOFOLLOW, so an existing file or a planted link is never
// opened or replaced; it only costs another draw.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace plat {

// Names drawn before giving up.
constexpr int kUniqueFileTries = 100;

// A fresh random number for a drawn name (one generator for the process,
// seeded from the system; the program writes files from one thread).
unsigned DrawNumber();

// Opens a new file for reading and writing under the first native name from
// nextName that is free, drawing again while names are taken; a relative
// name is taken in the folder open as `folder`. mode is the new file's mode
// before the umask. Gives the descriptor and the name in path, or -1 when no
// name was free, nextName gave the empty name, or the folder refused.
int CreateUniqueFile(const std::function<std::string()>& nextName, mode_t mode, std::string& path,
                     int folder = AT_FDCWD);

// Opens a new file for reading and writing in the native folder that has no
// name yet (O_TMPFILE), so no name another user takes can stand in its way:
// however the process ends, nothing is left until NameUnnamedFileAt gives
// it one. -1 when the folder or its file system refuses.
int CreateUnnamedFile(const std::string& folder, mode_t mode);
// The same for the folder `name` relative to the folder open as `folder`
// ("." for that folder itself).
int CreateUnnamedFileAt(int folder, const std::string& name, mode_t mode);
// Gives the unnamed file open as fd the name `name` in the folder open as
// `folder`, which must be free; false when that fails.
bool NameUnnamedFileAt(int fd, int folder, const std::string& name);

// Temporary files put beside a document while it is saved are named
// "XT$<process>-<machine>-<random>.$$$", so that the ones a killed process
// left can be told from the ones of a save still running.
std::string TemporaryName(unsigned random);
// Removes the user's temporary files of that form in the folder open as
// `folder` (O_PATH will do) whose process, on this machine, is gone. Returns
// how many were removed.
int RemoveStaleTemporariesAt(int folder);

// True when `name` in the folder open as `folder` is a regular file (not a
// link) of the effective user, whose status is then in st: only such files
// are ever removed from a folder on the user's behalf.
bool IsOwnFileAt(int folder, const char* name, struct stat& st);

}  // namespace plat
