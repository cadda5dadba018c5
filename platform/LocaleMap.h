#pragma once
// Half-width and case folding of code page 932 texts, in place of the Windows
// locale mapping. The flag values are those of LCMapStringA.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

constexpr uint32_t kMapLowerCase = 0x00000100;
constexpr uint32_t kMapUpperCase = 0x00000200;
constexpr uint32_t kMapHalfWidth = 0x00400000;

// Maps `in` into `out`:
// - half-width: full-width ASCII forms (U+FF01-U+FF5E) become ASCII, the
//   ideographic space a blank, full-width katakana and their punctuation the
//   half-width forms (a voiced one becomes two characters: ガ to ｶﾞ);
// - lower or upper case: ASCII letters and full-width Latin letters change case
//   (a full-width letter stays full-width unless half-width is asked for too).
// Everything else, and any byte pair that is no valid character, is kept as is.
// False (with `out` unspecified) for flags outside these three or for lower and
// upper case together.
bool MapCp932(std::string_view in, uint32_t flags, std::string& out);

}  // namespace plat
