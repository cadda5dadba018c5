#pragma once
// Shift_JIS (code page 932) character routines. A byte 0x81-0x9F or 0xE0-0xFC
// and the byte after it form one character; the walk always starts at the first
// byte, so a trail byte is never taken for a character of its own. Positions are
// 1-based byte positions; indexes and counts of characters are 1-based too.
#include <cstdint>
#include <string>
#include <string_view>

// LCMapStringA flag values the system uses with MapString.
constexpr uint32_t LCMAP_LOWERCASE = 0x00000100;
constexpr uint32_t LCMAP_UPPERCASE = 0x00000200;
constexpr uint32_t LCMAP_HALFWIDTH = 0x00400000;

inline bool SjisIsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

int SjisBytePos(std::string_view s, int n);
int SjisByteCount(std::string_view s, int from, int n);
int SjisLength(std::string_view s);
std::string SjisCopy(std::string_view s, int i, int count);
std::string SjisLeft(std::string_view s, int n);
std::string SjisRight(std::string_view s, int n);
std::string SjisLeftBytes(std::string_view s, int n);
void SjisDelete(std::string& s, int i, int n);
int SjisPosOfAny(std::string_view s, std::string_view set);
int SjisCountLeading(std::string_view s, std::string_view set);
std::string SjisRemoveChars(std::string_view s, std::string_view set);
std::string RepeatStr(std::string_view s, int n);
std::string Spaces(int n);
std::string MapString(std::string_view s, uint32_t flags);
