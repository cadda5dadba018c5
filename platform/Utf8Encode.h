#pragma once
// The UTF-8 form of one code point: any value up to U+10FFFF, surrogates
// included, as the converters' tables and tests need them.
#include <cstdint>
#include <string>

namespace plat {

// Writes the form of Cp at Out (1 to 4 bytes) and returns the end of it.
inline char* PutUtf8(char* out, uint32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | cp >> 6);
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | cp >> 12);
    *out++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | cp >> 18);
    *out++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

inline void AppendUtf8(std::string& text, uint32_t cp) {
  char buf[4];
  text.append(buf, PutUtf8(buf, cp));
}

inline std::string Utf8Of(uint32_t cp) {
  std::string text;
  AppendUtf8(text, cp);
  return text;
}

}  // namespace plat
