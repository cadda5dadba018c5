#pragma once
// The environment settings dialog without its widgets: the conversions between
// option values and list positions, the corrections a field gets when it is
// left, and the exchange between the options record and the dialog's fields.
// Texts are code page 932 unless a comment says otherwise.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "documents/LibINI.h"

namespace editor {

int WheelToIndex(int32_t wheel);
int32_t IndexToWheel(int index);
int PaperSizeToIndex(std::string_view size);
std::string IndexToPaperSize(int index);
int OrientationToIndex(std::string_view orientation);
std::string IndexToOrientation(int index);

constexpr int32_t kWrapByteMin = 20;
constexpr int32_t kWrapByteMax = 1000;
constexpr int32_t kFontSizeMin = 8;
constexpr int32_t kFontSizeMax = 50;
constexpr int32_t kFontSizeDefault = 10;

// What a wrap width field shows once it is left: below 20 becomes "20", above
// 1000 becomes "1000", anything else stays as typed.
std::string WrapByteTextOnExit(const std::string& text);
// What a margin field shows once it is left: the decimal form of its loose
// number ("" gives "0", "7.9" gives "7", "9mm" gives "9").
std::string MarginTextOnExit(const std::string& text);
// The position in the size list "8" to "50"; the position of "10" for a size
// outside it.
int FontSizeToIndex(int32_t size);
int32_t IndexToFontSize(int index);

// The value of a colour name ("clNone" for a name that is none).
int32_t ColorOfName(const char* name);

// "ＭＳ ゴシック", the font a pane falls back to.
const std::string& DefaultFontName();
// Which entry a font list shows for a stored name: the installed font of that
// name (ASCII case ignored); otherwise, also for a name that is not installed,
// the fallback font, whose index is -1 when it is not installed either. Name
// is the entry's font name.
struct TFontChoice {
  int Index = -1;
  std::string Name;
};
TFontChoice ChooseFont(const std::vector<std::string>& fonts, const std::string& stored);

// One colour row of a pane page: its control names end in Suffix
// (TxtInp<Suffix>, BtnInp<Suffix>, BtnInpDef<Suffix>, BtnInpBold<Suffix>).
struct TColorRow {
  const char* Suffix;
  const char* Caption;      // UTF-8
  const char* DefaultName;  // colour name of the default
  int32_t TINIRec::*Color;
  bool TINIRec::*Bold;  // nullptr: the row has no bold box
};
const std::vector<TColorRow>& InpColorRows();
const std::vector<TColorRow>& DspColorRows();

// The fields of one pane page.
struct TPaneFields {
  bool LeftBar = false;
  bool TopBar = false;
  bool WordWrap = false;
  std::string WrapByte;
  bool ModeLeftBar = false;
  std::string FontType;  // the name to store; empty stores the fallback font
  int FontSizeIndex = 0;
  std::vector<int32_t> Colors;  // one per colour row
  std::vector<bool> Bolds;      // one per colour row; rows without a bold box ignore theirs

  bool operator==(const TPaneFields&) const = default;
};

struct TConfigFields {
  std::string LibPath;
  int WheelIndex = 0;
  TPaneFields Inp;
  TPaneFields Dsp;
  bool PrtHead = false;
  bool PrtFoot = false;
  int PrtSizeIndex = 0;
  int PrtMukiIndex = 0;
  std::array<std::string, 4> Margins;  // up, down, left, right

  bool operator==(const TConfigFields&) const = default;
};

// The fields as the dialog opens on `rec`. FontType is the stored name as it
// is; the page resolves it against the installed fonts with ChooseFont.
TConfigFields ConfigFieldsFromRec(const TINIRec& rec);
// Writes every field into `rec`. Numbers are read loosely; a wrap width is held
// to 20..1000 and a font size outside 8..50 becomes 10, so no value outside
// what the dialog offers reaches the options.
void ConfigFieldsToRec(const TConfigFields& fields, TINIRec& rec);

}  // namespace editor
