// The Shift_JIS encoding handler registered with libxml2: ASCII runs copied, other runs converted in chunks that fit.
#include "documents/XmlSjisEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/Cp932.h"

namespace {

// Byte length of the character that starts with `lead`.
size_t SjisCharLength(unsigned char lead) { return plat::IsSjisLead(lead) ? 2 : 1; }

size_t Utf8CharLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;  // a stray continuation byte: one byte, which the converter refuses
}

// The number of ASCII bytes that `in` starts with, looking at most at n bytes.
size_t AsciiSpan(const unsigned char* in, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < n && in[i] < 0x80) ++i;
  return i;
}

// Both directions work alike: ASCII is the same in either encoding and is
// copied; runs of other characters go straight into `out` through the
// converter, cut at character boundaries and sized so that their worst-case
// output fits.
// The steps are template arguments so that the walk over each run inlines them.
template <size_t (*convert)(std::string_view, char*, size_t&), size_t (*charLength)(unsigned char), size_t worstOut>
int ConvertChunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  if (out == nullptr || outlen == nullptr || inlen == nullptr) return -1;
  if (in == nullptr) {
    *outlen = 0;
    *inlen = 0;
    return 0;
  }
  const size_t inSize = *inlen < 0 ? 0 : static_cast<size_t>(*inlen);
  const size_t outSize = *outlen < 0 ? 0 : static_cast<size_t>(*outlen);
  size_t inPos = 0;
  size_t outPos = 0;
  while (inPos < inSize) {
    if (in[inPos] < 0x80) {
      const size_t copied = AsciiSpan(in + inPos, std::min(inSize - inPos, outSize - outPos));
      if (copied == 0) break;  // no room left
      std::memcpy(out + outPos, in + inPos, copied);
      inPos += copied;
      outPos += copied;
      continue;
    }
    size_t runEnd = inPos;
    size_t worst = 0;
    while (runEnd < inSize && in[runEnd] >= 0x80) {
      size_t len = charLength(in[runEnd]);
      if (runEnd + len > inSize) break;                // cut off: wait for the rest
      if (outPos + worst + worstOut > outSize) break;  // no room left
      worst += worstOut;
      runEnd += len;
    }
    if (runEnd == inPos) break;
    std::string_view run(reinterpret_cast<const char*>(in + inPos), runEnd - inPos);
    size_t written = 0;
    const size_t read = convert(run, reinterpret_cast<char*>(out + outPos), written);
    outPos += written;
    inPos += read;
    if (read < run.size()) {
      // Stopped before the character that cannot be converted.
      *inlen = static_cast<int>(inPos);
      *outlen = static_cast<int>(outPos);
      return -2;
    }
  }
  *inlen = static_cast<int>(inPos);
  *outlen = static_cast<int>(outPos);
  return static_cast<int>(outPos);
}

}  // namespace

// A code page 932 character is one or two bytes and becomes at most three bytes
// of UTF-8 (a half-width katakana grows from one byte to three).
int SjisToUtf8Chunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  return ConvertChunk<plat::Cp932ToUtf8Some, SjisCharLength, 3>(out, outlen, in, inlen);
}

// A non-ASCII UTF-8 character is at least two bytes and becomes at most two.
int Utf8ToSjisChunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  return ConvertChunk<plat::Utf8ToCp932Some, Utf8CharLength, 2>(out, outlen, in, inlen);
}

TSjisEncoding::TSjisEncoding() {
  handler_.name = name_;
  handler_.input = SjisToUtf8Chunk;
  handler_.output = Utf8ToSjisChunk;
}

bool IsSjisEncodingName(std::string_view name) {
  auto same = [&](std::string_view known) {
    if (name.size() != known.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      char a = name[i], b = known[i];
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
      if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
      if (a != b) return false;
    }
    return true;
  };
  return same("Shift_JIS") || same("CP932");
}
