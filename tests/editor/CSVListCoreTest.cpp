// The comma-separated history line and the history's order and limit.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "editor/core/LibCSV.h"

namespace editor {
namespace {

using Items = std::vector<std::string>;

// Each item is quoted when it is empty alone, holds a blank, comma, tab, line break or quote, or
// has quotes to double; an empty item among others stays bare between commas, since only a line
// that is empty as a whole would read back as no items.
TEST(CSVList, WritesItemsQuotingWhatNeedsIt) {
  struct Case {
    const char* name;
    Items items;
    std::string line;
  };
  const Case cases[] = {
      {"empty list", {}, ""},
      {"one empty item", {""}, "\"\""},
      {"plain items", {"abc", "x1"}, "abc,x1"},
      {"blank inside", {"a b"}, "\"a b\""},
      {"comma inside", {"a,b", "c"}, "\"a,b\",c"},
      {"quotes doubled", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {"tab and line break", {"a\tb", "c\r\nd"}, "\"a\tb\",\"c\r\nd\""},
      {"empty among several", {"a", "", "b"}, "a,,b"},
      {"full-width text as it is", {SJ("合計　金額")}, SJ("合計　金額")},
      // 0x81 0x40 is the ideographic blank: its bytes are no blank of their own.
      {"double-byte characters are no separators", {SJ("ソ表ー")}, SJ("ソ表ー")},
  };
  // Each case gets a new list, so no items carry over from the case before.
  for (const Case& c : cases) {
    TCSVList list;
    list.Items = c.items;
    EXPECT_EQ(list.GetCSVText(), c.line) << c.name;
  }
}

// Reading splits on commas and on runs of blanks outside quotes, so "a b" gives two items unless
// quoted.
TEST(CSVList, ReadsValuesAsTheLineHoldsThem) {
  struct Case {
    const char* name;
    std::string line;
    Items items;
  };
  const Case cases[] = {
      {"empty text", "", {}},
      {"only blanks", "  \t ", {}},
      {"two quotes: one empty item", "\"\"", {""}},
      {"commas", "a,b,c", {"a", "b", "c"}},
      {"blanks separate too", "a b\tc", {"a", "b", "c"}},
      {"blanks around commas", "  a , b  ", {"a", "b"}},
      {"two commas give an empty item", "a,,b", {"a", "", "b"}},
      {"comma at the end gives none", "a,", {"a"}},
      {"quoted with blank and comma", "\"a b\",\"c,d\"", {"a b", "c,d"}},
      {"doubled quote inside", "\"x\"\"y\"", {"x\"y"}},
      {"no closing quote runs to the end", "\"a b", {"a b"}},
      {"reading goes on after the quote", "\"ab\"cd", {"ab", "cd"}},
      {"lead bytes are no control characters", SJ("全角,ｶﾅ"), {SJ("全角"), SJ("ｶﾅ")}},
      {"a NUL ends the text", std::string("a,b\0c,d", 7), {"a", "b"}},
  };
  for (const Case& c : cases) {
    TCSVList list;
    // The stale item must be gone after every case, even "" and "  \t ", so SetCSVText replaces
    // the list and never appends to it.
    list.Items = {"old"};
    list.SetCSVText(c.line);
    EXPECT_EQ(list.Items, c.items) << c.name;
  }
}

// Items with quotes, blanks, commas, line breaks and double-byte text survive a write and a read
// unchanged.
TEST(CSVList, WhatItWritesComesBackItemForItem) {
  const Items lists[] = {
      {"a b", "x\"y", ",", SJ("ＡＢ ｃ"), "1+2=3"},
      {""},
      {"\"", "\"\"", " "},
      {SJ("表"), SJ("能"), "a\r\nb"},
  };
  for (const Items& items : lists) {
    TCSVList out, in;
    out.Items = items;
    in.SetCSVText(out.GetCSVText());
    // The written line is shown as UTF-8 so that a failure reads plainly.
    EXPECT_EQ(in.Items, items) << U8(out.GetCSVText());
  }
}

// Adding 11 items keeps 10, newest at the front.
TEST(History, NewestFirstNoTwiceAtMostTen) {
  Items h;
  for (int i = 1; i <= 11; ++i) AddToHistory(h, "t" + std::to_string(i));
  ASSERT_EQ(h.size(), 10u);
  EXPECT_EQ(h.front(), "t11");
  EXPECT_EQ(h.back(), "t2");  // the oldest went

  // Adding an item already held moves it to the front: the count stays 10 and it appears once.
  AddToHistory(h, "t5");  // moves to the top instead of coming twice
  EXPECT_EQ(h.size(), 10u);
  EXPECT_EQ(h[0], "t5");
  EXPECT_EQ(h[1], "t11");
  EXPECT_EQ(std::count(h.begin(), h.end(), "t5"), 1);

  AddToHistory(h, "T5");  // letter case counts
  EXPECT_EQ(h[0], "T5");
  EXPECT_EQ(h[1], "t5");

  // A stored history of 14 is cut to 10 by the next add, not only trimmed by one.
  Items longStored(14, "x");
  AddToHistory(longStored, "y");
  EXPECT_EQ(longStored.size(), 10u);
}

}  // namespace
}  // namespace editor
