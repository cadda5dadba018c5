#pragma once
// Folders only the user can reach: the check, the folder opened as checked,
// and the user's runtime folder, where work files, the single-instance lock
// and the name of the running editor's socket are kept (the socket itself has
// an abstract address, in no folder). Paths are native.
#include <sys/types.h>

#include <string>

namespace plat {

// What the system tells of a folder: enough to decide whether it is private.
struct TFolderStatus {
  bool Folder = false;  // a folder itself, not a link to one
  uid_t Owner = 0;
  mode_t Mode = 0;
};

// Only `user` may use the folder: it is theirs and group and others have no
// access at all.
bool IsPrivateFolder(const TFolderStatus& status, uid_t user);
// The status of a path (a link is not followed); false when there is none.
bool FolderStatusOf(const std::string& path, TFolderStatus& status);

// Opens the absolute folder `path` for use through the descriptor (O_PATH is
// not used: files are made in it), making it and its missing parents with
// mode 0700 first when `make` is on. -1 when it cannot be made or opened or
// is no private folder of the effective user: a folder of another owner, one
// that group or others may use, or a link that another user than the user or
// root made (a link of the user's counts as the folder it leads to, which is
// checked). The descriptor stays on the folder that was checked whatever
// later happens to its path.
int OpenPrivateFolder(const std::string& path, bool make = true);
// OpenPrivateFolder without keeping the descriptor.
bool CheckPrivateFolder(const std::string& path);

// The runtime folder: `runtimeDir` ($XDG_RUNTIME_DIR) when it is an absolute
// path to a private folder of `user`; else "tabulo-<uid>" in `tempDir` (/tmp
// when that is not absolute), made private when missing; else, when that one
// cannot be made or is no private folder of the user (another user may make
// it first), `ownDir`, made and checked as OpenPrivateFolder does. Empty when
// that is refused too; `refused` then names the folders refused (else it is
// empty).
std::string RuntimeFolder(const char* runtimeDir, const std::string& tempDir, const std::string& ownDir, uid_t user,
                          std::string& refused);
// The user's own folder for RuntimeFolder: "run" in the program's cache
// folder ($XDG_CACHE_HOME/Tabulo/run, else ~/.cache/Tabulo/run), which no
// other user can make first. Empty when there is no home folder.
std::string OwnRuntimeFolder();
// RuntimeFolder of this process: $XDG_RUNTIME_DIR, the shared temporary
// folder, the user's own folder and the effective user. The refused folders
// go to `refused` when given.
std::string UserRuntimeFolder(std::string* refused = nullptr);
// The shared temporary folder: $TMPDIR when absolute, else /tmp. One rule for
// every start, whatever its current folder.
std::string SharedTempFolder();

}  // namespace plat
