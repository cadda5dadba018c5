// Colour classes of a line: numbers, reserved words and "#" comments.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "editor/core/PaneHighlight.h"

namespace editor {
namespace {

// One letter per byte: . plain, n number, r reserved, q quoted.
std::string Kinds(const PaneHighlighter& h, const std::string& line) {
  std::string out;
  for (PaneColorKind k : h.Classify(line)) out += ".nrq"[static_cast<int>(k)];
  return out;
}

TEST(PaneHighlight, ClassifiesNumbersReservedWordsAndComments) {
  PaneHighlighter h;
  h.SetReservedWords({"sqrt", "ABS"});
  h.SetQuotation('#');
  struct Case {
    std::string line, kinds;
  };
  const Case cases[] = {
      {"sqrt(2.5)=x1", "rrrr.nnn...."},
      {"Abs(a) #note 1# 3", "rrr....qqqqqqqq.n"},
      {"a #open to the end", "..qqqqqqqqqqqqqqqq"},
      {"sqrtx", "....."},
      {SJ("アabs"), "..rrr"},  // 0x83 0x41: the trail byte is no letter
      {SJ("#表#1"), "qqqqn"},
  };
  for (const Case& c : cases) EXPECT_EQ(Kinds(h, c.line), c.kinds) << U8(c.line);
  h.SetQuotation(0);
  EXPECT_EQ(Kinds(h, "#1#"), ".n.");
}

}  // namespace
}  // namespace editor
