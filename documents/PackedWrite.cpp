// Writing the packed container: the XML text deflated by zlib behind its 16-byte header.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "documents/PackedContainer.h"

namespace {

// A write-only stream that deflates into another stream; Finish ends the zlib stream.
class TDeflateStream : public TStream {
 public:
  explicit TDeflateStream(TStream& dest) : dest_(dest), buffer_(kCopyChunk) {
    if (deflateInit(&z_, Z_DEFAULT_COMPRESSION) != Z_OK) throw EWriteError("Cannot start compression");
  }
  ~TDeflateStream() override { deflateEnd(&z_); }

  // Only Write is served: the stream is a sink for CopyStream, and any read, size or seek raises.
  size_t Read(void*, size_t) override { throw EReadError("Stream read error"); }
  int64_t Size() override { throw EReadError("Stream read error"); }
  void SeekStart() override { throw EReadError("Stream read error"); }

  void Write(const void* buffer, size_t count) override {
    z_.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    z_.avail_in = static_cast<uInt>(count);
    while (z_.avail_in > 0) Pump(Z_NO_FLUSH);
  }

  // One output buffer may not hold the rest of the compressed data, so Z_FINISH is pumped until
  // zlib reports the stream's end; without this call the zlib stream has no end.
  void Finish() {
    while (Pump(Z_FINISH) != Z_STREAM_END) {
    }
  }

 private:
  int Pump(int flush) {
    z_.next_out = buffer_.data();
    z_.avail_out = static_cast<uInt>(buffer_.size());
    int rc = deflate(&z_, flush);
    if (rc == Z_STREAM_ERROR) throw EWriteError("Compression error");
    // Each pump drains whatever deflate put in the buffer, even nothing.
    dest_.Write(buffer_.data(), buffer_.size() - z_.avail_out);
    return rc;
  }

  TStream& dest_;
  std::vector<unsigned char> buffer_;
  z_stream z_{};
};

}  // namespace

void PackStream(TStream& source, int64_t length, TStream& dest) {
  // The reserved bytes 4 to 7 are zero; bytes 8 to 15 are filled below.
  unsigned char header[kPackedHeaderSize] = {'P', 'X', 'M', 'L', 0, 0, 0, 0};
  uint64_t value = static_cast<uint64_t>(length);
  // Lowest byte first: a length of 300 gives 2C 01 and six zeros, as PackedLength reads it back.
  for (int i = 8; i < 16; ++i, value >>= 8) header[i] = static_cast<unsigned char>(value & 0xFF);
  dest.Write(header, sizeof header);
  TDeflateStream deflater(dest);
  source.SeekStart();
  if (length > 0) CopyStream(source, deflater, length);
  deflater.Finish();
}
