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

// How much group and others may do in a folder the program keeps files in.
enum class TFolderRule {
  // Nothing at all: the runtime folder (the lock, the address file, the
  // work files), where even the names would tell others what the user does.
  NoAccess,
  // No writing: the user's options and cache folders, whose files are made
  // 0600 in them. Nobody else can plant, remove or rename a file there, so a
  // folder made with the common umask (0755) is the user's as well; OpenSSH
  // keeps the same rule for ~/.ssh.
  NoWrite,
};

// Why a folder is not the user's.
enum class TFolderFault {
  None,
  NoFolder,      // missing, no folder, or it could not be made or opened
  ForeignLink,   // a link in its place that another user than the user or root made
  OtherUser,     // another user's folder
  OpenToOthers,  // group or others may do more in it than the rule allows
};

// The fault of a folder for `user` under `rule`; None when it is the user's.
TFolderFault FolderFault(const TFolderStatus& status, uid_t user, TFolderRule rule);
// Only `user` may use the folder: it is theirs and group and others have no
// access at all (the rule NoAccess).
bool IsPrivateFolder(const TFolderStatus& status, uid_t user);
// The status of a path (a link is not followed); false when there is none.
bool FolderStatusOf(const std::string& path, TFolderStatus& status);

// Opens the absolute folder `path` for use through the descriptor (O_PATH is
// not used: files are made in it), making it and its missing parents with
// mode 0700 first when `make` is on. -1 when it cannot be made or opened or
// is not the effective user's under `rule`: a folder of another owner, one
// that group or others may use beyond the rule, or a link that another user
// than the user or root made (a link of the user's counts as the folder it
// leads to, which is checked). The descriptor stays on the folder that was
// checked whatever later happens to its path. On -1, `reason` (when given)
// tells the user why, as a line under the message of what failed, and
// `fault` (when given) what kind of refusal it was.
int OpenCheckedFolder(const std::string& path, TFolderRule rule, bool make, std::string* reason = nullptr,
                      TFolderFault* fault = nullptr);
// OpenCheckedFolder under the rule NoAccess.
int OpenPrivateFolder(const std::string& path, bool make = true);
// OpenPrivateFolder without keeping the descriptor.
bool CheckPrivateFolder(const std::string& path);

// The runtime folder: `runtimeDir` ($XDG_RUNTIME_DIR) when it is an absolute
// path to a private folder of `user`; else "tabulo-<uid>" in `tempDir` (see
// SharedTempFolder), made private when missing; else, when that one cannot
// be made or is no private folder of the user (another user may make it
// first, or it is open to others), `ownDir`, made and checked as
// OpenPrivateFolder does. Empty when that is refused too; `refused` then
// names the folders refused (else it is empty).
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
// The shared temporary folder: `tmpdir` ($TMPDIR) when absolute, else /tmp,
// without a trailing "/". One rule for every start, whatever its current
// folder.
std::string SharedTempFolder(const char* tmpdir);
// SharedTempFolder of this process's $TMPDIR.
std::string SharedTempFolder();

}  // namespace plat
