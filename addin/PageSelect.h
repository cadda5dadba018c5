#pragma once
// One page of a print-mode reference text, in which every page break of the
// note is a line "<p>" of its own.
#include <cstdint>
#include <string>
#include <string_view>

// The lines of page `page` (counted from 1) of refText, each followed by CR LF;
// the empty text when the page holds no line or does not exist. refText is
// split at CR LF, LF or CR; a line end at its very end adds no empty line. Only
// a line that is exactly "<p>" separates pages and is never copied.
std::string SelectPage(std::string_view refText, int32_t page);
