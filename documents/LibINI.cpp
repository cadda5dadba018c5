// The options record loaded and saved field by field, colour names, value checks, and copies between records.
#include "documents/LibINI.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "foundation/LibConv.h"
#include "foundation/LibRegistry.h"
#include "platform/SysText.h"

TINIRec INIRec;
TINIDoc INIDoc;

namespace {

// LoadOptions and SaveOptions both open this key under HKEY_CURRENT_USER, so the store holds one
// set of options per user.
constexpr const char* kOptionsKey = "Software\\Tabulo\\Options";

// One row of the name table: the name ColorToText writes and TextToColor accepts for value.
struct NamedColor {
  const char* name;
  int32_t value;
};

// A system colour value is the base plus the index, so Sys(15) is 0xFF00000F. IsColorValue accepts
// only indexes 0 to 30, except 25.
constexpr int32_t Sys(int index) { return clSystemColor + index; }

// No value appears twice and index 25 has no row, so each name ColorToText writes reads back
// through TextToColor to the same value. Every row passes IsColorValue.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", Sys(0)},
    {"clBackground", Sys(1)},
    {"clActiveCaption", Sys(2)},
    {"clInactiveCaption", Sys(3)},
    {"clMenu", Sys(4)},
    {"clWindow", Sys(5)},
    {"clWindowFrame", Sys(6)},
    {"clMenuText", Sys(7)},
    {"clWindowText", Sys(8)},
    {"clCaptionText", Sys(9)},
    {"clActiveBorder", Sys(10)},
    {"clInactiveBorder", Sys(11)},
    {"clAppWorkSpace", Sys(12)},
    {"clHighlight", Sys(13)},
    {"clHighlightText", Sys(14)},
    {"clBtnFace", Sys(15)},
    {"clBtnShadow", Sys(16)},
    {"clGrayText", Sys(17)},
    {"clBtnText", Sys(18)},
    {"clInactiveCaptionText", Sys(19)},
    {"clBtnHighlight", Sys(20)},
    {"cl3DDkShadow", Sys(21)},
    {"cl3DLight", Sys(22)},
    {"clInfoText", Sys(23)},
    {"clInfoBk", Sys(24)},
    {"clHotLight", Sys(26)},
    {"clGradientActiveCaption", Sys(27)},
    {"clGradientInactiveCaption", Sys(28)},
    {"clMenuHighlight", Sys(29)},
    {"clMenuBar", Sys(30)},
};

// Compares byte by byte with only a to z folded to capitals, so "CLRED" equals "clRed". Any other
// byte, code page 932 bytes included, must match exactly. Texts of different lengths never match.
bool SameAsciiText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// "$" and 1 to 8 hex digits, or an optionally signed decimal within 32 bits.
bool ColorInteger(std::string_view s, int32_t& value) {
  // Hex form: at most eight digits fit 32 bits, so u cannot overflow. The cast keeps the bits, so
  // "$FF00000F" gives the negative value clSystemColor + 15. "$-1" fails on the "-".
  if (!s.empty() && s[0] == '$') {
    s.remove_prefix(1);
    if (s.empty() || s.size() > 8) return false;
    uint32_t u = 0;
    for (char c : s) {
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                       : -1;
      if (d < 0) return false;
      u = u * 16 + static_cast<uint32_t>(d);
    }
    value = static_cast<int32_t>(u);
    return true;
  }
  // Decimal form: one optional sign, then 1 to 10 digits. These always fit int64 (9999999999 at
  // most), so the range test below sees the true value. "-", "+" and "" alone fail, as does "3 ".
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.size() > 10) return false;
  int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (negative) n = -n;
  // For example, "2147483648" fails and "-2147483648" passes.
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(n);
  return true;
}

// Only a text equal to IntToText of a listed value is taken; anything else gives def. For example,
// WheelDef("6", 3) is 6 and WheelDef("7", 3) is 3.
int32_t ListDef(std::string_view text, int32_t def, std::initializer_list<int32_t> accepted) {
  for (int32_t v : accepted)
    if (text == IntToText(v)) return v;
  return def;
}

