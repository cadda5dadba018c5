// Cutting a text into its lines, at CR LF, a lone LF or a lone CR.
#pragma once
// A line ends at CR LF, at a lone LF or at a lone CR (so CR CR LF ends two
// lines). The lines are views into the text, without their ends; nothing is
// copied.
#include <cstddef>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <string_view>
#include <vector>

// What follows the last line end. A note's lines stop there: a line end at the
// very end adds no empty line and the empty text has no lines. The pieces of a
// text pasted into a line keep it: the text after the last line end is always
// a line, empty or not, so n line ends always give n + 1 pieces.
enum class TLastLine { Drop, Keep };

// The place of the first CR or LF in Data from Start on, or Size when there
// is none. A note's lines are a few dozen bytes: sixteen bytes are looked at
// at a time, which costs less than one search for each of the two bytes.
inline size_t FindLineEnd(const char* data, size_t start, size_t size) {
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; start + 16 <= size; start += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start));
    const auto ends =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    if (ends != 0) return start + static_cast<size_t>(__builtin_ctz(ends));
  }
#endif
  for (; start < size; ++start)
    if (data[start] == '\r' || data[start] == '\n') return start;
  return size;
}

// Calls Take with each line of Text in order while it answers true. False
// when Take answered false.
template <class Take>
bool ForEachLine(std::string_view text, Take&& take, TLastLine last = TLastLine::Drop) {
  const char* const data = text.data();
  const size_t size = text.size();
  size_t start = 0;
  while (start < size) {
    const size_t end = FindLineEnd(data, start, size);
    if (end == size) break;
    if (!take(std::string_view(data + start, end - start))) return false;
    start = end + 1;
    if (data[end] == '\r' && start < size && data[start] == '\n') ++start;
  }
  if (start == size && last == TLastLine::Drop) return true;
  return take(text.substr(start));
}

// The lines of Text, by default as a note has them (TLastLine::Drop).
std::vector<std::string_view> SplitLines(std::string_view text, TLastLine last = TLastLine::Drop);
