#pragma once
// Where a user's running editor is found: the address of the local socket it
// listens on, kept in the private runtime folder (platform/PrivateFolder), who
// is at the other end of a connection, the request a later start sends it and
// the receipt that settles whether the editor took it. The program's shell
// (UnitInstance) does the rest.
#include <sys/types.h>

#include <array>
#include <string>
#include <string_view>

#include "editor/core/InstanceFrame.h"

namespace editor {

// The address of the running editor's socket: a name in the abstract
// namespace, which every local user may bind, so it is drawn at random each
// time the editor starts listening (a name nobody can know in advance cannot
// be taken first) and kept in the private folder for later starts.
using TInstanceNameRandom = std::array<unsigned char, 16>;
// "tabulo-<uid>-" and the random bytes in 32 lower-case hexadecimal digits.
std::string InstanceSocketName(uid_t user, const TInstanceNameRandom& random);
// Whether a text is exactly such a name of `user`.
bool IsInstanceSocketName(std::string_view name, uid_t user);

// The file in the private folder that holds the name.
constexpr const char* InstanceAddressFile = "Tabulo.address";
// Writes the name (and a line end) to the folder's address file, mode 0600,
// in one step: a new file renamed over the old one, so a reader never sees
// half a name. False when that fails (nothing is left behind then).
bool WriteInstanceAddress(const std::string& folder, const std::string& name);
// The name in the folder's address file; empty when the file is missing, is
// no regular file of `user` closed to others (a link is not followed), or
// holds anything but one name of `user`.
std::string ReadInstanceAddress(const std::string& folder, uid_t user);

// The user at the other end of a connected local socket; false when the
// system does not say.
bool PeerUser(int socketDescriptor, uid_t& user);

// The byte the running editor sends back for a request it has read whole.
// The editor acts on a request only when its receipt was written, and a start
// that got none may say truthfully that nothing was done: a start that gives
// up first stops receiving, after which the editor's receipt cannot be
// written (the system refuses it), while one written before stays readable.
constexpr char InstanceReceipt = 'K';
// Writes the receipt to a connected local socket without waiting; true only
// when it was written in full.
bool SendInstanceReceipt(int socketDescriptor);
// The start's last look at a connection: stops receiving on it, then takes
// the byte the editor sent before that, if any. False when none came.
bool TakeLastReceipt(int socketDescriptor, char& byte);

// The request of a start from its first argument (nullptr: none): to come to
// the front, or to open the path made absolute against `currentFolder`. The
// path stays as the system gave it; a request too long for one frame only
// asks for the front.
TInstanceRequest RequestFromArgument(const char* argument, std::string_view currentFolder);

}  // namespace editor