// Same exact-text rule over every value from lo to hi. CalClmDef compares against -6 through 15,
// so "-2" gives -2 and "16" gives def.
int32_t RangeDef(std::string_view text, int32_t def, int32_t lo, int32_t hi) {
  for (int32_t v = lo; v <= hi; ++v)
    if (text == IntToText(v)) return v;
  return def;
}

// The fields of the options record in their stored order. The loader and the
// writer both walk this one list, so they cannot drift apart.
template <class Rec, class V>
void VisitFields(Rec& r, V& v) {
  // Adding a field takes one line here. Loader's Number, Color and Checked use the default and the
  // check passed with the field; Saver ignores both.
  v.Text("INIT_Top", r.INIT_Top);
  v.Text("INIT_Left", r.INIT_Left);
  v.Text("INIT_Width", r.INIT_Width);
  v.Text("INIT_Height", r.INIT_Height);
  v.Number("INIT_DspMode", r.INIT_DspMode, 4, DspModeDef);
  v.Text("INIT_InpWidth", r.INIT_InpWidth);
  v.Text("INIT_InpHeight", r.INIT_InpHeight);
  v.Text("INIT_ViewTop", r.INIT_ViewTop);
  v.Text("INIT_ViewLeft", r.INIT_ViewLeft);
  v.Text("INIT_ViewWidth", r.INIT_ViewWidth);
  v.Text("INIT_ViewHeight", r.INIT_ViewHeight);
  v.Text("INIT_CompWidth", r.INIT_CompWidth);
  v.Text("INIT_CompHeight", r.INIT_CompHeight);
  v.Text("INIT_OpenPath", r.INIT_OpenPath);
  v.Text("INIT_SavePath", r.INIT_SavePath);
  v.Text("INIT_ExePath", r.INIT_ExePath);
  v.Flag("CONF_SameScroll", r.CONF_SameScroll, false);
  v.Flag("CONF_FrontAlways", r.CONF_FrontAlways, false);
  v.Flag("CONF_CalFlg", r.CONF_CalFlg, false);
  v.Number("CONF_CalType", r.CONF_CalType, 0, CalTypeDef);
  v.Number("CONF_CalClm", r.CONF_CalClm, 3, CalClmDef);
  v.Flag("CONF_SisuFlg", r.CONF_SisuFlg, false);
  v.Flag("CONF_UmeZeroFlg", r.CONF_UmeZeroFlg, false);
  v.Number("CONF_UmeZeroClm", r.CONF_UmeZeroClm, 3, UmeZeroClmDef);
  v.Flag("CONF_KanmaFlg", r.CONF_KanmaFlg, false);
  v.Flag("CONF_StrFixedFlg", r.CONF_StrFixedFlg, false);
  v.Number("CONF_StrFixedCnt", r.CONF_StrFixedCnt, 10, PositiveIntDef);
  v.Flag("CONF_StrRightFlg", r.CONF_StrRightFlg, false);
  v.Text("CONF_ReplaceAdd", r.CONF_ReplaceAdd);
  v.Text("CONF_ReplaceSub", r.CONF_ReplaceSub);
  v.Text("CONF_ReplaceMul", r.CONF_ReplaceMul);
  v.Text("CONF_ReplaceDiv", r.CONF_ReplaceDiv);
  v.Text("CONF_ReplaceEql", r.CONF_ReplaceEql);
  v.Text("CONF_ReplacePai", r.CONF_ReplacePai);
  v.Text("CONF_ReplaceSqr", r.CONF_ReplaceSqr);
  v.Text("CONF_ReplaceCbr", r.CONF_ReplaceCbr);
  // The eight hidden-function flags sit between CONF_ReplaceCbr and CONF_LibPath as
  // "CONF_NoDispIF" and so on, each with its table default. The name is built as a std::string,
  // which is why Flag takes a string_view.
  for (const TNoDispFunc& f : NoDispFuncs) v.Flag("CONF_" + std::string(f.Name), r.*f.RecField, f.Default);
  v.Text("CONF_LibPath", r.CONF_LibPath);
  v.Number("CONF_Wheel", r.CONF_Wheel, 3, WheelDef);
  v.Flag("CONF_InpLeftBar", r.CONF_InpLeftBar, false);
  v.Flag("CONF_InpTopBar", r.CONF_InpTopBar, true);
  v.Flag("CONF_InpWordWrap", r.CONF_InpWordWrap, false);
  v.Number("CONF_InpWrapByte", r.CONF_InpWrapByte, 80, PositiveIntDef);
  v.Flag("CONF_InpModeLeftBar", r.CONF_InpModeLeftBar, false);
  v.Text("CONF_InpFontType", r.CONF_InpFontType);
  v.Number("CONF_InpFontSize", r.CONF_InpFontSize, 10, PositiveIntDef);
  v.Color("CONF_InpColorBack", r.CONF_InpColorBack, clWhite);
  v.Color("CONF_InpColorStr", r.CONF_InpColorStr, clBlack);
  v.Color("CONF_InpColorInt", r.CONF_InpColorInt, clFuchsia);
  v.Color("CONF_InpColorComment", r.CONF_InpColorComment, clGreen);
  v.Color("CONF_InpColorReserve", r.CONF_InpColorReserve, clBlue);
  v.Color("CONF_InpColorLeftBar", r.CONF_InpColorLeftBar, clSilver);
  v.Color("CONF_InpColorTopBar", r.CONF_InpColorTopBar, clSilver);
  v.Flag("CONF_InpBoldInt", r.CONF_InpBoldInt, false);
  v.Flag("CONF_InpBoldComment", r.CONF_InpBoldComment, false);
  v.Flag("CONF_InpBoldReserve", r.CONF_InpBoldReserve, false);
  v.Flag("CONF_DspLeftBar", r.CONF_DspLeftBar, false);
  v.Flag("CONF_DspTopBar", r.CONF_DspTopBar, true);
  v.Flag("CONF_DspWordWrap", r.CONF_DspWordWrap, false);
  v.Number("CONF_DspWrapByte", r.CONF_DspWrapByte, 80, PositiveIntDef);
  v.Flag("CONF_DspModeLeftBar", r.CONF_DspModeLeftBar, false);
  v.Text("CONF_DspFontType", r.CONF_DspFontType);
  v.Number("CONF_DspFontSize", r.CONF_DspFontSize, 10, PositiveIntDef);
  v.Color("CONF_DspColorBack", r.CONF_DspColorBack, clMoneyGreen);
  v.Color("CONF_DspColorStr", r.CONF_DspColorStr, clBlack);
  v.Color("CONF_DspColorInt", r.CONF_DspColorInt, clNone);
  v.Color("CONF_DspColorLeftBar", r.CONF_DspColorLeftBar, clSilver);
  v.Color("CONF_DspColorTopBar", r.CONF_DspColorTopBar, clSilver);
  v.Flag("CONF_DspBoldInt", r.CONF_DspBoldInt, false);
  v.Flag("CONF_PrtHead", r.CONF_PrtHead, true);
  v.Flag("CONF_PrtFoot", r.CONF_PrtFoot, true);
  // Both defaults are texts that PrtSizeDef or PrtMukiDef accept. The orientation default goes
  // through JText just like the values PrtMukiDef compares with.
  v.Checked("CONF_PrtSize", r.CONF_PrtSize, "A4", PrtSizeDef);
  v.Checked("CONF_PrtMuki", r.CONF_PrtMuki, JText("縦"), PrtMukiDef);
  v.Number("CONF_MarginUp", r.CONF_MarginUp, 10, PositiveIntDef);
  v.Number("CONF_MarginDown", r.CONF_MarginDown, 10, PositiveIntDef);
  v.Number("CONF_MarginLeft", r.CONF_MarginLeft, 10, PositiveIntDef);
  v.Number("CONF_MarginRight", r.CONF_MarginRight, 10, PositiveIntDef);
  v.Flag("SCHFM_MatchCase", r.SCHFM_MatchCase, false);
  v.Flag("SCHFM_WholeWord", r.SCHFM_WholeWord, false);
  v.Flag("SCHFM_NoMatchZenkaku", r.SCHFM_NoMatchZenkaku, false);
  v.Flag("SCHFM_IncludeCRLF", r.SCHFM_IncludeCRLF, false);
  v.Number("SCHFM_Direction", r.SCHFM_Direction, 1, DirectionDef);
  v.Text("SCHFM_SearchItems", r.SCHFM_SearchItems);
  v.Flag("REPLFM_MatchCase", r.REPLFM_MatchCase, false);
  v.Flag("REPLFM_WholeWord", r.REPLFM_WholeWord, false);
  v.Flag("REPLFM_NoMatchZenkaku", r.REPLFM_NoMatchZenkaku, false);
  v.Flag("REPLFM_IncludeCRLF", r.REPLFM_IncludeCRLF, false);
  v.Number("REPLFM_Direction", r.REPLFM_Direction, 1, DirectionDef);
  v.Text("REPLFM_SearchItems", r.REPLFM_SearchItems);
  v.Text("REPLFM_ReplaceItems", r.REPLFM_ReplaceItems);
}

