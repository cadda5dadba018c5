#pragma once
// The work file that loading and saving pass the XML text through: a new file
// "XT$<hex>.$$$" in the temporary folder, open for reading and writing. Only
// this process reads it, so its name is removed as soon as it is open: the
// file is gone whatever happens to the process.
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
