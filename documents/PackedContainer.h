#pragma once
// The packed form of an XML file: a 16-byte header ("PXML", four reserved
// bytes, the byte length of the XML text as a 64-bit little-endian integer)
// followed by one zlib stream of the text at zlib's default level.
#include <cstddef>
#include <cstdint>
#include <string>

#include "documents/ByteStream.h"

// Raised when packed content cannot be unpacked; the reason says why where
// there is more to say (a note over the size limit).
class EXMLEncryptionFormatError : public EStreamError {
 public:
  explicit EXMLEncryptionFormatError(std::string reason = {});
};

constexpr size_t kPackedHeaderSize = 16;
// A declared length above this is not a file of ours: nothing is allocated for it.
constexpr int64_t kPackedMaxLength = 64 * 1024 * 1024;

bool IsPackedHeader(const unsigned char (&header)[kPackedHeaderSize]);
int64_t PackedLength(const unsigned char (&header)[kPackedHeaderSize]);

// Inflates the zlib stream that source holds from its current position and
// writes exactly `length` bytes of its output to dest; output beyond that is
// ignored. Any failure (a length of zero, negative or above the limit, damaged
// or short data) raises EXMLEncryptionFormatError; a length above the limit
// that the data could hold has the reason that the note is too large.
void UnpackStream(TStream& source, int64_t length, TStream& dest);

// Writes the header and the compressed form of the first `length` bytes of
// source (read from its start) to dest.
void PackStream(TStream& source, int64_t length, TStream& dest);
