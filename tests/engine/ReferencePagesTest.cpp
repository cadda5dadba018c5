// A reference text cut into pages at its "<p>" lines: one page selected with its line ends, and every page in order.
#include "engine/LibTabuloCalc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SelectPage, PagesBetweenBreakLines) {
  const std::string note = "A\r\n<p>\r\nB\r\n<p>\r\n<p>\r\nC\r\n";
  const std::string leadingBreak = "<p>\r\nA\r\n";
  const std::string otherTags = "A\r\n<x>\r\nB\r\n";
  const struct {
    const std::string& text;
    int32_t page;
    std::string result;
  } cases[] = {
      {note, 1, "A\r\n"},
      {note, 2, "B\r\n"},
      {note, 3, ""},
      {note, 4, "C\r\n"},
      {note, 5, ""},
      {note, 1000, ""},
      {leadingBreak, 1, ""},
      {leadingBreak, 2, "A\r\n"},
      // Only a line that is exactly "<p>" breaks the page; other lines are copied.
      {otherTags, 1, "A\r\n<x>\r\nB\r\n"},
      {otherTags, 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectPage(c.text, c.page), c.result) << "page " << c.page;
}

TEST(SelectPage, LinesAndLineEnds) {
  const struct {
    std::string text, result;
  } cases[] = {
      {"", ""},
      {"A", "A\r\n"},
      {"A\nB\rC\r\n", "A\r\nB\r\nC\r\n"},
      {"A\r\n\r\nB\r\n", "A\r\n\r\nB\r\n"},  // empty lines are lines too
      {"A\n\rB", "A\r\n\r\nB\r\n"},          // LF then CR is two line ends
      {"<P>\r\n <p>\r\n<p> \r\n", "<P>\r\n <p>\r\n<p> \r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectPage(c.text, 1), c.result);
}

TEST(ReferencePages, EveryPageInOrder) {
  const struct {
    std::string text;
    std::vector<std::string> pages;
  } cases[] = {
      {"", {""}},
      {"A\r\n<p>\r\nB\r\n<p>\r\n<p>\r\nC\r\n", {"A\r\n", "B\r\n", "", "C\r\n"}},
      {"<p>\r\nA\nB", {"", "A\r\nB\r\n"}},
      {"A\r\n<p>\r\n", {"A\r\n", ""}},
      {"A\r\n<x>\r\n <p>\r\n", {"A\r\n<x>\r\n <p>\r\n"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReferencePages(c.text), c.pages) << c.text;
    for (size_t i = 0; i < c.pages.size(); ++i) EXPECT_EQ(SelectPage(c.text, static_cast<int32_t>(i + 1)), c.pages[i]);
  }
}

}  // namespace
