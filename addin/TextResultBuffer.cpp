// TextResultBuffer: the text copied as far as the buffer holds, null-terminated, and its full length plus 1 reported.
#include "addin/TextResultBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

void TextResultBuffer(std::string_view text, char* buf, int32_t* len) {
  if (buf == nullptr || len == nullptr || *len < 1) return;
  const size_t room = static_cast<size_t>(*len) - 1;
  const size_t copied = std::min(room, text.size());
  if (copied > 0) std::memcpy(buf, text.data(), copied);
  buf[copied] = '\0';
  // A text too long for the int32 still reports "cut" to the caller.
  constexpr size_t maxLen = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  *len = static_cast<int32_t>(std::min(text.size(), maxLen - 1) + 1);
}
