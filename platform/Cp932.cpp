// Code page 932 <-> UTF-8 through the build-time tables, runs of ASCII copied eight bytes at a time.
#include "platform/Cp932.h"

#include "platform/Utf8Encode.h"

#include <cstdint>
#include <cstring>

#include "platform/Cp932Tables.h"

namespace plat {
namespace {

using cp932::kNone;

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Copies the ASCII bytes at in[i] on, eight at a time while it can; ASCII is
// the same in both encodings (the table maker checks it).
inline void CopyAscii(const unsigned char* in, size_t n, size_t& i, char*& out) {
  while (i + 8 <= n) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    if (word & kHighBits) break;
    std::memcpy(out, &word, 8);
    out += 8;
    i += 8;
  }
  while (i < n && in[i] < 0x80) *out++ = static_cast<char>(in[i++]);
}

inline bool IsTrail(unsigned char c) { return (c & 0xC0) == 0x80; }

// The frame of both directions: runs of ASCII copied at once, every other
// character converted by Step(p, n, i, o), which moves i and o on past it and
// returns false where the conversion stops.
template <class Step>
size_t ConvertSome(std::string_view in, char* out, size_t& written, Step step) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  char* o = out;
  size_t i = 0;
  for (;;) {
    CopyAscii(p, n, i, o);
    if (i >= n || !step(p, n, i, o)) break;
  }
  written = static_cast<size_t>(o - out);
  return i;
}

}  // namespace

size_t Cp932ToUtf8Some(std::string_view in, char* out, size_t& written) {
  return ConvertSome(in, out, written, [](const unsigned char* p, size_t n, size_t& i, char*& o) {
    const unsigned char b = p[i];
    uint32_t cp = cp932::kSingle[b];
    size_t len = 1;
    if (cp == kNone) {
      const uint8_t row = cp932::kLeadRow[b];
      if (row == cp932::kNoRow || i + 1 >= n) return false;
      cp = cp932::kDouble[row][p[i + 1]];
      if (cp == kNone) return false;
      len = 2;
    }
    o = PutUtf8(o, cp);
    i += len;
    return true;
  });
}

size_t Utf8ToCp932Some(std::string_view in, char* out, size_t& written) {
  return ConvertSome(in, out, written, [](const unsigned char* p, size_t n, size_t& i, char*& o) {
    const unsigned char b = p[i];
    // Strict UTF-8: no overlong forms, nothing beyond U+10FFFF; the
    // surrogates decode but no table entry holds them.
    uint32_t cp;
    size_t len;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      if (i + 1 >= n || !IsTrail(p[i + 1])) return false;
      cp = (b & 0x1Fu) << 6 | (p[i + 1] & 0x3Fu);
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (i + 2 >= n || !IsTrail(p[i + 1]) || !IsTrail(p[i + 2])) return false;
      cp = (b & 0x0Fu) << 12 | (p[i + 1] & 0x3Fu) << 6 | (p[i + 2] & 0x3Fu);
      if (cp < 0x800) return false;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (i + 3 >= n || !IsTrail(p[i + 1]) || !IsTrail(p[i + 2]) || !IsTrail(p[i + 3])) return false;
      cp = (b & 0x07u) << 18 | (p[i + 1] & 0x3Fu) << 12 | (p[i + 2] & 0x3Fu) << 6 | (p[i + 3] & 0x3Fu);
      // Beyond the BMP the converter only drops the tag characters.
      if (cp < cp932::kDroppedFirst || cp > cp932::kDroppedLast) return false;
      i += 4;
      return true;
    } else {
      return false;
    }
    const uint16_t code = cp932::kEncode[cp932::kBlockOf[cp >> 8]][cp & 0xFF];
    if (code == kNone) return false;
    if (code >= 0x100) *o++ = static_cast<char>(code >> 8);
    *o++ = static_cast<char>(code & 0xFF);
    i += len;
    return true;
  });
}

bool Cp932ToUtf8(std::string_view sjis, std::string& out) {
  out.resize(sjis.size() * 3);
  size_t written = 0;
  const size_t read = Cp932ToUtf8Some(sjis, out.data(), written);
  out.resize(written);
  return read == sjis.size();
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
  out.resize(utf8.size());
  size_t written = 0;
  const size_t read = Utf8ToCp932Some(utf8, out.data(), written);
  out.resize(written);
  return read == utf8.size();
}

}  // namespace plat
