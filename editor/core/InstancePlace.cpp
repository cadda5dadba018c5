// The drawn socket name kept in the private runtime folder, the peer's user, the receipt and a start's request.
#include "editor/core/InstancePlace.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileWrite.h"

namespace editor {

namespace {

constexpr const char* HexDigits = "0123456789abcdef";

std::string NamePrefix(uid_t user) { return "tabulo-" + std::to_string(user) + "-"; }

// A name, its line end, and room to spare: a longer file is no address file.
constexpr size_t AddressFileMax = 128;

}  // namespace

std::string InstanceSocketName(uid_t user, const TInstanceNameRandom& random) {
  std::string name = NamePrefix(user);
  for (const unsigned char byte : random) {
    name.push_back(HexDigits[byte >> 4]);
    name.push_back(HexDigits[byte & 0x0F]);
  }
  return name;
}

bool IsInstanceSocketName(std::string_view name, uid_t user) {
  const std::string prefix = NamePrefix(user);
  if (name.size() != prefix.size() + 2 * TInstanceNameRandom().size() || name.substr(0, prefix.size()) != prefix)
    return false;
  return name.find_first_not_of(HexDigits, prefix.size()) == std::string_view::npos;
}

bool WriteInstanceAddress(const std::string& folder, const std::string& name) {
  // A new file, 0600, renamed over the old one: a reader sees one whole line or the one before.
  int error = 0;
  return plat::ReplaceFileAt(folder + "/" + InstanceAddressFile, name + "\n", 0600, error);
}

std::string ReadInstanceAddress(const std::string& folder, uid_t user) {
  const std::string path = folder + "/" + InstanceAddressFile;
  // Non-blocking, so that a FIFO in its place cannot hold a start up.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  std::string text;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == user && (st.st_mode & 077) == 0 &&
      st.st_size <= static_cast<off_t>(AddressFileMax)) {
    char buffer[AddressFileMax + 1];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    if (n > 0 && static_cast<size_t>(n) <= AddressFileMax) text.assign(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (text.empty() || text.back() != '\n') return {};
  text.pop_back();
  return IsInstanceSocketName(text, user) ? text : std::string();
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

bool SendInstanceReceipt(int socketDescriptor) {
  if (socketDescriptor < 0) return false;
  for (;;) {
    // A start gone, or no longer receiving: EPIPE, and no signal for it.
    const ssize_t n = send(socketDescriptor, &InstanceReceipt, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    return n == 1;
  }
}

bool TakeLastReceipt(int socketDescriptor, char& byte) {
  if (socketDescriptor < 0) return false;
  // Bytes queued before the shutdown stay readable; a send after it fails.
  shutdown(socketDescriptor, SHUT_RD);
  for (;;) {
    const ssize_t n = recv(socketDescriptor, &byte, 1, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    return n == 1;
  }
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
