// Environment settings as list positions and field texts: wheel, paper, fonts, colour rows, record exchange.
#include "editor/core/ConfigValues.h"

#include <algorithm>

#include "foundation/LibConv.h"
#include "platform/Cp932.h"
#include "platform/SysText.h"

namespace editor {

namespace {

// Each position in the wheel list stands for the value at the same index here, so the list's order
// must match this table. Both directions fall back to position 1, the value 3.
constexpr int32_t kWheels[] = {1, 3, 6, 9, 12, 15, 0};
// Positions in the paper list map to these names in order. Position 1, "A4", is the fallback both
// ways.
constexpr const char* kPaperSizes[] = {"A3", "A4", "A4Small", "A5", "B4", "B5"};

// ASCII letters compared without case; a double-byte character compares as its
// two bytes, so its trail byte is never folded.
bool SameTextCp932(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    // A lead byte must equal its counterpart, and so must the byte after it. A lead byte in the
    // last position, with no trail byte, makes the texts unequal. Stepping over the trail byte
    // keeps a trail byte in the range a..z from being folded.
    if (plat::IsSjisLead(x)) {
      if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    // Only a..z are folded, so bytes above 0x7F and other punctuation must match exactly.
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Colors and Bolds are filled in row order, so element i of each belongs to rows[i]. A row without
// a bold box gets false. For example, a wrap width of 80 becomes "80" and a font size of 12
// becomes index 4.
TPaneFields PaneFromRec(const TINIRec& rec, const std::vector<TColorRow>& rows, bool leftBar, bool topBar,
                        bool wordWrap, int32_t wrapByte, bool modeLeftBar, const std::string& fontType,
                        int32_t fontSize) {
  TPaneFields pane;
  pane.LeftBar = leftBar;
  pane.TopBar = topBar;
  pane.WordWrap = wordWrap;
  pane.WrapByte = IntToText(wrapByte);
  pane.ModeLeftBar = modeLeftBar;
  pane.FontType = fontType;
  pane.FontSizeIndex = FontSizeToIndex(fontSize);
  for (const TColorRow& row : rows) {
    pane.Colors.push_back(rec.*row.Color);
    pane.Bolds.push_back(row.Bold != nullptr && rec.*row.Bold);
  }
  return pane;
}

void PaneToRec(const TPaneFields& pane, const std::vector<TColorRow>& rows, TINIRec& rec, bool& leftBar, bool& topBar,
               bool& wordWrap, int32_t& wrapByte, bool& modeLeftBar, std::string& fontType, int32_t& fontSize) {
  leftBar = pane.LeftBar;
  topBar = pane.TopBar;
  wordWrap = pane.WordWrap;
  // The typed text is read loosely and then held to the range: "5" stores 20 and "2000" stores
  // 1000.
  wrapByte = std::clamp(StrToIntLoose(pane.WrapByte), kWrapByteMin, kWrapByteMax);
  modeLeftBar = pane.ModeLeftBar;
  // An empty font name stores the fallback font's name.
  fontType = pane.FontType.empty() ? DefaultFontName() : pane.FontType;
  fontSize = IndexToFontSize(pane.FontSizeIndex);
  for (size_t i = 0; i < rows.size(); ++i) {
    // A colour is written only when the fields hold one for this row and it is a colour value.
    // Otherwise the record keeps its colour, as do all rows past the end of a shorter vector.
    if (i < pane.Colors.size() && IsColorValue(pane.Colors[i])) rec.*rows[i].Color = pane.Colors[i];
    if (rows[i].Bold != nullptr && i < pane.Bolds.size()) rec.*rows[i].Bold = pane.Bolds[i];
  }
}

}  // namespace

// A stored value that is not in the table gives position 1, so the list shows 3.
int WheelToIndex(int32_t wheel) {
  for (int i = 0; i < int(std::size(kWheels)); ++i) {
    if (kWheels[i] == wheel) return i;
  }
  return 1;
}

int32_t IndexToWheel(int index) { return index >= 0 && index < int(std::size(kWheels)) ? kWheels[index] : 3; }

// The comparison is exact and case-sensitive: "a4" is not found and gives position 1.
int PaperSizeToIndex(std::string_view size) {
  for (int i = 0; i < int(std::size(kPaperSizes)); ++i) {
    if (size == kPaperSizes[i]) return i;
  }
  return 1;
}

std::string IndexToPaperSize(int index) {
  return index >= 0 && index < int(std::size(kPaperSizes)) ? kPaperSizes[index] : "A4";
}

// Any other text, the empty one included, gives position 0.
int OrientationToIndex(std::string_view orientation) {
  if (orientation == JText("縦")) return 0;
  if (orientation == JText("横")) return 1;
  return 0;
}

// Every index other than 1 gives the first orientation, so an unknown stored orientation comes
// back as that one.
std::string IndexToOrientation(int index) { return index == 1 ? JText("横") : JText("縦"); }

// A value in range keeps the field's own spelling. PaneToRec reads it loosely again when storing.
std::string WrapByteTextOnExit(const std::string& text) {
  const int32_t value = StrToIntLoose(text);
  if (value < kWrapByteMin) return IntToText(kWrapByteMin);
  if (value > kWrapByteMax) return IntToText(kWrapByteMax);
  return text;
}

std::string MarginTextOnExit(const std::string& text) { return IntToText(StrToIntLoose(text)); }

// The index is the offset from 8: size 12 gives 4. Size 60 is out of range, is replaced by 10, and
// gives 2.
int FontSizeToIndex(int32_t size) {
  if (size < kFontSizeMin || size > kFontSizeMax) size = kFontSizeDefault;
  return size - kFontSizeMin;
}

// Index 42 gives 50. Index 43 would be 51 and index -1 would be 7, and both give 10.
int32_t IndexToFontSize(int index) {
  const int32_t size = kFontSizeMin + index;
  return size >= kFontSizeMin && size <= kFontSizeMax ? size : kFontSizeDefault;
}

// If TextToColor leaves the value untouched, the result stays clNone.
int32_t ColorOfName(const char* name) {
  int32_t color = clNone;
  TextToColor(name, color);
  return color;
}

// Returns a reference to the one string JText holds. Callers compare against it and copy it.
const std::string& DefaultFontName() { return JText("ＭＳ ゴシック"); }

namespace {

// The first installed name that matches wins; -1 means no entry matched.
int FontIndex(const std::vector<std::string>& fonts, const std::string& name) {
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (SameTextCp932(fonts[i], name)) return int(i);
  }
  return -1;
}

}  // namespace

// An empty stored name goes straight to the fallback. Name is the list's own spelling, which may
// differ from the stored one in ASCII case.
TFontChoice ChooseFont(const std::vector<std::string>& fonts, const std::string& stored) {
  TFontChoice choice;
  if (!stored.empty()) choice.Index = FontIndex(fonts, stored);
  if (choice.Index < 0) choice.Index = FontIndex(fonts, DefaultFontName());
  choice.Name = choice.Index >= 0 ? fonts[choice.Index] : DefaultFontName();
  return choice;
}

// Built once, on the first call. Its order fixes which position of TPaneFields::Colors and Bolds
// belongs to which row. Three rows carry a bold box.
const std::vector<TColorRow>& InpColorRows() {
  static const std::vector<TColorRow> rows = {
      {"Back", "背景", "clWhite", &TINIRec::CONF_InpColorBack, nullptr},
      {"Str", "文字", "clBlack", &TINIRec::CONF_InpColorStr, nullptr},
      {"Int", "数値", "clFuchsia", &TINIRec::CONF_InpColorInt, &TINIRec::CONF_InpBoldInt},
      {"Comment", "コメント", "clGreen", &TINIRec::CONF_InpColorComment, &TINIRec::CONF_InpBoldComment},
      {"Reserve", "予約文字", "clBlue", &TINIRec::CONF_InpColorReserve, &TINIRec::CONF_InpBoldReserve},
      {"LeftBar", "行番号", "clSilver", &TINIRec::CONF_InpColorLeftBar, nullptr},
      {"TopBar", "ルーラー", "clSilver", &TINIRec::CONF_InpColorTopBar, nullptr},
  };
  return rows;
}

// This pane has no comment or reserved-word rows, so its Colors and Bolds have five positions, not
// seven.
const std::vector<TColorRow>& DspColorRows() {
  static const std::vector<TColorRow> rows = {
      {"Back", "背景", "clMoneyGreen", &TINIRec::CONF_DspColorBack, nullptr},
      {"Str", "文字", "clBlack", &TINIRec::CONF_DspColorStr, nullptr},
      {"Int", "数値", "clNone", &TINIRec::CONF_DspColorInt, &TINIRec::CONF_DspBoldInt},
      {"LeftBar", "行番号", "clSilver", &TINIRec::CONF_DspColorLeftBar, nullptr},
      {"TopBar", "ルーラー", "clSilver", &TINIRec::CONF_DspColorTopBar, nullptr},
  };
  return rows;
}

// Margins become decimal texts in the order up, down, left, right, which is the order
// ConfigFieldsToRec reads them back.
TConfigFields ConfigFieldsFromRec(const TINIRec& rec) {
  TConfigFields f;
  f.LibPath = rec.CONF_LibPath;
  f.WheelIndex = WheelToIndex(rec.CONF_Wheel);
  f.Inp = PaneFromRec(rec, InpColorRows(), rec.CONF_InpLeftBar, rec.CONF_InpTopBar, rec.CONF_InpWordWrap,
                      rec.CONF_InpWrapByte, rec.CONF_InpModeLeftBar, rec.CONF_InpFontType, rec.CONF_InpFontSize);
  f.Dsp = PaneFromRec(rec, DspColorRows(), rec.CONF_DspLeftBar, rec.CONF_DspTopBar, rec.CONF_DspWordWrap,
                      rec.CONF_DspWrapByte, rec.CONF_DspModeLeftBar, rec.CONF_DspFontType, rec.CONF_DspFontSize);
  f.PrtHead = rec.CONF_PrtHead;
  f.PrtFoot = rec.CONF_PrtFoot;
  f.PrtSizeIndex = PaperSizeToIndex(rec.CONF_PrtSize);
  f.PrtMukiIndex = OrientationToIndex(rec.CONF_PrtMuki);
  f.Margins = {IntToText(rec.CONF_MarginUp), IntToText(rec.CONF_MarginDown), IntToText(rec.CONF_MarginLeft),
               IntToText(rec.CONF_MarginRight)};
  return f;
}

// Both panes write into the same record through their own row tables. Unlike the wrap width and
// font size, margins are read loosely with no bounds.
void ConfigFieldsToRec(const TConfigFields& f, TINIRec& rec) {
  rec.CONF_LibPath = f.LibPath;
  rec.CONF_Wheel = IndexToWheel(f.WheelIndex);
  PaneToRec(f.Inp, InpColorRows(), rec, rec.CONF_InpLeftBar, rec.CONF_InpTopBar, rec.CONF_InpWordWrap,
            rec.CONF_InpWrapByte, rec.CONF_InpModeLeftBar, rec.CONF_InpFontType, rec.CONF_InpFontSize);
  PaneToRec(f.Dsp, DspColorRows(), rec, rec.CONF_DspLeftBar, rec.CONF_DspTopBar, rec.CONF_DspWordWrap,
            rec.CONF_DspWrapByte, rec.CONF_DspModeLeftBar, rec.CONF_DspFontType, rec.CONF_DspFontSize);
  rec.CONF_PrtHead = f.PrtHead;
  rec.CONF_PrtFoot = f.PrtFoot;
  rec.CONF_PrtSize = IndexToPaperSize(f.PrtSizeIndex);
  rec.CONF_PrtMuki = IndexToOrientation(f.PrtMukiIndex);
  rec.CONF_MarginUp = StrToIntLoose(f.Margins[0]);
  rec.CONF_MarginDown = StrToIntLoose(f.Margins[1]);
  rec.CONF_MarginLeft = StrToIntLoose(f.Margins[2]);
  rec.CONF_MarginRight = StrToIntLoose(f.Margins[3]);
}

}  // namespace editor