using NumberCheck = int32_t (*)(std::string_view, int32_t);
using TextCheck = std::string (*)(std::string_view, std::string_view);

// Fills a mutable record from the store. A missing Number or Checked value reads as an empty text
// and goes through the same check as any stored text.
struct Loader {
  const TRegistryEx& reg;
  void Text(const char* name, std::string& field) { field = reg.ReadStringDef(name, ""); }
  void Number(const char* name, int32_t& field, int32_t def, NumberCheck check) {
    field = check(reg.ReadStringDef(name, ""), def);
  }
  void Flag(std::string_view name, bool& field, bool def) { field = reg.ReadBoolDef(name, def); }
  // A text that is no colour gives the default as well.
  void Color(const char* name, int32_t& field, int32_t def) {
    // The field is set first because TextToColor leaves it unchanged on failure. A missing value
    // reads as ColorToText(def), which parses back to def.
    field = def;
    TextToColor(reg.ReadStringDef(name, ColorToText(def)), field);
  }
  void Checked(const char* name, std::string& field, std::string_view def, TextCheck check) {
    field = check(reg.ReadStringDef(name, ""), def);
  }
};

// Writes each field as it stands: numbers and colours as text, flags through WriteBool. Nothing is
// checked on the way out, so an out-of-range number such as CONF_Wheel 7 is stored and then
// replaced by its default when Loader reads it.
struct Saver {
  TRegistry& reg;
  void Text(const char* name, const std::string& field) { reg.WriteString(name, field); }
  void Number(const char* name, int32_t field, int32_t, NumberCheck) { reg.WriteString(name, IntToText(field)); }
  void Flag(std::string_view name, bool field, bool) { reg.WriteBool(name, field); }
  void Color(const char* name, int32_t field, int32_t) { reg.WriteString(name, ColorToText(field)); }
  void Checked(const char* name, const std::string& field, std::string_view, TextCheck) {
    reg.WriteString(name, field);
  }
};

