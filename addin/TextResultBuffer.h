#pragma once
// The one rule by which the add-in hands a text to its caller: a byte buffer
// and, behind a length pointer, its capacity in bytes including the null.
#include <cstdint>
#include <string_view>

// Copies at most capacity - 1 bytes of text (byte-wise, so a cut may fall inside
// a two-byte character), then a null, and stores the full byte length of text
// plus 1 behind len; a stored length above the capacity tells the caller the
// text was cut. With a null pointer or a capacity below 1 nothing is written.
void TextResultBuffer(std::string_view text, char* buf, int32_t* len);
