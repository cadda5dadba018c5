#pragma once
// Why a file or folder could not be read or written, in the user's words (code
// page 932 texts): the second line of an error box, under the system's own
// first line. The common errno values get Japanese reasons whatever the
// locale; the checks of our own (a link of another user, a folder others may
// write, a name the system cannot hold, a note over the size limit) get texts
// of their own.
#include <cstdint>
#include <string>

namespace plat {

// The reason for an errno value.
std::string ErrnoReason(int errnum);
// A link on the way that another user made: not followed.
std::string ForeignLinkReason();
// A folder of another user, where the program keeps files of its own.
std::string OtherUsersFolderReason();
// A folder that group or others may write to.
std::string OthersMayWriteReason();
// A name that code page 932 cannot hold (not UTF-8, or a character it lacks);
// `shown` is the name as far as it can be shown.
std::string UnrepresentableNameReason(const std::string& shown);
// A note of `size` bytes over the `limit` the files hold.
std::string TooLargeReason(uint64_t size, uint64_t limit);
// When every name tried for a new file was taken.
std::string NoFreeNameReason();

// `text` as the first line and `reason` on the next (CR LF, as the system's
// texts break lines); `text` alone when there is no reason.
std::string WithReason(const std::string& text, const std::string& reason);

// Something else than a file where a file is read or written: a named pipe,
// a device or a socket.
std::string NotRegularFileReason();

}  // namespace plat