// The settings of a note that the options hold as the defaults for new notes:
// each option beside the note's field. Both copies between the records walk
// this one table.
template <class Rec, class Doc, class F>
void VisitNoteDefaults(Rec& rec, Doc& doc, F&& f) {
  // f gets the option first and the note setting second. The constness of Rec and Doc decides
  // which way a copy may run. The generic lambdas below handle the bool, int32_t and text pairs
  // alike.
  f(rec.CONF_CalFlg, doc.CalFlg);
  f(rec.CONF_CalType, doc.CalType);
  f(rec.CONF_CalClm, doc.CalClm);
  f(rec.CONF_SisuFlg, doc.SisuFlg);
  f(rec.CONF_UmeZeroFlg, doc.UmeZeroFlg);
  f(rec.CONF_UmeZeroClm, doc.UmeZeroClm);
  f(rec.CONF_KanmaFlg, doc.KanmaFlg);
  f(rec.CONF_StrFixedFlg, doc.StrFixedFlg);
  f(rec.CONF_StrFixedCnt, doc.StrFixedCnt);
  f(rec.CONF_StrRightFlg, doc.StrRightFlg);
  f(rec.CONF_ReplaceAdd, doc.ReplaceAdd);
  f(rec.CONF_ReplaceSub, doc.ReplaceSub);
  f(rec.CONF_ReplaceMul, doc.ReplaceMul);
  f(rec.CONF_ReplaceDiv, doc.ReplaceDiv);
  f(rec.CONF_ReplaceEql, doc.ReplaceEql);
  f(rec.CONF_ReplacePai, doc.ReplacePai);
  f(rec.CONF_ReplaceSqr, doc.ReplaceSqr);
  f(rec.CONF_ReplaceCbr, doc.ReplaceCbr);
  // The hidden-function flags pair up through the table's two member pointers, in table order.
  for (const TNoDispFunc& hidden : NoDispFuncs) f(rec.*hidden.RecField, doc.*hidden.DocField);
}

}  // namespace

