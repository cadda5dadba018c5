#pragma once
// Conversion between the system's code page 932 byte strings and UTF-8, by
// tables read from the C library's "CP932" converter when the program is built
// (platform/Cp932Tables.h): the results are the converter's, byte for byte,
// including what it refuses. Constant tables only: no state, no lock, any
// number of threads at once.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Both return false (and leave `out` unspecified) when a character cannot be
// converted, including a character cut off at the end of the input.
// Utf8ToCp932 drops the Unicode tag characters U+E0000-U+E007F, as the C
// library's converter does.
bool Cp932ToUtf8(std::string_view sjis, std::string& out);
bool Utf8ToCp932(std::string_view utf8, std::string& out);

// The steps behind them, for callers that convert into a buffer of their own:
// converts `in` from its start, character by character, into `out` and stops
// before the first character that does not convert or that the end of `in`
// cuts off. Returns the bytes of `in` converted; `written` receives the bytes
// put into `out`. A code page 932 character gives at most three bytes of
// UTF-8; a UTF-8 character gives at most two bytes of code page 932 and never
// more than it has.
size_t Cp932ToUtf8Some(std::string_view in, char* out, size_t& written);
size_t Utf8ToCp932Some(std::string_view in, char* out, size_t& written);

// Code page 932 lead bytes: 0x81-0x9F and 0xE0-0xFC.
inline bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace plat
