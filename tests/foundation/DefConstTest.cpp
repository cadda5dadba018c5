// The element table's categories, reserved words and display rows, and the version table's newest-first order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/DefConst.h"
#include "tests/support/TestSupport.h"

namespace {

// The table holds 61 rows. Categories are counted as runs of neighbouring rows with the same
// category.
TEST(DefConst, ElementTableCategoriesInMenuOrder) {
  const auto& items = RPConstItems();
  ASSERT_EQ(items.size(), 61u);
  // Categories as the template menu groups them: by first appearance.
  std::vector<std::pair<std::string, int>> groups;
  for (const auto& item : items) {
    if (groups.empty() || groups.back().first != item.Category) {
      // A new run must not repeat an earlier category, because a category split by other rows
      // would appear twice in the menu.
      for (const auto& g : groups) EXPECT_NE(g.first, item.Category) << "category split: " << U8(item.Category);
      groups.emplace_back(item.Category, 0);
    }
    ++groups.back().second;
  }
  // The counts add up to 61, so every row falls into one of these eleven runs.
  const std::vector<std::pair<std::string, int>> want = {
      {SJ("演算記号"), 11},
      {SJ("比較演算子"), 9},
      {SJ("対数・指数関数・累乗根"), 9},
      {SJ("三角関数"), 15},
      {SJ("端数処理関数"), 6},
      {SJ("符号関数"), 1},
      {SJ("論理演算関数"), 1},
      {SJ("数学（その他数学)"), 4},
      {SJ("制御タグ"), 1},
      {SJ("注釈"), 3},
      {SJ("変数"), 1},
  };
  ASSERT_EQ(groups.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(U8(groups[i].first), U8(want[i].first)) << i;
    EXPECT_EQ(groups[i].second, want[i].second) << U8(want[i].first);
  }
}

TEST(DefConst, FunctionRowsAreTheReservedWords) {
  const auto& items = RPConstItems();
  std::vector<std::string> names;
  // Rows 22 to 55 inclusive, 34 rows, are the only ones of Kind 1, and their names are collected
  // in table order.
  for (int i = 0; i < RPConstItemCount; ++i) {
    const auto& item = items[i];
    EXPECT_EQ(item.Kind, (i >= 22 && i <= 55) ? 1 : 0) << i;
    if (item.Kind == 1) names.push_back(item.Name);
  }
  ASSERT_EQ(names.size(), 34u);
  // The reserved words include symbol names such as √ and π as well as ASCII words.
  EXPECT_EQ(names.front(), "sqrt");
  EXPECT_EQ(names.back(), "fact");
  EXPECT_EQ(names[1], SJ("√"));
  EXPECT_EQ(names[3], SJ("3√"));
  EXPECT_EQ(names[32], SJ("π"));
}

TEST(DefConst, RowsThatDifferFromTheirName) {
  const auto& items = RPConstItems();
  struct Case {
    int row;
    std::string name, insert, display, description, usage;
  };
  // Insert may add parentheses and commas, one comma between argument slots, as in round(,). The
  // displayed text may differ from the name, as row 18 shows "&&" for "&". Rows given as byte
  // escapes are compared byte for byte.
  const Case cases[] = {
      {1, SJ("＋"), SJ("＋"), SJ("＋"), SJ("加算"), SJ("数値＋数値")},
      {3, "\x81\x7C", "\x81\x7C", "\x81\x7C", SJ("減算"), SJ("数値－数値")},
      {18, "&", "&", "&&", SJ("論理積(AND)"), SJ("(論理式)&&(論理式)")},
      {47, "round", "round(,)", "round", SJ("四捨五入"), SJ("round(数値,桁)")},
      {51, "if", "if(,,)", "if", SJ("条件比較"), SJ("if(論理式,真の場合,偽の場合)")},
      {52, "mod", "mod", "mod", SJ("剰余"), SJ("整数 mod 整数")},
      {55, "fact", "fact()", "fact", SJ("階乗"),
       "fact(" + SJ("整数") +
           "1\x81\x60"
           "170)"},
      {57, "#", "#", "#\x81\x60# or #\x81\x60[" + SJ("改行") + "]", SJ("コメント"), SJ("印字しない：計算しない")},
      {58, "\"", "\"", "\"\x81\x60\" or \"\x81\x60[" + SJ("改行") + "]", SJ("印字注釈"), SJ("印字する：計算しない")},
      {59, "@", "@", "@\x81\x60@ or @\x81\x60[" + SJ("改行") + "]", SJ("計算注釈"), SJ("印字しない：計算する")},
      {60, "$", "$", SJ("$文字列"), SJ("代入"), SJ("$文字列 = 数値")},
  };
  // Texts[0] is the display text, Texts[1] the description and Texts[2] the usage.
  for (const auto& c : cases) {
    const auto& item = items[c.row];
    EXPECT_EQ(U8(item.Name), U8(c.name)) << c.row;
    EXPECT_EQ(U8(item.Insert), U8(c.insert)) << c.row;
    EXPECT_EQ(U8(item.Texts[0]), U8(c.display)) << c.row;
    EXPECT_EQ(U8(item.Texts[1]), U8(c.description)) << c.row;
    EXPECT_EQ(U8(item.Texts[2]), U8(c.usage)) << c.row;
  }
}

// RPConstItems returns a writable reference, and an edit made through one call is seen through the
// next. The saved text is put back so later tests read the table unchanged. An EXPECT failure does
// not stop the test, so the restore still runs.
TEST(DefConst, ElementTableIsOneWritableTable) {
  auto& items = RPConstItems();
  const std::string saved = items[0].Texts[0];
  items[0].Texts[0] += "\t";
  EXPECT_EQ(RPConstItems()[0].Texts[0], saved + "\t");
  items[0].Texts[0] = saved;
}

TEST(DefConst, VersionTableNewestFirst) {
  const auto& v = PGVerItems();
  ASSERT_EQ(v.size(), 8u);
  // The codes fall strictly from newest to oldest.
  const int32_t codes[] = {0x1040, 0x1030, 0x1020, 0x1010, 0x1000, 0x0200, 0x0110, 0x0100};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(v[i].Code, codes[i]);
    // The text is the four hexadecimal digits joined by ".".
    char want[16];
    std::snprintf(want, sizeof want, "%X.%X.%X.%X", codes[i] >> 12 & 15, codes[i] >> 8 & 15, codes[i] >> 4 & 15,
                  codes[i] & 15);
    EXPECT_EQ(v[i].Text, want);
  }
  EXPECT_EQ(v[0].Text, "1.0.4.0");
}

}  // namespace
