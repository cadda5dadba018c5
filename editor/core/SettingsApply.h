#pragma once
// What the environment settings come to for the panes, decided without a
// widget. (The engine takes the document settings itself.)
#include <cstdint>
#include <string>
#include <vector>

#include "documents/LibINI.h"

namespace editor {

// The font every pane falls back to (code page 932).
const std::string& DefaultPaneFont();
// `stored` when it is not empty and one of `fixedFonts` (letter case ignored),
// else the default font.
std::string PaneFontName(const std::string& stored, const std::vector<std::string>& fixedFonts);
// `stored` when it lies in 8..50, else 10.
int PaneFontSize(int32_t stored);
// `style` with the bold flag (`boldFlag`) added or removed; other flags kept.
int WithBold(int style, int boldFlag, bool bold);

// The settings of one pane. Colours are the system's colour values.
struct TPaneConfig {
  bool LeftbarVisible = false;
  bool RulerVisible = false;
  bool WordWrap = false;
  int32_t WrapByte = 0;
  bool NumberByLine = false;  // line numbers count lines rather than rows
  std::string FontName;       // code page 932
  int FontSize = 10;
  int32_t ColorBack = 0;
  int32_t ColorText = 0;
  int32_t ColorInt = 0;
  int32_t ColorLeftBar = 0;
  int32_t ColorTopBar = 0;
  bool BoldInt = false;
  // The input pane only: comments, reserved words.
  bool HasComments = false;
  int32_t ColorComment = 0;
  int32_t ColorReserve = 0;
  bool BoldComment = false;
  bool BoldReserve = false;

  bool operator==(const TPaneConfig&) const = default;
};

TPaneConfig InputPaneConfig(const TINIRec& rec, const std::vector<std::string>& fixedFonts);
// The reference pane and the detached reference window's pane.
TPaneConfig ReferencePaneConfig(const TINIRec& rec, const std::vector<std::string>& fixedFonts);

}  // namespace editor
