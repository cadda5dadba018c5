#pragma once
// Where a file is, found through descriptors: a path is walked a name at a
// time from an open folder, each link read from the very link that was
// checked, so the folder and the name a caller then uses are the ones the
// walk checked. A link is followed only when the user or root owns it: in a
// folder others may write, another user's link would turn a write into one
// over a file of the user's that it names. A save walks the note's path; the
// options store walks the name of a key's file in its folder, so that the
// user's own link there (a dotfiles folder) is written where it leads.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace plat {

enum class TPlaceFault {
  None,
  ForeignLink,   // a link of another user than the user or root on the way
  LinkToNoFile,  // a link that cannot be followed: links go round, or its text is none
  NoFolder,      // a folder on the way is missing or no folder, or the path names a folder
};

class TFilePlace {
 public:
  // As many links as the system follows in one path.
  static constexpr int kMaxLinks = 40;

  TFilePlace() = default;
  ~TFilePlace();
  TFilePlace(const TFilePlace&) = delete;
  TFilePlace& operator=(const TFilePlace&) = delete;

  // Walks the native path (absolute, or from the current folder) for `user`.
  // On None the folder is open and the name is no link (at the time of the
  // walk), though nothing may be there; otherwise nothing is open.
  TPlaceFault Find(const std::string& nativePath, uid_t user);
  // The same for `path` from the folder open as `folder` (O_PATH will do),
  // which stays the caller's; Path() then starts from that folder.
  TPlaceFault FindIn(int folder, const std::string& path, uid_t user);
  // After a fault other than ForeignLink: the errno value that tells why.
  int Error() const { return error_; }

  // The folder the file is in, open with O_PATH.
  int Folder() const { return folder_; }
  // The file's own name in it.
  const std::string& Name() const { return name_; }
  // The path of the file with every link replaced by what it holds: absolute
  // after Find.
  const std::string& Path() const { return path_; }
  // Whether something is there under the name, and then its status (not followed).
  bool Exists() const { return exists_; }
  const struct stat& Status() const { return status_; }
  // The last name was reached through a link, so a missing file there is a
  // link that leads nowhere.
  bool ThroughLink() const { return throughLink_; }

 private:
  TPlaceFault Walk(std::vector<std::string> left, uid_t user);
  void MoveTo(int folder) noexcept;
  void Close() noexcept;

  int folder_ = -1;
  bool ownsFolder_ = false;  // else the caller's
  int error_ = 0;
  std::string name_;
  std::string path_;
  bool exists_ = false;
  bool throughLink_ = false;
  struct stat status_ {};
};

}  // namespace plat
