#pragma once
// The options record (kept in the options store under the key
// "Software\Tabulo\Options") and the settings record of one note. Texts are
// code page 932 bytes; colours are the system's colour values (0x00BBGGRR,
// clNone, clDefault, or a system colour 0xFF0000nn).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Named colours. The plain colours are 0x00BBGGRR.
constexpr int32_t clBlack = 0x00000000;
constexpr int32_t clMaroon = 0x00000080;
constexpr int32_t clGreen = 0x00008000;
constexpr int32_t clOlive = 0x00008080;
constexpr int32_t clNavy = 0x00800000;
constexpr int32_t clPurple = 0x00800080;
constexpr int32_t clTeal = 0x00808000;
constexpr int32_t clGray = 0x00808080;
constexpr int32_t clSilver = 0x00C0C0C0;
constexpr int32_t clRed = 0x000000FF;
constexpr int32_t clLime = 0x0000FF00;
constexpr int32_t clYellow = 0x0000FFFF;
constexpr int32_t clBlue = 0x00FF0000;
constexpr int32_t clFuchsia = 0x00FF00FF;
constexpr int32_t clAqua = 0x00FFFF00;
constexpr int32_t clWhite = 0x00FFFFFF;
constexpr int32_t clMoneyGreen = 0x00C0DCC0;
constexpr int32_t clSkyBlue = 0x00F0CAA6;
constexpr int32_t clCream = 0x00F0FBFF;
constexpr int32_t clMedGray = 0x00A4A0A0;
constexpr int32_t clNone = 0x1FFFFFFF;
constexpr int32_t clDefault = 0x20000000;
// System colours: this base plus the system colour index.
constexpr int32_t clSystemColor = static_cast<int32_t>(0xFF000000u);

// True for the values a colour may hold: 0x00BBGGRR, clNone, clDefault and
// the named system colours.
bool IsColorValue(int32_t color);
// The colour's name when it has one, else "$" and eight upper-case hex digits.
std::string ColorToText(int32_t color);
// A colour name (ASCII case ignored), a decimal integer or "$" and 1 to 8 hex
// digits. False, with color unchanged, when the text is none of these or its
// value is no colour.
bool TextToColor(std::string_view text, int32_t& color);

