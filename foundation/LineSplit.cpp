// The list of a text's lines, cut at CR LF, a lone LF or a lone CR.
#include "foundation/LineSplit.h"

std::vector<std::string_view> SplitLines(std::string_view text, TLastLine last) {
  std::vector<std::string_view> lines;
  size_t ends = 0;
  for (char c : text) ends += c == '\n' || c == '\r';
  lines.reserve(ends + 1);
  ForEachLine(
      text,
      [&lines](std::string_view line) {
        lines.push_back(line);
        return true;
      },
      last);
  return lines;
}
