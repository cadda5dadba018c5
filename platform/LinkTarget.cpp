// TLinkTarget: the user's own links followed from the link held open, to the folder and name of the file they name.
#include "platform/LinkTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace plat {

TLinkTarget::~TLinkTarget() { Close(); }

void TLinkTarget::Close() noexcept {
  if (owned_ >= 0) ::close(owned_);
  owned_ = folder_ = -1;
  name_.clear();
}

TLinkFault TLinkTarget::Find(int folder, const std::string& name, uid_t user) {
  Close();
  folder_ = folder;
  name_ = name;
  const auto fail = [this](TLinkFault fault, int errnum) {
    Close();
    errno = errnum;
    return fault;
  };
  for (int links = 0;;) {
    // What is there now, held so that the owner and the text are of one link.
    const int held = ::openat(folder_, name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0) return errno == ENOENT ? TLinkFault::None : fail(TLinkFault::Failed, errno);
    struct stat st {};
    const bool known = ::fstat(held, &st) == 0;
    const int failure = errno;
    if (!known || !S_ISLNK(st.st_mode)) {
      ::close(held);
      return known ? TLinkFault::None : fail(TLinkFault::Failed, failure);
    }
    if (st.st_uid != user && st.st_uid != 0) {
      ::close(held);
      return fail(TLinkFault::ForeignLink, EPERM);
    }
    char text[PATH_MAX];
    const ssize_t n = ::readlinkat(held, "", text, sizeof text - 1);
    ::close(held);
    if (n < 0) return fail(TLinkFault::Failed, errno);
    // A text that filled the buffer may be cut short: no path the system would follow either.
    if (++links > kMaxLinks || n == 0 || n >= ssize_t(sizeof text) - 1) return fail(TLinkFault::Failed, ELOOP);
    const std::string target(text, static_cast<size_t>(n));
    const size_t slash = target.rfind('/');
    std::string last = slash == std::string::npos ? target : target.substr(slash + 1);
    if (last.empty() || last == "." || last == "..") return fail(TLinkFault::Failed, EISDIR);
    if (slash != std::string::npos) {
      const std::string part = slash == 0 ? std::string("/") : target.substr(0, slash);
      // Relative to the folder that holds the link, as the system reads it.
      const int next = ::openat(folder_, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (next < 0) return fail(TLinkFault::Failed, errno);
      if (owned_ >= 0) ::close(owned_);
      owned_ = folder_ = next;
    }
    name_ = std::move(last);
  }
}

}  // namespace plat
