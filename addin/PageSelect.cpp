/*
 * Copies one page's lines, each with CR LF, counting every "<p>" line as a page break.
 */
#include "addin/PageSelect.h"

#include "engine/LibTabuloCalc.h"

namespace {

constexpr std::string_view kPageBreakLine = "<p>";

}  // namespace

std::string SelectPage(std::string_view refText, int32_t page) {
  std::string out;
  int64_t current = 1;
  for (const std::string& line : SplitNoteLines(refText)) {
    if (line == kPageBreakLine) {
      ++current;
    } else if (current > page) {
      break;
    } else if (current == page) {
      out += line;
      out += "\r\n";
    }
  }
  return out;
}
