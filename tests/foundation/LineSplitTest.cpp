// Tests of cutting a text into its CR LF lines.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/LineSplit.h"

namespace {

std::vector<std::string> Lines(std::string_view text, TLastLine last) {
  std::vector<std::string> lines;
  ForEachLine(
      text,
      [&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
      },
      last);
  return lines;
}

TEST(LineSplit, EveryKindOfLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> dropped;  // TLastLine::Drop
    std::vector<std::string> kept;     // TLastLine::Keep
  };
  const std::vector<Case> cases = {
      {"", {}, {""}},
      {"a", {"a"}, {"a"}},
      {"a\r\n", {"a"}, {"a", ""}},
      {"a\r\nb", {"a", "b"}, {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}, {"a", "b", "c"}},
      {"\r\r\n", {"", ""}, {"", "", ""}},  // a lone CR, then CR LF
      {"\n\r", {"", ""}, {"", "", ""}},    // LF CR is two ends
      {"a\r\n\r\n", {"a", ""}, {"a", "", ""}},
      {"\r", {""}, {"", ""}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}, {std::string("x\0y", 3), ""}},
      // A long line with CR ends only after a long stretch without LF.
      {std::string(300, 'x') + "\r" + std::string(300, 'y') + "\ry\n",
       {std::string(300, 'x'), std::string(300, 'y'), "y"},
       {std::string(300, 'x'), std::string(300, 'y'), "y", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.text, TLastLine::Drop), c.dropped) << testing::PrintToString(c.text);
    EXPECT_EQ(Lines(c.text, TLastLine::Keep), c.kept) << testing::PrintToString(c.text);
    const std::vector<std::string_view> views = SplitLines(c.text);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.dropped);
  }
}

// Line ends at every place in and around a run of sixteen bytes, the text's
// end at every place too, against the ends found one byte at a time.
TEST(LineSplit, EndsAnywhereInLongAndShortTexts) {
  auto byteByByte = [](std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r' && text[i] != '\n') continue;
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
  };
  for (const char* end : {"\r\n", "\n", "\r", "\r\r\n"})
    for (size_t at = 0; at < 40; ++at)
      for (size_t size = at; size < at + 40; size += 3) {
        std::string text(size, 'x');
        text.insert(at, end);
        EXPECT_EQ(Lines(text, TLastLine::Drop), byteByByte(text)) << testing::PrintToString(text);
      }
}

TEST(LineSplit, ViewsPointIntoTheTextAndTheWalkStopsWhenAsked) {
  const std::string text = "one\r\ntwo\nthree";
  std::vector<std::string_view> seen;
  EXPECT_FALSE(ForEachLine(text, [&seen](std::string_view line) {
    seen.push_back(line);
    return seen.size() < 2;
  }));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].data(), text.data() + 5);
  EXPECT_EQ(seen[1], "two");
  EXPECT_TRUE(ForEachLine(text, [](std::string_view) { return true; }));
}

}  // namespace
