#pragma once
// Folders only the user can reach: the check, the folder opened as checked,
// and the user's runtime folder, where work files, the single-instance lock
// and its socket are kept. Paths are native.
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
// path to a private folder of `user`, else "tabulo-<uid>" in `tempDir`, made
// private when missing. Empty, with the refused folder in `refused`, when
// that one is no private folder of the user either.
std::string RuntimeFolder(const char* runtimeDir, const std::string& tempDir, uid_t user, std::string& refused);
// RuntimeFolder of this process: $XDG_RUNTIME_DIR, the temporary folder
// $TMPDIR when absolute (else /tmp) and the effective user.
std::string UserRuntimeFolder();
// The shared temporary folder: $TMPDIR when absolute, else /tmp.
std::string SharedTempFolder();

}  // namespace plat
