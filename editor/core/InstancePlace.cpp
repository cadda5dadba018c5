// The private runtime folder checked or refused, the socket name drawn from it, the peer's user, and a start's request.
#include "editor/core/InstancePlace.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include <sys/socket.h>
#include <sys/stat.h>

namespace editor {

bool IsPrivateFolder(const TFolderStatus& status, uid_t user) {
  return status.Folder && status.Owner == user && (status.Mode & 077) == 0;
}

bool FolderStatusOf(const std::string& path, TFolderStatus& status) {
  struct stat st {};
  if (path.empty() || lstat(path.c_str(), &st) != 0) return false;
  status.Folder = S_ISDIR(st.st_mode);
  status.Owner = st.st_uid;
  status.Mode = st.st_mode & 07777;
  return true;
}

std::string InstanceFolder(const char* runtimeDir, const std::string& tempDir, uid_t user, std::string& refused) {
  refused.clear();
  // A runtime folder others may write to (one left from another user after
  // su, or a shared one) could hold their lock and socket: not used.
  TFolderStatus status;
  if (runtimeDir && runtimeDir[0] == '/' && FolderStatusOf(runtimeDir, status) && IsPrivateFolder(status, user))
    return runtimeDir;
  std::string path = tempDir.empty() ? std::string("/tmp") : tempDir;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  path += "/tabulo-" + std::to_string(user);
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    refused = path;
    return {};
  }
  // Refused when someone else made it or others may enter it.
  if (!FolderStatusOf(path, status) || !IsPrivateFolder(status, user)) {
    refused = path;
    return {};
  }
  return path;
}

std::string InstanceSocketName(std::string_view folder, uid_t user) {
  // FNV-1a over the folder's bytes.
  uint64_t hash = 1469598103934665603ull;
  for (const char c : folder) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char text[64];
  std::snprintf(text, sizeof text, "tabulo-%u-%016llx", static_cast<unsigned>(user),
                static_cast<unsigned long long>(hash));
  return text;
}

bool PeerUser(int socketDescriptor, uid_t& user) {
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  if (socketDescriptor < 0 || getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials)
    return false;
  user = credentials.uid;
  return true;
}

TInstanceRequest RequestFromArgument(const char* argument, std::string_view currentFolder) {
  TInstanceRequest request;
  if (!argument || !argument[0]) return request;
  std::string path = argument;
  if (path[0] != '/') {
    std::string base(currentFolder);
    if (base.empty() || base.back() != '/') base += '/';
    path = base + path;
  }
  std::string frame;
  if (!EncodeInstanceFrame({TInstanceRequestKind::Open, path}, frame)) return request;
  request.Kind = TInstanceRequestKind::Open;
  request.Path = std::move(path);
  return request;
}

}  // namespace editor