// Accepts 0 to 0x00FFFFFF, clNone and clDefault; otherwise only 0xFF000000 plus an index in the
// low byte.
bool IsColorValue(int32_t color) {
  uint32_t u = static_cast<uint32_t>(color);
  if (u <= 0x00FFFFFFu || color == clNone || color == clDefault) return true;
  // The top 24 bits must be exactly 0xFF0000. For example, 0xFF000100 and -1 (0xFFFFFFFF) fail
  // here.
  if ((u & 0xFFFFFF00u) != static_cast<uint32_t>(clSystemColor)) return false;
  uint32_t index = u & 0xFFu;
  // Index 25 has no name. For example, 0xFF00000F (index 15) passes and 0xFF000019 fails.
  return index <= 30 && index != 25;
}

// A named value returns its name, so clNone gives "clNone". Others print their unsigned bits as
// eight nibbles from the top: 0x00123456 gives "$00123456", and system index 25 gives "$FF000019",
// which TextToColor refuses.
std::string ColorToText(int32_t color) {
  for (const auto& c : kNamedColors)
    if (c.value == color) return c.name;
  static const char hex[] = "0123456789ABCDEF";
  uint32_t u = static_cast<uint32_t>(color);
  std::string s = "$";
  for (int shift = 28; shift >= 0; shift -= 4) s += hex[(u >> shift) & 15];
  return s;
}

// Names are tried before numbers, so "clRed" and "CLRED" give clRed without any parsing.
bool TextToColor(std::string_view text, int32_t& color) {
  for (const auto& c : kNamedColors) {
    if (SameAsciiText(text, c.name)) {
      color = c.value;
      return true;
    }
  }
  int32_t value = 0;
  // A parsed number must also be a colour value. "255" and "$FF" give clRed's value, while "-1"
  // parses but fails IsColorValue.
  if (!ColorInteger(text, value) || !IsColorValue(value)) return false;
  color = value;
  return true;
}

// Tests the range on a floating reading of the numeric characters before the integer conversion,
// so the integer is taken only when its whole part lies in 1 to INT32_MAX.
int32_t PositiveIntDef(std::string_view text, int32_t def) {
  if (text.empty()) return def;
  // The loose conversion keeps only the low 32 bits of a larger number, which
  // could turn 4294967297 into 1; such a text is refused instead.
  long double value = 0;
  if (!IsFloatStr(NumericChars(text), value)) return def;
  long double whole = std::trunc(value);
  // Written as a negated conjunction, so a NaN, which fails both comparisons, would also give def.
  // For example, "0.5" truncates to 0 and gives def.
  if (!(whole >= 1.0L && whole <= static_cast<long double>(std::numeric_limits<int32_t>::max()))) return def;
  int32_t n = StrToIntLoose(text);
  // A last guard: a conversion that still yields 0 or less gives def.
  return n > 0 ? n : def;
}

