// Reading the packed container: its "PXML" header and length, and the zlib stream inflated into the XML text.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "documents/PackedContainer.h"
#include "platform/ErrorReason.h"
#include "platform/SysText.h"

EXMLEncryptionFormatError::EXMLEncryptionFormatError(std::string reason)
    : EStreamError(JText("XMLファイルの形式に誤りがあります。"), std::move(reason)) {}

bool IsPackedHeader(const unsigned char (&header)[kPackedHeaderSize]) { return std::memcmp(header, "PXML", 4) == 0; }

int64_t PackedLength(const unsigned char (&header)[kPackedHeaderSize]) {
  uint64_t value = 0;
  // Bytes 8 to 15 hold the length little-endian: reading from byte 15 down leaves byte 8 lowest,
  // so 01 followed by seven zero bytes gives 1.
  for (int i = 15; i >= 8; --i) value = (value << 8) | header[i];
  // A value with the top bit set comes out negative, which UnpackStream refuses as a length of
  // zero or less.
  return static_cast<int64_t>(value);
}

namespace {

// Deflate packs at most 1032 bytes into one, and the zlib wrapper adds a
// few: a declared length beyond that is a damaged header, not a large note.
constexpr int64_t kDeflateMostRatio = 1032;
constexpr int64_t kZlibWrapperBytes = 64;

// With 100 packed bytes, lengths up to 164 × 1032 + 1031 = 170279 pass; with no bytes after the
// header, no length passes.
bool CouldHold(int64_t packedBytes, int64_t length) {
  return packedBytes > 0 && length / kDeflateMostRatio <= packedBytes + kZlibWrapperBytes;
}

class TInflater {
 public:
  TInflater() {
    if (inflateInit(&z_) != Z_OK) throw EXMLEncryptionFormatError();
  }
  ~TInflater() { inflateEnd(&z_); }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;
  z_stream& Z() { return z_; }

 private:
  z_stream z_{};
};

void Unpack(TStream& source, int64_t length, TStream& dest) {
  TInflater inflater;
  z_stream& z = inflater.Z();
  std::vector<unsigned char> in(kCopyChunk);
  // The output buffer is never larger than the length, so a short note allocates only what it
  // needs.
  std::vector<unsigned char> out(static_cast<size_t>(std::min<int64_t>(length, kCopyChunk)));
  int64_t left = length;
  bool ended = false;
  while (left > 0) {
    if (ended) throw EXMLEncryptionFormatError();  // the stream ended short of the length
    if (z.avail_in == 0) {
      size_t n = source.Read(in.data(), in.size());
      if (n == 0) throw EXMLEncryptionFormatError();  // cut short
      z.next_in = in.data();
      z.avail_in = static_cast<uInt>(n);
    }
    // Asking for no more than is still owed keeps dest at exactly length bytes; data past that
    // point is never inflated.
    size_t want = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(out.size())));
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(want);
    // Z_BUF_ERROR is only a pass that made no progress: the next pass reads more input or, at the
    // end of the data, fails as cut short.
    int rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_STREAM_END)
      ended = true;
    else if (rc != Z_OK && rc != Z_BUF_ERROR)
      throw EXMLEncryptionFormatError();
    size_t produced = want - z.avail_out;
    dest.Write(out.data(), produced);
    left -= static_cast<int64_t>(produced);
  }
}

}  // namespace

void UnpackStream(TStream& source, int64_t length, TStream& dest) {
  if (length > kPackedMaxLength) {
    // The bytes after the header, against which CouldHold tells a damaged length from a note too
    // large.
    const int64_t packed = source.Size() - static_cast<int64_t>(kPackedHeaderSize);
    throw EXMLEncryptionFormatError(CouldHold(packed, length)
                                        ? plat::TooLargeReason(static_cast<uint64_t>(length), kPackedMaxLength)
                                        : std::string());
  }
  if (length <= 0) throw EXMLEncryptionFormatError();
  try {
    Unpack(source, length, dest);
  } catch (const EXMLEncryptionFormatError&) {
    throw;
  } catch (const std::exception&) {
    // Failures of the streams or of allocation come out as the same format error.
    throw EXMLEncryptionFormatError();
  }
}
