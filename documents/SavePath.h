#pragma once
// Where a save goes, found through descriptors: the path is walked a name at
// a time from an open folder, each link read from the very link that was
// checked, so the folder and the name the save then uses are the ones the
// walk checked. A link is followed only when the user who saves or root
// owns it: in a folder others may write, another user's link would turn the
// save into a write over a file of the user's that it names.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

enum class TSavePathFault {
  None,
  ForeignLink,   // a link of another user on the way
  LinkToNoFile,  // the last link leads to no file, or links go round
  NoFolder,      // a folder on the way is missing or no folder
};

class TSavePlace {
 public:
  TSavePlace() = default;
  ~TSavePlace();
  TSavePlace(const TSavePlace&) = delete;
  TSavePlace& operator=(const TSavePlace&) = delete;

  // Walks the native path for `user`. On None the folder is open and the
  // name is no link (at the time of the walk); otherwise nothing is open.
  TSavePathFault Find(const std::string& nativePath, uid_t user);
  // After LinkToNoFile or NoFolder: the errno value that tells why.
  int Error() const { return error_; }

  // The folder the file is in, open with O_PATH.
  int Folder() const { return folder_; }
  // The file's own name in it.
  const std::string& Name() const { return name_; }
  // The absolute path of the file with every link replaced by what it holds.
  const std::string& Path() const { return path_; }
  // Whether something is there under the name, and then its status (not followed).
  bool Exists() const { return exists_; }
  const struct stat& Status() const { return status_; }
  // The last name was reached through a link, so a missing file there is a
  // link that leads nowhere.
  bool ThroughLink() const { return throughLink_; }

 private:
  void Close() noexcept;

  int folder_ = -1;
  int error_ = 0;
  std::string name_;
  std::string path_;
  bool exists_ = false;
  bool throughLink_ = false;
  struct stat status_ {};
};
