#pragma once
// The file that a name stands for when it is the user's own link, found
// through descriptors: each link's owner and text are taken from the link
// held open, so a file kept elsewhere on purpose (a dotfiles folder) is
// written where it lives and the link stays a link, while a link another
// user made is never followed.
#include <sys/types.h>

#include <string>

namespace plat {

enum class TLinkFault {
  None,
  ForeignLink,  // a link on the way that another user than the user or root made
  Failed,       // errno tells why
};

class TLinkTarget {
 public:
  // As many links as the system follows in one path.
  static constexpr int kMaxLinks = 40;

  TLinkTarget() = default;
  ~TLinkTarget();
  TLinkTarget(const TLinkTarget&) = delete;
  TLinkTarget& operator=(const TLinkTarget&) = delete;

  // Follows `name` in the folder open as `folder` (O_PATH will do) while it
  // is a link that `user` or root made. On None, Folder() and Name() give the
  // place of the file, which may be missing: `folder` itself when `name` is
  // no link, else the folder the last link names, opened here (O_PATH). The
  // folder part of a link's text is opened as the system finds it. Failed:
  // errno tells (ELOOP beyond kMaxLinks, EISDIR for a link to a folder, or
  // the error of opening the folder it names).
  TLinkFault Find(int folder, const std::string& name, uid_t user);

  int Folder() const { return folder_; }
  const std::string& Name() const { return name_; }

 private:
  void Close() noexcept;

  int folder_ = -1;  // owned_ or the caller's
  int owned_ = -1;
  std::string name_;
};

}  // namespace plat
