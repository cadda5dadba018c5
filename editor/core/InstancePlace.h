#pragma once
// Where a user's running editor is found: its private runtime folder, the
// address of the local socket it listens on, who is at the other end of a
// connection, and the request a later start sends it. The program's shell
// (UnitInstance) does the rest.
#include <sys/types.h>

#include <string>
#include <string_view>

#include "editor/core/InstanceFrame.h"

namespace editor {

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

// The runtime folder: `runtimeDir` ($XDG_RUNTIME_DIR) when it is an absolute
// path to a private folder of `user`, else "tabulo-<uid>" in `tempDir`, made
// private when missing. Empty, with the refused folder in `refused`, when
// that one is no private folder of the user either.
std::string InstanceFolder(const char* runtimeDir, const std::string& tempDir, uid_t user, std::string& refused);

// The address of the running editor's socket for a folder: a name in the
// abstract namespace, short whatever the folder, one per user and folder.
std::string InstanceSocketName(std::string_view folder, uid_t user);

// The user at the other end of a connected local socket; false when the
// system does not say.
bool PeerUser(int socketDescriptor, uid_t& user);

// The request of a start from its first argument (nullptr: none): to come to
// the front, or to open the path made absolute against `currentFolder`. The
// path stays as the system gave it; a request too long for one frame only
// asks for the front.
TInstanceRequest RequestFromArgument(const char* argument, std::string_view currentFolder);

}  // namespace editor
