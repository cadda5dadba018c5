// Cutting a text into its CR LF lines.
#pragma once
// A line ends at CR LF, at a lone LF or at a lone CR (so CR CR LF ends two
// lines). The lines are views into the text, without their ends; nothing is
// copied.
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

// What follows the last line end. A note's lines stop there: a line end at the
// very end adds no empty line and the empty text has no lines. The pieces of a
// text pasted into a line keep it: the text after the last line end is always
// a line, empty or not, so n line ends always give n + 1 pieces.
enum class TLastLine { Drop, Keep };

// Calls Take with each line of Text in order while it answers true. False
// when Take answered false.
template <class Take>
bool ForEachLine(std::string_view text, Take&& take, TLastLine last = TLastLine::Drop) {
  const char* const data = text.data();
  const size_t size = text.size();
  size_t start = 0;
  // memchr finds the ends far quicker than a loop over every byte; the next LF
  // is searched again only once it is passed, so a text of CR ends alone
  // stays linear.
  size_t nextLf = 0;
  bool lfKnown = false;
  while (start < size) {
    if (!lfKnown || nextLf < start) {
      const void* lf = std::memchr(data + start, '\n', size - start);
      nextLf = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size;
      lfKnown = true;
    }
    size_t end = nextLf;
    if (const void* cr = std::memchr(data + start, '\r', end - start))
      end = static_cast<size_t>(static_cast<const char*>(cr) - data);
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
