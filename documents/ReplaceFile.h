#pragma once
// Saving over a file so that neither a failed nor a killed save loses the old
// content. Where it is safe the new file is made beside its target, without a
// name until the whole of it is on the disk, and then renamed over the target.
// A file of another user, a file with further hard links, or a file in a
// folder the user may not write is written in place instead, since a new file
// would change its owner, split its links, or could not be made; a complete
// copy of its old content is kept in the user's cache folder first. That
// copy goes once the save has finished, with any older copies of the same
// file; a save that failed or was killed leaves it for the user, and a reader
// that finds the file damaged, under any of its names, can name it
// (UnfinishedSaveCopy).
//
// A save never follows a symbolic link that belongs to another user than the
// one who saves or root (see plat::TFilePlace). What it checks and what it writes
// are the same things: the folder is opened once and every later step is
// taken in it, and the file is checked on the descriptor it is written
// through, before the first byte; a name swapped meanwhile is refused.
#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <string>

#include "documents/ByteStream.h"
#include "platform/FilePlace.h"
#include "platform/FileWrite.h"

enum class TSaveRoute { Replace, InPlace };

// What the route of a save depends on.
struct TSaveTarget {
  bool exists = false;       // a file is there to be saved over
  bool ownedByUser = false;  // its owner is the user who saves
  nlink_t links = 1;
  bool folderWritable = false;  // names may be made and replaced in its folder
};

// Replace for a new file, and for a file of the user's own with one link in
// a folder the user may write; in place otherwise.
TSaveRoute ChooseSaveRoute(const TSaveTarget& target);

// A save that failed after it had begun to write the target in place. The
// target was put back from the copy as far as the system allowed; the copy
// stays, and Copy() names it (native path).
class EOldContentKept : public EWriteError {
 public:
  EOldContentKept(const std::string& what, std::string reason, std::string copy)
      : EWriteError(what, std::move(reason)), copy_(std::move(copy)) {}
  const std::string& Copy() const { return copy_; }

 private:
  std::string copy_;
};

// The copy of the file's old content that an unfinished save of it left in
// the user's cache folder, the newest one where there are several; empty when
// there is none. Any name of the file finds it. Native paths.
std::string UnfinishedSaveCopy(const std::string& nativePath);
// What a reader adds to its error for the file fileName (code page 932) when
// an unfinished save of it left a copy: "\r\n元の内容は次のファイルに残して
// あります。\r\n" and the copy's path. Empty when there is no copy.
std::string UnfinishedSaveNotice(const std::string& fileName);

class TReplacingFile {
 public:
  // nativeTarget: the file to replace or create; a symbolic link stands for
  // the file it leads to. EFCreateError when the target cannot be written (a
  // folder, a read-only file, a link to no file, a path through another
  // user's link, a name that changed while it was checked), no new file can
  // be made, or no copy of the old content can be kept. Every failure
  // carries its reason for the user.
  explicit TReplacingFile(const std::string& nativeTarget);
  // Without Commit, as Abandon.
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  TFileStream& Stream() { return *stream_; }
  TSaveRoute Route() const { return route_; }
  // Puts what was written in the target's place: flushes the new file and
  // renames it over the target (refused when another file has taken the
  // target's name meanwhile), or ends the target at what was written and
  // flushes it. EWriteError.
  void Commit();
  // Ends a save without Commit: the new file is dropped, or a target written
  // in part is put back from the copy. Gives the native path of the copy of
  // the old content when the target was written in part and could not be
  // put back to the last byte (the copy stays), else the empty text (the
  // copy is removed).
  std::string Abandon() noexcept;

 private:
  void OpenTarget();
  bool OpenReplacement();
  void OpenInPlace();
  void KeepOldContent();
  bool NameStillLeadsToTarget() const;
  bool RestoreOldContent() noexcept;
  void RemoveCopy() noexcept;
  void DropCopy() noexcept;

  plat::TFilePlace place_;
  TSaveRoute route_ = TSaveRoute::Replace;
  std::unique_ptr<TFileStream> stream_;
  // The target as it was opened and checked (-1 for a new file), and its
  // status then: a replace puts the new file only over it, a write in place
  // and its restore go through it.
  int targetFd_ = -1;
  struct stat old_ {};
  // Replace: the new file.
  plat::TFileBeside replacement_;
  // In place: the copy of the old content (open as copyFd_, which a restore
  // reads, so another file put under its name is never read back), named
  // copyName_ in the cache folder open as cacheFd_.
  std::string copyPath_;
  std::string copyName_;
  int copyFd_ = -1;
  int cacheFd_ = -1;
  bool committed_ = false;
  bool abandoned_ = false;
};