struct TINIRec {
  std::string INIT_Top;
  std::string INIT_Left;
  std::string INIT_Width;
  std::string INIT_Height;
  int32_t INIT_DspMode = 0;
  std::string INIT_InpWidth;
  std::string INIT_InpHeight;
  std::string INIT_ViewTop;
  std::string INIT_ViewLeft;
  std::string INIT_ViewWidth;
  std::string INIT_ViewHeight;
  std::string INIT_CompWidth;
  std::string INIT_CompHeight;
  std::string INIT_OpenPath;
  std::string INIT_SavePath;
  std::string INIT_ExePath;
  bool CONF_SameScroll = false;
  bool CONF_FrontAlways = false;
  bool CONF_CalFlg = false;
  int32_t CONF_CalType = 0;
  int32_t CONF_CalClm = 0;
  bool CONF_SisuFlg = false;
  bool CONF_UmeZeroFlg = false;
  int32_t CONF_UmeZeroClm = 0;
  bool CONF_KanmaFlg = false;
  bool CONF_StrFixedFlg = false;
  int32_t CONF_StrFixedCnt = 0;
  bool CONF_StrRightFlg = false;
  std::string CONF_ReplaceAdd;
  std::string CONF_ReplaceSub;
  std::string CONF_ReplaceMul;
  std::string CONF_ReplaceDiv;
  std::string CONF_ReplaceEql;
  std::string CONF_ReplacePai;
  std::string CONF_ReplaceSqr;
  std::string CONF_ReplaceCbr;
  bool CONF_NoDispIF = false;
  bool CONF_NoDispROUND = false;
  bool CONF_NoDispROUNDUP = false;
  bool CONF_NoDispROUNDDOWN = false;
  bool CONF_NoDispINT = false;
  bool CONF_NoDispFIX = false;
  bool CONF_NoDispFRAC = false;
  bool CONF_NoDispABS = false;
  std::string CONF_LibPath;
  int32_t CONF_Wheel = 0;
  bool CONF_InpLeftBar = false;
  bool CONF_InpTopBar = false;
  bool CONF_InpWordWrap = false;
  int32_t CONF_InpWrapByte = 0;
  bool CONF_InpModeLeftBar = false;
  std::string CONF_InpFontType;
  int32_t CONF_InpFontSize = 0;
  int32_t CONF_InpColorBack = 0;
  int32_t CONF_InpColorStr = 0;
  int32_t CONF_InpColorInt = 0;
  int32_t CONF_InpColorComment = 0;
  int32_t CONF_InpColorReserve = 0;
  int32_t CONF_InpColorLeftBar = 0;
  int32_t CONF_InpColorTopBar = 0;
  bool CONF_InpBoldInt = false;
  bool CONF_InpBoldComment = false;
  bool CONF_InpBoldReserve = false;
  bool CONF_DspLeftBar = false;
  bool CONF_DspTopBar = false;
  bool CONF_DspWordWrap = false;
  int32_t CONF_DspWrapByte = 0;
  bool CONF_DspModeLeftBar = false;
  std::string CONF_DspFontType;
  int32_t CONF_DspFontSize = 0;
  int32_t CONF_DspColorBack = 0;
  int32_t CONF_DspColorStr = 0;
  int32_t CONF_DspColorInt = 0;
  int32_t CONF_DspColorLeftBar = 0;
  int32_t CONF_DspColorTopBar = 0;
  bool CONF_DspBoldInt = false;
  bool CONF_PrtHead = false;
  bool CONF_PrtFoot = false;
  std::string CONF_PrtSize;
  std::string CONF_PrtMuki;
  int32_t CONF_MarginUp = 0;
  int32_t CONF_MarginDown = 0;
  int32_t CONF_MarginLeft = 0;
  int32_t CONF_MarginRight = 0;
  bool SCHFM_MatchCase = false;
  bool SCHFM_WholeWord = false;
  bool SCHFM_NoMatchZenkaku = false;
  bool SCHFM_IncludeCRLF = false;
  int32_t SCHFM_Direction = 0;
  std::string SCHFM_SearchItems;
  bool REPLFM_MatchCase = false;
  bool REPLFM_WholeWord = false;
  bool REPLFM_NoMatchZenkaku = false;
  bool REPLFM_IncludeCRLF = false;
  int32_t REPLFM_Direction = 0;
  std::string REPLFM_SearchItems;
  std::string REPLFM_ReplaceItems;

  bool operator==(const TINIRec&) const = default;
};

// The options of this process: zero values and empty texts until loaded.
extern TINIRec INIRec;

// Fills every field from the options store; a missing, unreadable or
// unacceptable value gives the field's default. Never fails.
void LoadOptions(TINIRec& rec);
// Writes every field to the options store. False with a message for the user
// when the options could not be stored: the store's file and whether it could
// not be read (then it is left as it is) or not be written.
bool SaveOptions(const TINIRec& rec, std::string& errorText);

// Value checks for texts that come from outside (the options store, data
// files): each gives the default when the text is not acceptable.
// A loose integer above 0 that fits 32 bits ("12px" gives 12, "3.9" gives 3).
int32_t PositiveIntDef(std::string_view text, int32_t def);
// The exact decimal text of one value of a list (no blanks, "+" or leading zeros).
int32_t DspModeDef(std::string_view text, int32_t def);     // 1..4
int32_t CalTypeDef(std::string_view text, int32_t def);     // 0..2
int32_t CalClmDef(std::string_view text, int32_t def);      // -6..15
int32_t UmeZeroClmDef(std::string_view text, int32_t def);  // 1..15
int32_t WheelDef(std::string_view text, int32_t def);       // 0, 1, 3, 6, 9, 12, 15
int32_t DirectionDef(std::string_view text, int32_t def);   // 0, 1
// Exactly one of "A3", "A4", "A4Small", "A5", "B4", "B5".
std::string PrtSizeDef(std::string_view text, std::string_view def);
// Exactly "縦" or "横".
std::string PrtMukiDef(std::string_view text, std::string_view def);

