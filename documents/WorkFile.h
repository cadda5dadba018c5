#pragma once
// The work file that loading and saving pass the XML text through, open for
// reading and writing: a new file without a name (O_TMPFILE) in the temporary
// folder or else in the private runtime folder; where the file system has no
// such files, a new file "XT$<hex>.$$$" in the private runtime folder, whose
// name is removed as soon as it is open. Only this process reads it, and it is
// gone whatever happens to the process; no name another user takes can stop it.
#include "documents/ByteStream.h"

class TWorkFile {
 public:
  // EFCreateError when no work file can be made.
  TWorkFile();
  TWorkFile(const TWorkFile&) = delete;
  TWorkFile& operator=(const TWorkFile&) = delete;

  TFileStream& Stream() { return stream_; }

 private:
  static int OpenWorkFile();

  TFileStream stream_;
};
