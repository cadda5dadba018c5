#pragma once
// The work file that loading and saving pass the XML text through, open for
// reading and writing: a new file without a name (O_TMPFILE) in the temporary
// folder or else in the private runtime folder; where the file system has no
// such files, a new file "XT$<hex>.$$$" in the private runtime folder, whose
// name is removed as soon as it is open. Only this process reads it, and it is
// gone whatever happens to the process; no name another user takes can stop it.
#include <functional>
#include <optional>

#include "documents/ByteStream.h"

class TWorkFile {
 public:
  // EFCreateError when no work file can be made.
  TWorkFile();
  TWorkFile(const TWorkFile&) = delete;
  TWorkFile& operator=(const TWorkFile&) = delete;

  // Writes the still empty work file through write. Another user can fill the
  // shared temporary folder, where a file is made without any room: when a
  // write into a work file there fails, write runs again from the start on a
  // new work file in the private runtime folder, and where that fails too, in
  // the user's own folder under the cache folder; the last write failure is
  // raised. Any other failure of write is raised at once.
  void Fill(const std::function<void(TStream&)>& write);

  TFileStream& Stream() { return *stream_; }

 private:
  // Notes whether a write into the file failed.
  class TWorkStream : public TFileStream {
   public:
    using TFileStream::TFileStream;
    void Write(const void* buffer, size_t count) override;
    bool WriteFailed() const { return writeFailed_; }

   private:
    bool writeFailed_ = false;
  };

  static int OpenPrivateWorkFile();
  // An unnamed work file in the user's own folder (OwnRuntimeFolder), when
  // that is not the runtime folder already. EFCreateError.
  static int OpenOwnWorkFile();

  std::optional<TWorkStream> stream_;
  bool inSharedFolder_ = false;
};
