// The panes' font, size, colours and wrapping from the options (the environment settings).
#include "editor/core/SettingsApply.h"

#include <algorithm>

#include "foundation/LibStr.h"
#include "platform/SysText.h"

namespace editor {

const std::string& DefaultPaneFont() { return JText("ＭＳ ゴシック"); }

// Only a non-empty `stored` is searched for, so an empty one falls to the default at once. Both
// sides are lowercased with MapString before comparing, and on a match `stored` is returned as
// written, not in the list's spelling.
std::string PaneFontName(const std::string& stored, const std::vector<std::string>& fixedFonts) {
  if (!stored.empty()) {
    const std::string key = MapString(stored, LCMAP_LOWERCASE);
    const bool installed = std::any_of(fixedFonts.begin(), fixedFonts.end(), [&](const std::string& font) {
      return MapString(font, LCMAP_LOWERCASE) == key;
    });
    if (installed) return stored;
  }
  return DefaultPaneFont();
}

// Both ends are kept: 8 and 50 stay, while 7 or 51 become 10.
int PaneFontSize(int32_t stored) { return stored >= 8 && stored <= 50 ? stored : 10; }

// For example, style 5 with flag 1 gives 4 when `bold` is false, and 4 with flag 1 gives 5 when it
// is true.
int WithBold(int style, int boldFlag, bool bold) { return bold ? (style | boldFlag) : (style & ~boldFlag); }

TPaneConfig InputPaneConfig(const TINIRec& rec, const std::vector<std::string>& fixedFonts) {
  TPaneConfig c;
  c.LeftbarVisible = rec.CONF_InpLeftBar;
  c.RulerVisible = rec.CONF_InpTopBar;
  c.WordWrap = rec.CONF_InpWordWrap;
  c.WrapByte = rec.CONF_InpWrapByte;
  c.NumberByLine = rec.CONF_InpModeLeftBar;
  c.FontName = PaneFontName(rec.CONF_InpFontType, fixedFonts);
  c.FontSize = PaneFontSize(rec.CONF_InpFontSize);
  c.ColorBack = rec.CONF_InpColorBack;
  c.ColorText = rec.CONF_InpColorStr;
  c.ColorInt = rec.CONF_InpColorInt;
  c.ColorLeftBar = rec.CONF_InpColorLeftBar;
  c.ColorTopBar = rec.CONF_InpColorTopBar;
  c.BoldInt = rec.CONF_InpBoldInt;
  // Only the input pane sets this and fills the comment and reserved-word fields below.
  c.HasComments = true;
  c.ColorComment = rec.CONF_InpColorComment;
  c.ColorReserve = rec.CONF_InpColorReserve;
  c.BoldComment = rec.CONF_InpBoldComment;
  c.BoldReserve = rec.CONF_InpBoldReserve;
  return c;
}

// The comment and reserved-word fields stay at their defaults here, with HasComments false.
TPaneConfig ReferencePaneConfig(const TINIRec& rec, const std::vector<std::string>& fixedFonts) {
  TPaneConfig c;
  c.LeftbarVisible = rec.CONF_DspLeftBar;
  c.RulerVisible = rec.CONF_DspTopBar;
  c.WordWrap = rec.CONF_DspWordWrap;
  c.WrapByte = rec.CONF_DspWrapByte;
  c.NumberByLine = rec.CONF_DspModeLeftBar;
  c.FontName = PaneFontName(rec.CONF_DspFontType, fixedFonts);
  c.FontSize = PaneFontSize(rec.CONF_DspFontSize);
  c.ColorBack = rec.CONF_DspColorBack;
  c.ColorText = rec.CONF_DspColorStr;
  c.ColorInt = rec.CONF_DspColorInt;
  c.ColorLeftBar = rec.CONF_DspColorLeftBar;
  c.ColorTopBar = rec.CONF_DspColorTopBar;
  c.BoldInt = rec.CONF_DspBoldInt;
  return c;
}

}  // namespace editor
