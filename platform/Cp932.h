#pragma once
// Conversion between the system's code page 932 byte strings and UTF-8.
// This is the only module that calls iconv.
#include <string>
#include <string_view>

namespace plat {

// Both return false (and leave `out` unspecified) when a character cannot be converted.
bool Cp932ToUtf8(std::string_view sjis, std::string& out);
bool Utf8ToCp932(std::string_view utf8, std::string& out);

// Code page 932 lead bytes: 0x81-0x9F and 0xE0-0xFC.
inline bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace plat
