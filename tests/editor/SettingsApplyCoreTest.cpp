// What the environment settings come to for the panes.
#include <gtest/gtest.h>

#include "editor/core/SettingsApply.h"
#include "tests/support/TestSupport.h"

namespace editor {
namespace {

// The font list stands for the installed fixed-pitch fonts; a stored name is used only when it
// matches an entry, ignoring letter case and full or half width, and otherwise the default font
// comes back.
TEST(SettingsApply, FontsFallBackToTheDefaultFontAndSize) {
  const std::vector<std::string> fonts = {"IPAGothic", "DejaVu Sans Mono", SJ("ＭＳ ゴシック")};
  const std::pair<std::string, std::string> names[] = {
      {"", SJ("ＭＳ ゴシック")},                 // first start: nothing stored
      {"dejavu sans mono", "dejavu sans mono"},  // letter case ignored, the stored name kept
      {"IPAGothic", "IPAGothic"},
      {"Not Installed", SJ("ＭＳ ゴシック")},      // not installed, or not fixed-pitch
      {SJ("ｍｓ ゴシック"), SJ("ｍｓ ゴシック")},  // full-width letters fold as well
  };
  for (const auto& [stored, used] : names) EXPECT_EQ(PaneFontName(stored, fonts), used) << U8(stored);
  // With no fonts listed, even a name that would match falls back to the default.
  EXPECT_EQ(PaneFontName("IPAGothic", {}), SJ("ＭＳ ゴシック"));

  // Sizes 8 and 50 are kept as the ends of the range; 7, 51, 0 and negatives all become 10.
  const std::pair<int32_t, int> sizes[] = {{0, 10}, {7, 10}, {8, 8}, {12, 12}, {50, 50}, {51, 10}, {-9, 10}};
  for (const auto& [stored, used] : sizes) EXPECT_EQ(PaneFontSize(stored), used) << stored;
}

// WithBold sets or clears only the bold bit it is given; setting it twice or clearing an absent
// bit changes nothing.
TEST(SettingsApply, BoldIsAddedOrRemovedAndOtherFlagsStay) {
  const int bold = 1, italic = 2, underline = 4;
  EXPECT_EQ(WithBold(italic | underline, bold, true), bold | italic | underline);
  EXPECT_EQ(WithBold(bold | italic, bold, false), italic);
  EXPECT_EQ(WithBold(0, bold, false), 0);
  EXPECT_EQ(WithBold(bold, bold, true), bold);
}

TEST(SettingsApply, EachPaneTakesItsOwnGroupOfOptions) {
  TINIRec rec;
  rec.CONF_InpLeftBar = true;
  rec.CONF_InpWordWrap = true;
  rec.CONF_InpWrapByte = 72;
  rec.CONF_InpModeLeftBar = true;
  rec.CONF_InpFontType = "IPAGothic";
  rec.CONF_InpFontSize = 14;
  rec.CONF_InpColorBack = clCream;
  rec.CONF_InpColorStr = clNavy;
  rec.CONF_InpColorInt = clFuchsia;
  rec.CONF_InpColorComment = clGreen;
  rec.CONF_InpColorReserve = clBlue;
  rec.CONF_InpColorLeftBar = clSilver;
  rec.CONF_InpColorTopBar = clGray;
  rec.CONF_InpBoldComment = true;
  rec.CONF_DspTopBar = true;
  rec.CONF_DspWrapByte = 100;
  rec.CONF_DspFontSize = 60;
  rec.CONF_DspColorBack = clMoneyGreen;
  rec.CONF_DspColorStr = clBlack;
  rec.CONF_DspColorInt = clRed;
  rec.CONF_DspColorLeftBar = clWhite;
  rec.CONF_DspColorTopBar = clYellow;
  rec.CONF_DspBoldInt = true;
  const std::vector<std::string> fonts = {"IPAGothic"};

  // The input pane takes the Inp options: NumberByLine follows CONF_InpModeLeftBar, and comments
  // get a colour, HasComments and bold.
  TPaneConfig inp;
  inp.LeftbarVisible = true;
  inp.WordWrap = true;
  inp.WrapByte = 72;
  inp.NumberByLine = true;
  inp.FontName = "IPAGothic";
  inp.FontSize = 14;
  inp.ColorBack = clCream;
  inp.ColorText = clNavy;
  inp.ColorInt = clFuchsia;
  inp.ColorLeftBar = clSilver;
  inp.ColorTopBar = clGray;
  inp.HasComments = true;
  inp.ColorComment = clGreen;
  inp.ColorReserve = clBlue;
  inp.BoldComment = true;
  EXPECT_EQ(InputPaneConfig(rec, fonts), inp);

  // The reference pane takes the Dsp options: size 60 is out of range and becomes 10, and no font
  // stored gives the default font; nothing of the input pane's settings carries over.
  TPaneConfig dsp;
  dsp.RulerVisible = true;
  dsp.WrapByte = 100;
  dsp.FontName = SJ("ＭＳ ゴシック");
  dsp.FontSize = 10;
  dsp.ColorBack = clMoneyGreen;
  dsp.ColorText = clBlack;
  dsp.ColorInt = clRed;
  dsp.ColorLeftBar = clWhite;
  dsp.ColorTopBar = clYellow;
  dsp.BoldInt = true;
  EXPECT_EQ(ReferencePaneConfig(rec, fonts), dsp);
}

}  // namespace
}  // namespace editor
