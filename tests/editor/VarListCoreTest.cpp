// The variable list's names, values, prefix filter and placement.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "editor/core/UnitAutoCompRules.h"

namespace editor {
namespace {

using Names = std::vector<std::string>;

TEST(VarList, OneNamePerLetterCaseFirstFormKeptSortedIgnoringCase) {
  // 2 = b, 1 = A, a + b = c
  EXPECT_EQ(UniqueVarNames({"b", "A", "a", "b", "c"}), (Names{"A", "b", "c"}));
  EXPECT_EQ(UniqueVarNames({"Zeta", "alpha", "ZETA", "Beta"}), (Names{"alpha", "Beta", "Zeta"}));
  // Full-width letters fold their case as well.
  EXPECT_EQ(UniqueVarNames({SJ("ＡＢ"), SJ("ａｂ")}), (Names{SJ("ＡＢ")}));
  EXPECT_TRUE(UniqueVarNames({}).empty());
}

TEST(VarList, PrefixMatchFoldsWidthAndCaseAtTheStartOnly) {
  struct Case {
    std::string prefix, name;
    bool match;
  };
  const Case cases[] = {
      {"ab", "abc", true},          {"ab", "ABC", true},
      {"ab", SJ("ＡＢｃ"), true},   {SJ("ａｂ"), "Abx", true},
      {"ab", "xab", false},         {"ab", "a", false},
      {"ab", "ab", true},           {SJ("ｶﾞ"), SJ("ガス"), true},
      {SJ("高"), SJ("高さ"), true}, {SJ("高"), SJ("幅高"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchPrefix(c.prefix, c.name), c.match) << U8(c.prefix) << " " << U8(c.name);
}

TEST(VarList, RowsCarryValuesAndFollowTheSelection) {
  auto valueOf = [](const std::string& name) -> std::optional<std::string> {
    if (name == "A") return "1";
    if (name == "b") return "2";
    return std::nullopt;  // never assigned
  };
  std::vector<TVarRow> all = MakeVarRows({"b", "A", "a", "b", "c"}, "", valueOf);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Name, "A");
  EXPECT_EQ(all[0].Value, "1");
  EXPECT_EQ(all[1].Value, "2");
  EXPECT_EQ(all[2].Name, "c");
  EXPECT_EQ(all[2].Value, "");

  std::vector<TVarRow> some = MakeVarRows({"abc", "xab", SJ("ＡＢ２"), "ab"}, "AB", valueOf);
  Names names;
  for (const TVarRow& r : some) names.push_back(r.Name);
  EXPECT_EQ(names, (Names{"ab", "abc", SJ("ＡＢ２")}));
}

TEST(VarList, PopupStandsBelowTheCaretLineOrAboveItAndLeftOfItNearTheEdges) {
  const TBounds screen{0, 0, 1000, 800};
  struct Case {
    const char* name;
    TPoint caret;
    TPoint at;
  };
  // Popup 250 x 200, font 13 pixels high.
  const Case cases[] = {
      {"room everywhere", {100, 100}, {100, 113}},
      {"near the bottom: above the line", {100, 700}, {100, 700 + 13 - 200 - 13}},
      {"just fits at the bottom", {100, 587}, {100, 600}},
      {"near the right edge: left of the caret", {800, 100}, {550, 113}},
      {"both", {900, 790}, {650, 590}},
  };
  for (const Case& c : cases) EXPECT_EQ(PopupPosition(c.caret, -13, 250, 200, screen), c.at) << c.name;
  // A screen to the right of another: its own edges count.
  EXPECT_EQ(PopupPosition({1900, 100}, 13, 250, 200, {1000, 0, 1000, 800}), (TPoint{1650, 113}));
  EXPECT_EQ(PopupWidth(40, 30, 16), 60 + 50 + 16 + 20);
}

}  // namespace
}  // namespace editor
