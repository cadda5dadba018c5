#pragma once
// Code page 932 for libxml2: documents that declare "Shift_JIS" or "CP932"
// are read and written through the system's converter, so every character of
// the code page (the NEC and IBM rows, 0x5C as backslash, 0x8160 as the wave
// dash of Windows) survives a save and a load.

#include <libxml/encoding.h>

#include <string_view>

// A libxml2 encoding handler for code page 932 that belongs to its holder and
// is never registered with libxml2: the add-in runs inside programs that use
// libxml2 themselves, and a registered handler would change how they read
// their own Shift_JIS documents (and point into the add-in once it is gone).
// Give one to each parse and each save; it must outlive them.
class TSjisEncoding {
 public:
  TSjisEncoding();
  TSjisEncoding(const TSjisEncoding&) = delete;
  TSjisEncoding& operator=(const TSjisEncoding&) = delete;
  xmlCharEncodingHandler* Handler() { return &handler_; }

 private:
  char name_[10] = "Shift_JIS";
  xmlCharEncodingHandler handler_{};
};

// The encoding names this system writes and reads through TSjisEncoding:
// "Shift_JIS" and "CP932", letter case ignored.
bool IsSjisEncodingName(std::string_view name);

// The two conversion steps in libxml2's streaming form: convert as much of `in`
// as fits into `out`, set *inlen to the bytes consumed and *outlen to the bytes
// produced. A character cut off at the end of `in` is left for the next call.
// Return the bytes produced, or -2 when a character cannot be converted (then
// *inlen is the offset of that character).
int SjisToUtf8Chunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);
int Utf8ToSjisChunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);
