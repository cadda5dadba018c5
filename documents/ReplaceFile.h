#pragma once
// Writes a new file beside its target and puts it in the target's place only
// when the whole of it is on the disk, so a failed save leaves the old file as
// it was.
#include <memory>
#include <string>

#include "documents/ByteStream.h"

class TReplacingFile {
 public:
  // nativeTarget: the file to replace or create; a symbolic link stands for
  // the file it leads to. EFCreateError when the target cannot be written (a
  // folder, a read-only file, a link to no file) or no new file can be made.
  explicit TReplacingFile(const std::string& nativeTarget);
  // Without Commit the new file is deleted and the target is untouched.
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  TFileStream& Stream() { return *stream_; }
  // Flushes and closes the new file and renames it over the target; EWriteError.
  void Commit();

 private:
  std::string target_;
  std::string folder_;
  std::string tempPath_;
  std::unique_ptr<TFileStream> stream_;
  bool committed_ = false;
};
