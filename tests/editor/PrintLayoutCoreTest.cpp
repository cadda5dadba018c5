// Printing without a printer: paper and orientation, margins on the paper,
// characters per line, the records of a print-mode reference text and the
// pages they fill.
#include <gtest/gtest.h>

#include "editor/core/PrintLayout.h"
#include "tests/support/TestSupport.h"

namespace editor {
namespace {

TEST(PrintLayout, PaperAndOrientationFallBackToA4Portrait) {
  const struct {
    std::string Text;
    TPrtPaper Paper;
  } papers[] = {
      {"A3", TPrtPaper::A3}, {"A4", TPrtPaper::A4},     {"A4Small", TPrtPaper::A4Small},
      {"A5", TPrtPaper::A5}, {"B4", TPrtPaper::B4},     {"B5", TPrtPaper::B5},
      {"", TPrtPaper::A4},   {"Letter", TPrtPaper::A4}, {"a4", TPrtPaper::A4},
      {"b5", TPrtPaper::A4}, {"A4 ", TPrtPaper::A4},    {"A4small", TPrtPaper::A4},
  };
  for (const auto& row : papers) EXPECT_EQ(PrtPaperOf(row.Text), row.Paper) << row.Text;

  EXPECT_TRUE(PrtLandscapeOf(SJ("横")));
  EXPECT_FALSE(PrtLandscapeOf(SJ("縦")));
  EXPECT_FALSE(PrtLandscapeOf(""));
  EXPECT_FALSE(PrtLandscapeOf("landscape"));
  EXPECT_FALSE(PrtLandscapeOf(SJ("横 ")));
}

TEST(PrintLayout, MarginsStayOnThePaper) {
  // A4 portrait, 210 x 297 mm.
  const struct {
    TPrtMargins Wanted;
    TPrtMargins Minimum;
    TPrtMargins Kept;
  } rows[] = {
      {{10, 10, 10, 10}, {}, {10, 10, 10, 10}},         {{-5, -1, -20, 0}, {}, {0, 0, 0, 0}},  // negative: none
      {{400, 10, 250, 30}, {}, {297, 0, 210, 0}},        // beyond the paper: all of it
      {{150, 200, 100, 150}, {}, {150, 147, 100, 110}},  // overlapping pair: the second gives way
      {{1, 2, 3, 4}, {5, 5, 5, 5}, {5, 5, 5, 5}},        // the printer's least margin
      {{300, 0, 0, 0}, {5, 5, 5, 5}, {297, 0, 5, 5}},    // the paper before the least margin
  };
  for (const auto& row : rows) {
    const TPrtMargins kept = ClampMargins(row.Wanted, 210, 297, row.Minimum);
    EXPECT_EQ(kept, row.Kept) << kept.Top << " " << kept.Bottom << " " << kept.Left << " " << kept.Right;
  }
}

TEST(PrintLayout, CharactersPerLineStayStrictlyNarrowerThanTheLine) {
  const auto sevenEach = [](int k) { return 7.0 * k; };
  const struct {
    double LineWidth;
    bool WordWrap;
    int32_t WrapByte;
    int Width;
  } rows[] = {
      {700, false, 80, 99},   // 100 "X" are exactly as wide: not narrower
      {701, false, 80, 100},  //
      {700, true, 40, 40},    // the reference pane wraps at 40: the engine does too
      {665, true, 120, 94},   // wrapping at 120 while 94 fit: 94
      {665, true, 94, 94},    //
      {7, false, 80, 0},      // not even one "X": nothing to print
      {0, false, 80, 0},      //
      {-30, true, 80, 0},     //
  };
  for (const auto& row : rows)
    EXPECT_EQ(CharsPerLine(sevenEach, row.LineWidth, row.WordWrap, row.WrapByte), row.Width) << row.LineWidth;

  // A font that measures every text as nothing cannot make the search endless.
  EXPECT_EQ(CharsPerLine([](int) { return 0.0; }, 500, false, 80), kMaxPrintChars);
}

TEST(PrintLayout, RecordsGroupAtEveryExactPageBreak) {
  using R = std::vector<TPrintRecord>;
  const struct {
    std::string RefText;
    R Records;
  } rows[] = {
      {"a\r\n<p>\r\n<p>\r\nb\r\n", R{{1, "a"}, {3, "b"}}},
      {"<p>\r\nx = 1\r\ny = 2\r\n", R{{2, "x = 1"}, {2, "y = 2"}}},
      {"a\r\n<x>\r\n<P>\r\n <p>\r\n<p> \r\nb\r\n",
       R{{1, "a"}, {1, "<x>"}, {1, "<P>"}, {1, " <p>"}, {1, "<p> "}, {1, "b"}}},
      {"<p>\r\n<p>\r\n", R{}},
      {"", R{}},
      {"\r\n\r\n", R{{1, ""}, {1, ""}}},
      {"a\nb\rc\r\n<p>\nd", R{{1, "a"}, {1, "b"}, {1, "c"}, {2, "d"}}},
  };
  for (const auto& row : rows) EXPECT_EQ(MakePrintRecords(row.RefText), row.Records) << row.RefText;
}

TEST(PrintLayout, PagesBreakAtGroupsAndWhereThePageIsFull) {
  // Room for 4 lines of 10 between a header of 23 and a footer of 25 (the
  // group band takes 1).
  const TPageGeometry geometry{23 + 41 + 25, 23, 25, 1, 10};
  using P = std::vector<TPrintPage>;
  const struct {
    std::string RefText;
    P Pages;
  } rows[] = {
      {"a\r\n<p>\r\n<p>\r\nb\r\n", P{{0, 1}, {1, 1}}},  // no empty page between
      {"<p>\r\na\r\n", P{{0, 1}}},                      // no empty first page
      {"a\r\n<x>\r\nb\r\n", P{{0, 3}}},                 // "<x>" is a line
      {"<p>\r\n<p>\r\n", P{{0, 0}}},                    // breaks only: one page
      {"", P{{0, 0}}},                                  //
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n", P{{0, 4}, {4, 4}, {8, 1}}},
      {"1\r\n2\r\n3\r\n<p>\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", P{{0, 3}, {3, 4}, {7, 1}}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(LayoutPages(MakePrintRecords(row.RefText), geometry), row.Pages) << row.RefText;
}

TEST(PrintLayout, ThePitchFollowsALargeFontAndAPageWithoutRoomPrintsNothing) {
  // 13 report pixels at 4 printer pixels each; a font of 20 points at
  // 4 x 96 dpi spaces its lines about 120 pixels apart.
  EXPECT_DOUBLE_EQ(DetailPitch(4, 40), 52);
  EXPECT_DOUBLE_EQ(DetailPitch(4, 120), 120);

  const std::vector<TPrintRecord> records = MakePrintRecords("1\r\n2\r\n3\r\n");
  // With the larger pitch fewer lines go on a page, and none is cut.
  EXPECT_EQ(LayoutPages(records, {1 + 3 * 52, 0, 0, 1, DetailPitch(4, 40)}).size(), 1u);
  EXPECT_EQ(LayoutPages(records, {1 + 3 * 52, 0, 0, 1, DetailPitch(4, 120)}).size(), 3u);

  // Header and footer leave no room for one line: no pages, with or without records.
  EXPECT_TRUE(LayoutPages(records, {50, 23, 25, 1, 13}).empty());
  EXPECT_TRUE(LayoutPages({}, {50, 23, 25, 1, 13}).empty());
  EXPECT_TRUE(LayoutPages(records, {-10, 0, 0, 1, 13}).empty());
  EXPECT_EQ(LayoutPages(records, {62, 23, 25, 1, 13}).size(), 3u);
}

TEST(PrintLayout, FooterCentresThePageNumberAndCount) {
  // A4 portrait with 10 mm margins: 190 mm, 718 report pixels.
  EXPECT_EQ(FooterLayout(718), (TFooterLayout{337, 359, 374}));
  EXPECT_EQ(FooterLayout(719), (TFooterLayout{337, 359, 374}));
  EXPECT_EQ(FooterLayout(0), (TFooterLayout{-22, 0, 15}));
}

}  // namespace
}  // namespace editor
