// Printing without a printer: paper and orientation, margins on the paper,
// characters per line, lines cut for the band, the records of a print-mode
// reference text and the pages they fill.
#include <gtest/gtest.h>

#include "documents/LibINI.h"
#include "editor/core/PrintLayout.h"
#include "engine/LibTabuloCalc.h"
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

TEST(PrintLayout, LinesAreCutIntoPiecesThatFitTheWidth) {
  const std::string kana = SJ("あいうえお");  // five two-byte characters
  const struct {
    std::string RefText;
    int Width;
    std::string Cut;
  } rows[] = {
      {"abcdefghijklmnopqrstuvwxy\r\n", 10, "abcdefghij\r\nklmnopqrst\r\nuvwxy\r\n"},
      {"abcdefghij\r\n", 10, "abcdefghij\r\n"},  // exactly as wide: whole
      {"abcdefghi" + kana + "\r\n", 10,          // the fifth character would straddle the 10th byte
       "abcdefghi\r\n" + kana + "\r\n"},
      {"a" + kana + "\r\n", 4, "a" + kana.substr(0, 2) + "\r\n" + kana.substr(2, 4) + "\r\n" + kana.substr(6) + "\r\n"},
      {"abcde\r\n", 1, "ab\r\ncd\r\ne\r\n"},  // below 2 counts as 2, as in the engine
      {"abcdef\r\n<p>\r\n\r\nxyz\r\n", 3, "abc\r\ndef\r\n<p>\r\n\r\nxyz\r\n"},
      {"abc\r\n<p>\r\n", 2, "ab\r\nc\r\n<p>\r\n"},  // a page break stays whole
      {"", 3, ""},
  };
  for (const auto& row : rows) EXPECT_EQ(CutLines(row.RefText, row.Width), row.Cut) << row.RefText << " " << row.Width;
}

// The note is evaluated once with no line cut and then cut for each band:
// the same text as an evaluation at that width.
TEST(PrintLayout, CuttingTheUncutTextEqualsEvaluatingAtTheWidth) {
  const TINIDoc saved = INIDoc;
  INIDoc = TINIDoc();
  INIDoc.NoDispROUND = true;
  CreateCalcEngine();
  const std::string notes[] = {
      "12345678901234567890 + 98765432109876543210 = x\r\nx * 3 = y\r\n",
      SJ("長さ = 12.5\r\n幅 = 3.25\r\n長さ * 幅 = 面積\r\n\"印刷される注記で、とても長い一行のテキスト\" round(面積, "
         "1) = r\r\n"),
      "1 = a\r\n<P>\r\n\r\n2 + a = b  # comment that is not printed at all\r\n\"abc<p>\" 1 = c <P> 2 = d\r\n",
      "\"xyz\"<p>\r\n1 / 0 = e\r\n3 = f\r\n",  // a failing step: printed as far as built
  };
  for (const std::string& note : notes) {
    std::string uncut, errorText;
    CalcText(note, uncut, errorText, true, kUncutWidth);
    for (int width : {2, 3, 4, 5, 7, 10, 13, 40, 1000}) {
      std::string atWidth;
      CalcText(note, atWidth, errorText, true, width);
      EXPECT_EQ(CutLines(uncut, width), atWidth) << note << " " << width;
    }
  }
  FreeCalcEngine();
  INIDoc = saved;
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

TEST(PrintLayout, LinesFollowAtThirteenReportPixelsOrTheFontsHeight) {
  // A4 portrait with 10 mm margins on a printer of 1200 dpi: 12.5 printer
  // pixels to the report pixel; the page is 277 mm high.
  const double px = 1200 / 96.0;
  const double pageHeight = 277 / 25.4 * 1200;
  std::vector<TPrintRecord> records(200, TPrintRecord{1, "x"});
  const struct {
    int Points;
    double Pitch;  // report pixels
    size_t LinesOnPage;
  } rows[] = {
      {9, 13, 76},   // 12 pixels high: the text's 13
      {10, 13, 76},  // 13.33 pixels: 13 on the screen; its 14.37 of line spacing are not used
      {11, 15, 66},  // 14.67: 15
      {12, 16, 62},  //
      {30, 40, 24},  //
  };
  for (const auto& row : rows) {
    const double pitch = DetailPitch(px, row.Points * 1200 / 72.0);
    EXPECT_DOUBLE_EQ(pitch, row.Pitch * px) << row.Points;
    const std::vector<TPrintPage> pages =
        LayoutPages(records, {pageHeight, kHeadBandHeight * px, kFootBandHeight * px, kGroupBandHeight * px, pitch});
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].Count, row.LinesOnPage) << row.Points;
  }
}

TEST(PrintLayout, ThePitchFollowsALargeFontAndAPageWithoutRoomPrintsNothing) {
  // 13 report pixels at 4 printer pixels each; a font of 22.5 points at
  // 4 x 96 dpi is 120 pixels high.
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
