#include "PageSelect.h"

namespace {

constexpr std::string_view kPageBreakLine = "<p>";

}  // namespace

std::string SelectPage(std::string_view refText, int32_t page) {
  std::string out;
  int64_t current = 1;
  size_t pos = 0;
  while (pos < refText.size()) {
    size_t end = refText.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = refText.size();
    const std::string_view line = refText.substr(pos, end - pos);
    pos = end;
    if (pos < refText.size()) pos += refText.compare(pos, 2, "\r\n") == 0 ? 2 : 1;

    if (line == kPageBreakLine) {
      ++current;
    } else if (current > page) {
      break;
    } else if (current == page) {
      out.append(line);
      out += "\r\n";
    }
  }
  return out;
}
