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

// The options of the editor, one field per value of the options store
// (LoadOptions, SaveOptions). INIT_ fields are places and sizes the editor
// remembers, as loose integer texts; CONF_ fields are the environment
// settings and the settings new notes start with; SCHFM_ and REPLFM_ are the
// find and replace dialogs'. Who reads a field is named beside it.
struct TINIRec {
  std::string INIT_Top;           // main window's outer frame: UnitMainLifecycle at start-up
  std::string INIT_Left;          //   (each written back there at close)
  std::string INIT_Width;         //
  std::string INIT_Height;        //
  int32_t INIT_DspMode = 0;       // view mode 1 input, 2 reference, 3 split top-bottom, 4 left-right: UnitMainLifecycle
  std::string INIT_InpWidth;      // input pane's width in the left-right split: UnitMainLifecycle
  std::string INIT_InpHeight;     // input pane's height in the top-bottom split: UnitMainLifecycle
  std::string INIT_ViewTop;       // detached reference window's frame: UnitMainLifecycle
  std::string INIT_ViewLeft;      //
  std::string INIT_ViewWidth;     //
  std::string INIT_ViewHeight;    //
  std::string INIT_CompWidth;     // variable list's size: UnitAutoComp
  std::string INIT_CompHeight;    //
  std::string INIT_OpenPath;      // folder the open dialog starts in: UnitMainCreate
  std::string INIT_SavePath;      // folder the save dialog starts in: UnitMainCreate
  std::string INIT_ExePath;       // the editor's program, written at close: the add-in's editor start (TabuloDLL)
  bool CONF_SameScroll = false;   // panes scroll together: UnitMainViews, UnitRPView
  bool CONF_FrontAlways = false;  // main window stays in front: UnitMainViews
  // The settings a new note starts with, as the TINIDoc fields of the same
  // names without "CONF_": INIRecToINIDoc gives them to a note, and
  // INIDocToINIRec takes them from one (the document settings dialog).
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
  // The environment settings (the environment settings dialog, ConfigValues).
  std::string CONF_LibPath;  // formula-library folder: the library menu (UnitMainTemplate)
  int32_t CONF_Wheel = 0;    // rows per wheel step, 0 a page: UnitMainViews, UnitRPView
  // The input pane, through InputPaneConfig (SettingsApply).
  bool CONF_InpLeftBar = false;      // line-number bar shown
  bool CONF_InpTopBar = false;       // column ruler shown
  bool CONF_InpWordWrap = false;     // rows wrap at CONF_InpWrapByte
  int32_t CONF_InpWrapByte = 0;      // wrap width in bytes
  bool CONF_InpModeLeftBar = false;  // the bar counts lines, not rows (also the status bar, UnitMainCalc)
  std::string CONF_InpFontType;      // font family
  int32_t CONF_InpFontSize = 0;      // font size in points
  int32_t CONF_InpColorBack = 0;     // colours: background,
  int32_t CONF_InpColorStr = 0;      //   text,
  int32_t CONF_InpColorInt = 0;      //   numbers,
  int32_t CONF_InpColorComment = 0;  //   quoted (printed-note) spans,
  int32_t CONF_InpColorReserve = 0;  //   function names,
  int32_t CONF_InpColorLeftBar = 0;  //   the bar,
  int32_t CONF_InpColorTopBar = 0;   //   the ruler
  bool CONF_InpBoldInt = false;      // numbers in bold
  bool CONF_InpBoldComment = false;  // comments in bold
  bool CONF_InpBoldReserve = false;  // function names in bold
  // The reference panes, through ReferencePaneConfig (SettingsApply); the
  // ones printing reads are named.
  bool CONF_DspLeftBar = false;      // line-number bar shown
  bool CONF_DspTopBar = false;       // column ruler shown
  bool CONF_DspWordWrap = false;     // rows wrap at CONF_DspWrapByte; also printing (UnitPrint)
  int32_t CONF_DspWrapByte = 0;      // wrap width in bytes; also printing
  bool CONF_DspModeLeftBar = false;  // the bar counts lines, not rows
  std::string CONF_DspFontType;      // font family; also printing
  int32_t CONF_DspFontSize = 0;      // font size in points; also printing
  int32_t CONF_DspColorBack = 0;     // colours: background,
  int32_t CONF_DspColorStr = 0;      //   text,
  int32_t CONF_DspColorInt = 0;      //   numbers,
  int32_t CONF_DspColorLeftBar = 0;  //   the bar,
  int32_t CONF_DspColorTopBar = 0;   //   the ruler
  bool CONF_DspBoldInt = false;      // numbers in bold
  // Printing (UnitPrint).
  bool CONF_PrtHead = false;     // page header printed
  bool CONF_PrtFoot = false;     // page footer printed
  std::string CONF_PrtSize;      // paper: "A3", "A4", "A4Small", "A5", "B4", "B5"
  std::string CONF_PrtMuki;      // orientation: "縦" portrait, "横" landscape
  int32_t CONF_MarginUp = 0;     // margins in millimetres
  int32_t CONF_MarginDown = 0;   //
  int32_t CONF_MarginLeft = 0;   //
  int32_t CONF_MarginRight = 0;  //
  // The find dialog's last settings (HSchfm), and the replace dialog's (HReplfm).
  bool SCHFM_MatchCase = false;        // letter case matters
  bool SCHFM_WholeWord = false;        // whole words only
  bool SCHFM_NoMatchZenkaku = false;   // full and half width match each other
  bool SCHFM_IncludeCRLF = false;      // line breaks and blanks ignored
  int32_t SCHFM_Direction = 0;         // 0 後方, 1 前方
  std::string SCHFM_SearchItems;       // history of search texts, a LibCSV line
  bool REPLFM_MatchCase = false;       // as the SCHFM_ fields
  bool REPLFM_WholeWord = false;       //
  bool REPLFM_NoMatchZenkaku = false;  //
  bool REPLFM_IncludeCRLF = false;     //
  int32_t REPLFM_Direction = 0;        //
  std::string REPLFM_SearchItems;      //
  std::string REPLFM_ReplaceItems;     // history of replacement texts, a LibCSV line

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

// The settings of one note, kept in its data file (DataFileRead,
// DataFileWrite) and changed by the document settings dialog (OptionValues).
// The engine object reads the calculation and display fields whenever it
// works or writes a value (TRPSF::Doc), the replacements and hidden functions
// when they are put into effect (TRPSF::ApplyDocSettings); the editor and the
// add-in read the rest where named.
struct TINIDoc {
  bool CalFlg = false;           // assigned values are rounded by CalType and CalClm: TRPSF::ApplyDocSettings
  int32_t CalType = 0;           // that rounding: 0 half away from zero, 1 toward zero, 2 away from zero
  int32_t CalClm = 0;            // its digits, -6 to 15: decimals kept; -k rounds to a multiple of 10^k
  bool SisuFlg = false;          // binary + - * / (TRPSF::BasicValue, TRPNoteEval) and exponent display (RPSFValueText)
  bool UmeZeroFlg = false;       // values show at least UmeZeroClm decimals: RPSFValueText
  int32_t UmeZeroClm = 0;        // those decimals, 1 to 15
  bool KanmaFlg = false;         // values show thousands separators: RPSFValueText
  bool StrFixedFlg = false;      // values are padded with blanks to StrFixedCnt characters: RPSFValueText
  int32_t StrFixedCnt = 0;       // that width
  bool StrRightFlg = false;      // the padding goes on the left (values aligned right): RPSFValueText
  std::string ReplaceAdd;        // reference text's form of "+"; empty: as typed (TRPSF::ApplyDisplaySettings)
  std::string ReplaceSub;        //   of "-",
  std::string ReplaceMul;        //   of "*" and "×",
  std::string ReplaceDiv;        //   of "/" and "÷",
  std::string ReplaceEql;        //   of "=",
  std::string ReplacePai;        //   of pai and "π",
  std::string ReplaceSqr;        //   of sqrt and "√",
  std::string ReplaceCbr;        //   of cbr and "3√"
  bool NoDispIF = false;         // calls of the function hidden in the reference text: the table NoDispFuncs
  bool NoDispROUND = false;      //
  bool NoDispROUNDUP = false;    //
  bool NoDispROUNDDOWN = false;  //
  bool NoDispINT = false;        //
  bool NoDispFIX = false;        //
  bool NoDispFRAC = false;       //
  bool NoDispABS = false;        //
  std::string SecPass;           // password asked before the note opens; empty: none (DocumentCommands)
  int16_t AddinDsp = 0;          // the add-in may give the reference text unless 9 (AddinPermission, TabuloDLL)
  int16_t AddinAns = 0;          // the add-in may give values: 9 none, 2 those AnsHensu matches, else all
  std::string AnsHensu;          // the name patterns of AddinAns 2 (AddinPermission)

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