// The settings of one note.
struct TINIDoc {
  bool CalFlg = false;
  int32_t CalType = 0;
  int32_t CalClm = 0;
  bool SisuFlg = false;
  bool UmeZeroFlg = false;
  int32_t UmeZeroClm = 0;
  bool KanmaFlg = false;
  bool StrFixedFlg = false;
  int32_t StrFixedCnt = 0;
  bool StrRightFlg = false;
  std::string ReplaceAdd;
  std::string ReplaceSub;
  std::string ReplaceMul;
  std::string ReplaceDiv;
  std::string ReplaceEql;
  std::string ReplacePai;
  std::string ReplaceSqr;
  std::string ReplaceCbr;
  bool NoDispIF = false;
  bool NoDispROUND = false;
  bool NoDispROUNDUP = false;
  bool NoDispROUNDDOWN = false;
  bool NoDispINT = false;
  bool NoDispFIX = false;
  bool NoDispFRAC = false;
  bool NoDispABS = false;
  std::string SecPass;
  int16_t AddinDsp = 0;
  int16_t AddinAns = 0;
  std::string AnsHensu;

  bool operator==(const TINIDoc&) const = default;
};

// The settings of the current note: zero values and empty texts until filled.
extern TINIDoc INIDoc;

// What of a hidden call the reference text keeps.
enum class TNoDispKeeps : uint8_t {
  Branch,         // if(c, a, b): the argument the condition chose
  FirstArgument,  // round(x, n): x
  Argument,       // int(x): x
};

// The functions a note may hide in the reference text, in the order the
// options store, the data file and the settings dialog keep them. Name is the
// data-file element ("NoDispIF"); the option is "CONF_" + Name and the dialog
// shows the function's name in capitals. The engine hides a call by its row
// (Func, Keeps).
struct TNoDispFunc {
  const char* Func;  // the function as a note names it
  const char* Name;
  bool TINIDoc::*DocField;
  bool TINIRec::*RecField;
  bool Default;   // of the option, and of a data file that does not hold it
  int32_t Since;  // code of the first data-file version that holds it
  TNoDispKeeps Keeps;
};
inline constexpr std::array<TNoDispFunc, 8> NoDispFuncs = {{
    {"if", "NoDispIF", &TINIDoc::NoDispIF, &TINIRec::CONF_NoDispIF, true, 0x0200, TNoDispKeeps::Branch},
    {"round", "NoDispROUND", &TINIDoc::NoDispROUND, &TINIRec::CONF_NoDispROUND, true, 0x0200,
     TNoDispKeeps::FirstArgument},
    {"roundup", "NoDispROUNDUP", &TINIDoc::NoDispROUNDUP, &TINIRec::CONF_NoDispROUNDUP, true, 0x0200,
     TNoDispKeeps::FirstArgument},
    {"rounddown", "NoDispROUNDDOWN", &TINIDoc::NoDispROUNDDOWN, &TINIRec::CONF_NoDispROUNDDOWN, true, 0x0200,
     TNoDispKeeps::FirstArgument},
    {"int", "NoDispINT", &TINIDoc::NoDispINT, &TINIRec::CONF_NoDispINT, false, 0x0200, TNoDispKeeps::Argument},
    {"fix", "NoDispFIX", &TINIDoc::NoDispFIX, &TINIRec::CONF_NoDispFIX, false, 0x0200, TNoDispKeeps::Argument},
    {"frac", "NoDispFRAC", &TINIDoc::NoDispFRAC, &TINIRec::CONF_NoDispFRAC, false, 0x1040, TNoDispKeeps::Argument},
    {"abs", "NoDispABS", &TINIDoc::NoDispABS, &TINIRec::CONF_NoDispABS, false, 0x0200, TNoDispKeeps::Argument},
}};

// The row of the function a note names Func; null when it cannot be hidden.
constexpr const TNoDispFunc* FindNoDispFunc(std::string_view func) {
  for (const TNoDispFunc& f : NoDispFuncs)
    if (func == f.Func) return &f;
  return nullptr;
}

// A new note's settings: the note defaults of the options, no password and
// every add-in permission granted.
void INIRecToINIDoc(const TINIRec& rec, TINIDoc& doc);
// Stores the calculation, display, replacement and hiding settings of a note
// as the defaults for new notes; no other option changes.
void INIDocToINIRec(const TINIDoc& doc, TINIRec& rec);
void CopyINIDoc(const TINIDoc& source, TINIDoc& dest);
