#pragma once
// The work file that loading and saving pass the XML text through: a new file
// "XT$<hex>.$$$" in the temporary folder, open for reading and writing, and
// deleted when the object ends, whatever happened.
#include <string>

#include "documents/ByteStream.h"

class TWorkFile {
 public:
  // EFCreateError when no work file can be made.
  TWorkFile();
  ~TWorkFile();
  TWorkFile(const TWorkFile&) = delete;
  TWorkFile& operator=(const TWorkFile&) = delete;

  TFileStream& Stream() { return *stream_; }

 private:
  std::string nativePath_;
  TFileStream* stream_ = nullptr;
};