// For example, DspModeDef("5", 4) gives 4 and CalTypeDef("2", 0) gives 2.
int32_t DspModeDef(std::string_view text, int32_t def) { return RangeDef(text, def, 1, 4); }
int32_t CalTypeDef(std::string_view text, int32_t def) { return RangeDef(text, def, 0, 2); }
int32_t CalClmDef(std::string_view text, int32_t def) { return RangeDef(text, def, -6, 15); }
int32_t UmeZeroClmDef(std::string_view text, int32_t def) { return RangeDef(text, def, 1, 15); }
int32_t WheelDef(std::string_view text, int32_t def) { return ListDef(text, def, {1, 3, 6, 9, 12, 15, 0}); }
int32_t DirectionDef(std::string_view text, int32_t def) { return ListDef(text, def, {0, 1}); }

// Exact, case-sensitive match, so "a4" gives def.
std::string PrtSizeDef(std::string_view text, std::string_view def) {
  for (const char* size : {"A3", "A4", "A4Small", "A5", "B4", "B5"})
    if (text == size) return std::string(text);
  return std::string(def);
}

std::string PrtMukiDef(std::string_view text, std::string_view def) {
  if (text == JText("縦") || text == JText("横")) return std::string(text);
  return std::string(def);
}

// Never throws. The first pass reads the store, and any exception switches to a second pass over a
// registry with no key opened. A failure there is swallowed too, leaving rec as far as it got.
void LoadOptions(TINIRec& rec) {
  try {
    TRegistryEx reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.OpenKey(kOptionsKey, true);
    Loader loader{reg};
    VisitFields(rec, loader);
  } catch (...) {
    // Only running out of memory gets here; a registry without an open key
    // gives every default.
    try {
      TRegistryEx none;
      Loader loader{none};
      VisitFields(rec, loader);
    } catch (...) {
    }
  }
}

// errorText is cleared first, so a true result always leaves it empty. A std::exception supplies
// its own message; anything else gets a fixed one.
bool SaveOptions(const TINIRec& rec, std::string& errorText) {
  errorText.clear();
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.OpenKey(kOptionsKey, true);
    Saver saver{reg};
    VisitFields(rec, saver);
    // Reached only when every write succeeded. After a throw the function returns false and the
    // key is not closed here.
    reg.CloseKey();
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
  } catch (...) {
    errorText = JText("ファイル書き込み中にエラーが発生しました。");
  }
  return false;
}

// Every TINIDoc field is assigned, either through VisitNoteDefaults or below, so nothing of an
// earlier note survives in doc.
void INIRecToINIDoc(const TINIRec& rec, TINIDoc& doc) {
  VisitNoteDefaults(rec, doc, [](const auto& option, auto& setting) { setting = option; });
  // The password and the add-in permissions belong to a note, never to the options.
  doc.SecPass.clear();
  // 1 is neither 9 nor 2, so the add-in may give the reference text and all values.
  doc.AddinDsp = 1;
  doc.AddinAns = 1;
  doc.AnsHensu.clear();
}

// Only the note-default options change. SecPass, AddinDsp, AddinAns and AnsHensu have no option to
// go to and are not read.
void INIDocToINIRec(const TINIDoc& doc, TINIRec& rec) {
  VisitNoteDefaults(rec, doc, [](auto& option, const auto& setting) { option = setting; });
}

// Plain assignment of every field, texts included.
void CopyINIDoc(const TINIDoc& source, TINIDoc& dest) { dest = source; }
