// The variable list's names, values, prefix filter and placement.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "editor/core/UnitAutoCompRules.h"

namespace editor {
namespace {

using Names = std::vector<std::string>;

TPackedTexts Packed(const Names& texts) {
  TPackedTexts packed;
  for (const std::string& text : texts) packed.Add(text);
  return packed;
}

Names UniqueNames(const Names& identifiers) {
  Names names;
  for (uint32_t index : UniqueVarNames(Packed(identifiers))) names.push_back(identifiers[index]);
  return names;
}

TEST(VarList, OneNamePerLetterCaseFirstFormKeptSortedIgnoringCase) {
  // 2 = b, 1 = A, a + b = c
  EXPECT_EQ(UniqueNames({"b", "A", "a", "b", "c"}), (Names{"A", "b", "c"}));
  EXPECT_EQ(UniqueNames({"Zeta", "alpha", "ZETA", "Beta"}), (Names{"alpha", "Beta", "Zeta"}));
  // Full-width letters fold their case as well.
  EXPECT_EQ(UniqueNames({SJ("ＡＢ"), SJ("ａｂ")}), (Names{SJ("ＡＢ")}));
  // Names alike in their first eight bytes, and one that is a beginning of another.
  EXPECT_EQ(UniqueNames({"abcdefghZ", "ABCDEFGHy", "abcdefgh", "ABCDEFGHY", "abcdefg"}),
            (Names{"abcdefg", "abcdefgh", "ABCDEFGHy", "abcdefghZ"}));
  // Ordered by the bytes of the folded names: kanji before half-width kana.
  EXPECT_EQ(UniqueNames({SJ("高さ"), "x", SJ("ｶﾅ"), "X1"}), (Names{"x", "X1", SJ("高さ"), SJ("ｶﾅ")}));
  EXPECT_TRUE(UniqueNames({}).empty());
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
  auto valueOf = [](std::string_view name) -> std::optional<std::string> {
    if (name == "A") return "1";
    if (name == "b") return "2";
    return std::nullopt;  // never assigned
  };
  const TVarRows all = MakeVarRows(Packed({"b", "A", "a", "b", "c"}), "", valueOf);
  ASSERT_EQ(all.Size(), 3u);
  EXPECT_EQ(all.Name(0), "A");
  EXPECT_EQ(all.Value(0), "1");
  EXPECT_EQ(all.Value(1), "2");
  EXPECT_EQ(all.Name(2), "c");
  EXPECT_EQ(all.Value(2), "");
  EXPECT_EQ(all.Text(2, TVarRows::NameColumn), "c");

  const TVarRows some = MakeVarRows(Packed({"abc", "xab", SJ("ＡＢ２"), "ab"}), "AB", valueOf);
  Names names;
  for (size_t row = 0; row < some.Size(); ++row) names.emplace_back(some.Name(row));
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

TEST(VarList, CharactersOfTheRowsEachOnceByCode) {
  TVarRows rows;
  rows.Add(SJ("高さ"), "1.5");
  rows.Add(SJ("ｶ") + "a", "");
  rows.Add(SJ("高"), "15");
  // A lead byte with nothing after it stands for itself.
  rows.Add("b\x88", "-");
  const std::vector<uint16_t> expected = {'-', '.', '1', '5', 'a', 'b', 0x88, 0xB6, 0x82B3, 0x8D82};
  EXPECT_EQ(VarRowChars(rows), expected);
  EXPECT_TRUE(VarRowChars(TVarRows()).empty());
}

TEST(VarList, WidestTextBySumOfAdvancesAndTheTextsThatCannotBeSummed) {
  std::vector<int32_t> advances(kSjisCodes, -1);
  for (char c : std::string("0123456789.-abv")) advances[static_cast<unsigned char>(c)] = 10;
  advances[0x8D82] = 20;  // 高
  advances[0xB6] = 7;     // half-width ka
  TVarRows rows;
  rows.Add("v1", "12.5");
  rows.Add(SJ("高高"), "-1");
  rows.Add(SJ("ｶｶｶｶｶｶ"), "1234");
  rows.Add(SJ("あ"), "");  // no advance known
  rows.Add("ab", "1.50");
  std::vector<uint32_t> unsummed;
  const TWidestText names = WidestVarText(rows, TVarRows::NameColumn, advances, unsummed);
  EXPECT_EQ(names.Row, 2u);  // six half-width kana outweigh two kanji
  EXPECT_EQ(names.Advance, 42);
  EXPECT_EQ(unsummed, (std::vector<uint32_t>{3}));
  unsummed.clear();
  const TWidestText values = WidestVarText(rows, TVarRows::ValueColumn, advances, unsummed);
  EXPECT_EQ(values.Row, 0u);  // the first of equally wide texts
  EXPECT_EQ(values.Advance, 40);
  EXPECT_TRUE(unsummed.empty());

  TVarRows unknown;
  unknown.Add(SJ("あ"), "");
  unsummed.clear();
  EXPECT_EQ(WidestVarText(unknown, TVarRows::NameColumn, advances, unsummed).Row, TWidestText::None);
  EXPECT_EQ(unsummed, (std::vector<uint32_t>{0}));
}

}  // namespace
}  // namespace editor
