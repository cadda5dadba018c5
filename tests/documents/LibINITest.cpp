// The options record: defaults, round trips, stored forms, checks on load, failures; and a note's settings.
#include "documents/LibINI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/OptionsStore.h"
#include "tests/support/ConfigHomeTest.h"
#include "tests/support/TestSupport.h"

namespace {

// The tests read straight from this store what SaveOptions wrote, and write values into it for
// LoadOptions to find, so kKey must name the key those two functions use.
constexpr const char* kKey = kOptionsKey;

// ConfigHomeTest supplies home_, KeyFile() and MakeFolder(); a plain file at home_ + "/Tabulo" is
// enough to stop the key being written (see the unwritable-store test).
class LibINITest : public ConfigHomeTest {
 protected:
  // A failed open is reported through EXPECT_TRUE with its error text, but the store is still
  // returned, so the calling test carries on.
  plat::OptionsStore OpenKey() {
    plat::OptionsStore s;
    std::string error;
    EXPECT_TRUE(s.Open(kKey, true, error)) << error;
    return s;
  }
};

// The options a first start gets.
TINIRec Defaults() {
  // Fields not set below keep the value TINIRec starts with; the record is compared whole with ==,
  // so this must match exactly what LoadOptions gives when the key holds nothing.
  TINIRec r;
  r.INIT_DspMode = 4;
  r.CONF_CalClm = 3;
  r.CONF_UmeZeroClm = 3;
  r.CONF_StrFixedCnt = 10;
  r.CONF_NoDispIF = r.CONF_NoDispROUND = r.CONF_NoDispROUNDUP = r.CONF_NoDispROUNDDOWN = true;
  r.CONF_Wheel = 3;
  r.CONF_InpTopBar = true;
  r.CONF_InpWrapByte = 80;
  r.CONF_InpFontSize = 10;
  r.CONF_InpColorBack = clWhite;
  r.CONF_InpColorStr = clBlack;
  r.CONF_InpColorInt = clFuchsia;
  r.CONF_InpColorComment = clGreen;
  r.CONF_InpColorReserve = clBlue;
  r.CONF_InpColorLeftBar = clSilver;
  r.CONF_InpColorTopBar = clSilver;
  r.CONF_DspTopBar = true;
  r.CONF_DspWrapByte = 80;
  r.CONF_DspFontSize = 10;
  r.CONF_DspColorBack = clMoneyGreen;
  r.CONF_DspColorStr = clBlack;
  r.CONF_DspColorInt = clNone;
  r.CONF_DspColorLeftBar = clSilver;
  r.CONF_DspColorTopBar = clSilver;
  r.CONF_PrtHead = r.CONF_PrtFoot = true;
  r.CONF_PrtSize = "A4";
  r.CONF_PrtMuki = SJ("縦");
  r.CONF_MarginUp = r.CONF_MarginDown = r.CONF_MarginLeft = r.CONF_MarginRight = 10;
  r.SCHFM_Direction = 1;
  r.REPLFM_Direction = 1;
  return r;
}

// Every field away from its default and inside what its check accepts.
TINIRec Unusual() {
  // Starts from TINIRec's initial values; the loops below then move every text and every flag that
  // defaults to off away from them.
  TINIRec r;
  int n = 0;
  // Each call yields a different text, the n-th being SJ("値") followed by n, a comma, a backslash
  // and a line feed, so no two fields share a value and a field stored under the wrong name breaks
  // ==; the comma, backslash and line feed must also survive a save and a load.
  auto text = [&n] { return SJ("値") + std::to_string(++n) + ",\\\n"; };
  for (std::string* s :
       {&r.INIT_Top,         &r.INIT_Left,         &r.INIT_Width,         &r.INIT_Height,        &r.INIT_InpWidth,
        &r.INIT_InpHeight,   &r.INIT_ViewTop,      &r.INIT_ViewLeft,      &r.INIT_ViewWidth,     &r.INIT_ViewHeight,
        &r.INIT_CompWidth,   &r.INIT_CompHeight,   &r.INIT_OpenPath,      &r.INIT_SavePath,      &r.INIT_ExePath,
        &r.CONF_ReplaceAdd,  &r.CONF_ReplaceSub,   &r.CONF_ReplaceMul,    &r.CONF_ReplaceDiv,    &r.CONF_ReplaceEql,
        &r.CONF_ReplacePai,  &r.CONF_ReplaceSqr,   &r.CONF_ReplaceCbr,    &r.CONF_LibPath,       &r.CONF_InpFontType,
        &r.CONF_DspFontType, &r.SCHFM_SearchItems, &r.REPLFM_SearchItems, &r.REPLFM_ReplaceItems})
    *s = text();
  for (bool* b : {&r.CONF_SameScroll,       &r.CONF_FrontAlways,    &r.CONF_CalFlg,         &r.CONF_SisuFlg,
                  &r.CONF_UmeZeroFlg,       &r.CONF_KanmaFlg,       &r.CONF_StrFixedFlg,    &r.CONF_StrRightFlg,
                  &r.CONF_NoDispINT,        &r.CONF_NoDispFIX,      &r.CONF_NoDispFRAC,     &r.CONF_NoDispABS,
                  &r.CONF_InpLeftBar,       &r.CONF_InpWordWrap,    &r.CONF_InpModeLeftBar, &r.CONF_InpBoldInt,
                  &r.CONF_InpBoldComment,   &r.CONF_InpBoldReserve, &r.CONF_DspLeftBar,     &r.CONF_DspWordWrap,
                  &r.CONF_DspModeLeftBar,   &r.CONF_DspBoldInt,     &r.SCHFM_MatchCase,     &r.SCHFM_WholeWord,
                  &r.SCHFM_NoMatchZenkaku,  &r.SCHFM_IncludeCRLF,   &r.REPLFM_MatchCase,    &r.REPLFM_WholeWord,
                  &r.REPLFM_NoMatchZenkaku, &r.REPLFM_IncludeCRLF})
    *b = true;
  // Flags whose default is on stay off here.
  r.INIT_DspMode = 2;
  // CONF_CalType 2, CONF_CalClm -6, CONF_UmeZeroClm 15 and CONF_StrFixedCnt 2147483647 each sit at
  // an edge of what NumberChecks shows their check accepting, and CONF_Wheel 0 is accepted too, so
  // the round trip covers the ends of the ranges.
  r.CONF_CalType = 2;
  r.CONF_CalClm = -6;
  r.CONF_UmeZeroClm = 15;
  r.CONF_StrFixedCnt = 2147483647;
  r.CONF_Wheel = 0;
  r.CONF_InpWrapByte = 1000;
  r.CONF_InpFontSize = 12;
  // A colour with no name, so it is stored in the $ form, as the stored-forms test shows with
  // $00123456.
  r.CONF_InpColorBack = 0x00123456;
  r.CONF_InpColorStr = clRed;
  r.CONF_InpColorInt = clDefault;
  // clSystemColor + 30 is written as clMenuBar and clSystemColor + 0 as clScrollBar (see
  // TextsOfColours); with clDefault and clNone this covers every kind of colour name, and
  // 0x00FFFFFE, one below clWhite, must take the $ form.
  r.CONF_InpColorComment = clSystemColor + 30;
  r.CONF_InpColorReserve = clNone;
  r.CONF_InpColorLeftBar = clSystemColor + 0;
  r.CONF_InpColorTopBar = 0x00FFFFFE;
  r.CONF_DspWrapByte = 20;
  r.CONF_DspFontSize = 72;
  r.CONF_DspColorBack = clWhite;
  r.CONF_DspColorStr = clSkyBlue;
  r.CONF_DspColorInt = clBlack;
  r.CONF_DspColorLeftBar = clCream;
  r.CONF_DspColorTopBar = clMedGray;
  r.CONF_PrtSize = "A4Small";
  r.CONF_PrtMuki = SJ("横");
  r.CONF_MarginUp = 1;
  r.CONF_MarginDown = 2;
  r.CONF_MarginLeft = 3;
  r.CONF_MarginRight = 4;
  r.SCHFM_Direction = 0;
  r.REPLFM_Direction = 0;
  return r;
}

// Loading into Unusual() rather than a fresh record shows that LoadOptions overwrites every field
// it finds no stored value for, instead of leaving the caller's.
TEST_F(LibINITest, AMissingKeyGivesTheDefaultsAndIsCreatedEmpty) {
  TINIRec rec = Unusual();
  LoadOptions(rec);
  EXPECT_TRUE(rec == Defaults());
  EXPECT_TRUE(std::filesystem::exists(KeyFile()));
  EXPECT_EQ(ReadWholeFile(KeyFile()), "");
}

TEST_F(LibINITest, EveryFieldSurvivesASaveAndALoad) {
  const TINIRec original = Unusual();
  std::string error;
  ASSERT_TRUE(SaveOptions(original, error)) << U8(error);
  TINIRec loaded;
  LoadOptions(loaded);
  EXPECT_TRUE(loaded == original);
  EXPECT_EQ(loaded.CONF_InpColorBack, 0x00123456);
  EXPECT_EQ(loaded.INIT_ExePath, original.INIT_ExePath);
}

TEST_F(LibINITest, ValuesAreStoredInTheirOwnFormsAndUnknownOnesKept) {
  {
    // The inner scope destroys this store before SaveOptions opens the key, so the two entries are
    // already saved when SaveOptions starts from them.
    plat::OptionsStore s = OpenKey();
    s.SetText("FromANewerVersion", "kept");
    s.SetText("conf_calclm", "7");  // a known value, spelt in another case
    std::string error;
    ASSERT_TRUE(s.Save(error));
  }
  // From Defaults, so CONF_CalClm is saved as 3 over the stored 7 and the colour is the only value
  // away from its default.
  TINIRec rec = Defaults();
  rec.CONF_InpColorBack = 0x00123456;
  std::string error;
  ASSERT_TRUE(SaveOptions(rec, error)) << U8(error);

  plat::OptionsStore s = OpenKey();
  std::string text;
  int32_t number = -1;
  EXPECT_TRUE(s.GetText("FromANewerVersion", text) && text == "kept");
  struct Form {
    const char* name;
    bool isNumber;
    std::string text;
    int32_t number;
  };
  // CONF_CalClm reads as 3 although the entry was stored as conf_calclm with 7: the lookup ignores
  // case, and SaveOptions put the new value into that existing entry rather than add a second one.
  const Form forms[] = {
      {"CONF_CalClm", false, "3", 0},  // number fields are decimal texts
      {"INIT_DspMode", false, "4", 0},
      {"CONF_SisuFlg", true, "", 0},  // flags are numbers
      {"CONF_InpTopBar", true, "", 1},
      {"CONF_InpColorBack", false, "$00123456", 0},
      {"CONF_InpColorStr", false, "clBlack", 0},
      {"CONF_DspColorInt", false, "clNone", 0},
      {"CONF_PrtMuki", false, SJ("縦"), 0},
      {"INIT_Top", false, "", 0},
  };
  for (const auto& f : forms) {
    if (f.isNumber) {
      EXPECT_TRUE(s.GetNumber(f.name, number)) << f.name;
      EXPECT_EQ(number, f.number) << f.name;
    } else {
      EXPECT_TRUE(s.GetText(f.name, text)) << f.name;
      EXPECT_EQ(text, f.text) << f.name;
    }
  }
  // The file holds the record's order after the values it already had.
  std::string file = ReadWholeFile(KeyFile());
  EXPECT_LT(file.find("FromANewerVersion"), file.find("INIT_Top"));
  EXPECT_LT(file.find("INIT_Top"), file.find("REPLFM_ReplaceItems"));
  EXPECT_EQ(file.find("CONF_CalClm"), std::string::npos);  // the old spelling stays
}

TEST_F(LibINITest, StoredValuesAreCheckedWhenLoaded) {
  // Each case stores one value, as a text or as a number, then names the field it should land in
  // and what LoadOptions must give; the lambdas widen ints and bools to int64_t so that one table
  // holds them all.
  struct Case {
    const char* name;
    bool asNumber;
    std::string text;
    int32_t number;
    std::function<int64_t(const TINIRec&)> field;
    int64_t expected;
  };
  auto calClm = [](const TINIRec& r) { return r.CONF_CalClm; };
  auto fixedCnt = [](const TINIRec& r) { return r.CONF_StrFixedCnt; };
  auto back = [](const TINIRec& r) { return r.CONF_InpColorBack; };
  // Number fields take only an exact decimal text inside their range ("05", " 5" and "16" fall
  // back to 3), though CONF_StrFixedCnt keeps the leading digits of "12.7"; a flag stored as text
  // keeps its default, and a number where a text belongs counts as absent. Colours accept the $
  // form, a name in any case and a decimal such as 255 for clRed; anything else gives clWhite.
  const Case cases[] = {
      {"CONF_CalClm", false, "-6", 0, calClm, -6},
      {"CONF_CalClm", false, "16", 0, calClm, 3},
      {"CONF_CalClm", false, " 5", 0, calClm, 3},
      {"CONF_CalClm", false, "05", 0, calClm, 3},
      {"CONF_CalClm", true, "", 5, calClm, 3},  // a number where a text belongs
      {"CONF_Wheel", false, "0", 0, [](const TINIRec& r) { return r.CONF_Wheel; }, 0},
      {"CONF_Wheel", false, "2", 0, [](const TINIRec& r) { return r.CONF_Wheel; }, 3},
      {"CONF_StrFixedCnt", false, "12.7", 0, fixedCnt, 12},
      {"CONF_StrFixedCnt", false, "0", 0, fixedCnt, 10},
      {"CONF_StrFixedCnt", false, "4294967297", 0, fixedCnt, 10},  // beyond 32 bits
      {"CONF_SisuFlg", false, "1", 0, [](const TINIRec& r) { return r.CONF_SisuFlg; }, 0},
      {"CONF_SisuFlg", true, "", 1, [](const TINIRec& r) { return r.CONF_SisuFlg; }, 1},
      {"CONF_PrtHead", true, "", 0, [](const TINIRec& r) { return r.CONF_PrtHead; }, 0},
      {"CONF_InpColorBack", false, "$00FF8000", 0, back, 0x00FF8000},
      {"CONF_InpColorBack", false, "clred", 0, back, clRed},
      {"CONF_InpColorBack", false, "255", 0, back, clRed},
      {"CONF_InpColorBack", false, "", 0, back, clWhite},
      {"CONF_InpColorBack", false, "light blue", 0, back, clWhite},
      {"CONF_InpColorBack", false, "$123456789", 0, back, clWhite},
      {"CONF_InpColorBack", false, "$12345678", 0, back, clWhite},  // no colour value
      {"CONF_InpColorBack", true, "", 255, back, clWhite},
  };
  for (const auto& c : cases) {
    // Removing the file before each case leaves that one value alone in the store, so no earlier
    // case leaks into the next.
    std::filesystem::remove(KeyFile());
    {
      plat::OptionsStore s = OpenKey();
      if (c.asNumber) {
        s.SetNumber(c.name, c.number);
      } else {
        s.SetText(c.name, c.text);
      }
      std::string error;
      ASSERT_TRUE(s.Save(error));
    }
    TINIRec rec;
    LoadOptions(rec);
    EXPECT_EQ(c.field(rec), c.expected) << c.name << " = " << (c.asNumber ? std::to_string(c.number) : c.text);
  }
  // Texts of the print settings.
  {
    plat::OptionsStore s = OpenKey();
    s.SetText("CONF_PrtSize", "a4");
    s.SetText("CONF_PrtMuki", SJ("横"));
    std::string error;
    ASSERT_TRUE(s.Save(error));
  }
  TINIRec rec;
  LoadOptions(rec);
  // "a4" fails PrtSizeDef's exact-case check (see TextChecks), so "A4" here is the default taking
  // its place, not the stored text folded to upper case.
  EXPECT_EQ(rec.CONF_PrtSize, "A4");
  EXPECT_EQ(rec.CONF_PrtMuki, SJ("横"));
}

// Each check parses the text and returns the value when it is accepted, or else the given default;
// the defaults differ from the values parsed, so a fallback can be told from a parse.
TEST(LibINIChecks, NumberChecks) {
  struct Case {
    const char* check;
    int32_t (*fn)(std::string_view, int32_t);
    const char* text;
    int32_t def;
    int32_t expected;
  };
  // PositiveIntDef reads the leading digits and stops at the first other character ("12px" gives
  // 12, "3.9" gives 3), then refuses zero, negatives and anything above 2147483647, so "0.9" gives
  // 0 and falls back. The other checks take only the exact decimal text of a value they allow: no
  // plus sign, blank or leading zero.
  const Case cases[] = {
      {"PositiveIntDef", PositiveIntDef, "12", 7, 12},
      {"PositiveIntDef", PositiveIntDef, "12px", 7, 12},
      {"PositiveIntDef", PositiveIntDef, "3.9", 7, 3},
      {"PositiveIntDef", PositiveIntDef, " 8 ", 7, 8},
      {"PositiveIntDef", PositiveIntDef, "2147483647", 7, 2147483647},
      {"PositiveIntDef", PositiveIntDef, "2147483648", 7, 7},
      {"PositiveIntDef", PositiveIntDef, "4294967297", 7, 7},
      {"PositiveIntDef", PositiveIntDef, "-4294967295", 7, 7},
      {"PositiveIntDef", PositiveIntDef, "99999999999999999999999", 7, 7},
      {"PositiveIntDef", PositiveIntDef, "0.9", 7, 7},
      {"PositiveIntDef", PositiveIntDef, "0", 7, 7},
      {"PositiveIntDef", PositiveIntDef, "-5", 7, 7},
      {"PositiveIntDef", PositiveIntDef, "abc", 7, 7},
      {"PositiveIntDef", PositiveIntDef, "", 7, 7},
      {"DspModeDef", DspModeDef, "1", 4, 1},
      {"DspModeDef", DspModeDef, "4", 1, 4},
      {"DspModeDef", DspModeDef, "0", 4, 4},
      {"DspModeDef", DspModeDef, "5", 4, 4},
      {"DspModeDef", DspModeDef, "+2", 4, 4},
      {"DspModeDef", DspModeDef, "2 ", 4, 4},
      {"CalTypeDef", CalTypeDef, "0", 1, 0},
      {"CalTypeDef", CalTypeDef, "2", 0, 2},
      {"CalTypeDef", CalTypeDef, "3", 0, 0},
      {"CalTypeDef", CalTypeDef, "-0", 1, 1},
      {"CalTypeDef", CalTypeDef, "", 1, 1},
      {"CalClmDef", CalClmDef, "-6", 3, -6},
      {"CalClmDef", CalClmDef, "15", 3, 15},
      {"CalClmDef", CalClmDef, "0", 3, 0},
      {"CalClmDef", CalClmDef, "-7", 3, 3},
      {"CalClmDef", CalClmDef, "16", 3, 3},
      {"CalClmDef", CalClmDef, "05", 3, 3},
      {"CalClmDef", CalClmDef, "4294967299", 3, 3},
      {"UmeZeroClmDef", UmeZeroClmDef, "1", 3, 1},
      {"UmeZeroClmDef", UmeZeroClmDef, "15", 3, 15},
      {"UmeZeroClmDef", UmeZeroClmDef, "0", 3, 3},
      {"UmeZeroClmDef", UmeZeroClmDef, "16", 3, 3},
      {"WheelDef", WheelDef, "0", 3, 0},
      {"WheelDef", WheelDef, "1", 3, 1},
      {"WheelDef", WheelDef, "15", 3, 15},
      {"WheelDef", WheelDef, "2", 3, 3},
      {"WheelDef", WheelDef, "18", 3, 3},
      {"DirectionDef", DirectionDef, "0", 1, 0},
      {"DirectionDef", DirectionDef, "1", 0, 1},
      {"DirectionDef", DirectionDef, "2", 1, 1},
      {"DirectionDef", DirectionDef, "00", 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.fn(c.text, c.def), c.expected) << c.check << "(\"" << c.text << "\", " << c.def << ")";
}

// Each text check returns the text itself only when it equals one of its known values exactly, in
// case and without blanks; any other text gives the default passed in.
TEST(LibINIChecks, TextChecks) {
  struct Case {
    std::string (*fn)(std::string_view, std::string_view);
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {PrtSizeDef, "A3", "A3"},         {PrtSizeDef, "A4Small", "A4Small"},
      {PrtSizeDef, "B5", "B5"},         {PrtSizeDef, "a4", "def"},
      {PrtSizeDef, "A4SMALL", "def"},   {PrtSizeDef, "A6", "def"},
      {PrtSizeDef, " A4", "def"},       {PrtSizeDef, "", "def"},
      {PrtMukiDef, SJ("縦"), SJ("縦")}, {PrtMukiDef, SJ("横"), SJ("横")},
      {PrtMukiDef, SJ("縦 "), "def"},   {PrtMukiDef, "", "def"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.text, "def"), c.expected) << U8(c.text);
}

// Each colour in the first table must be written as the given text and read back to the same
// value: named colours use their names, system colours (clSystemColor plus an index) their system
// names, and any other colour $ with eight upper-case hex digits.
TEST(LibINIColors, TextsOfColours) {
  struct Written {
    int32_t color;
    const char* text;
  };
  const Written written[] = {
      {0x00FFFFFF, "clWhite"},           {0x00000000, "clBlack"},
      {0x00C0DCC0, "clMoneyGreen"},      {clNone, "clNone"},
      {clDefault, "clDefault"},          {clSystemColor + 0, "clScrollBar"},
      {clSystemColor + 24, "clInfoBk"},  {clSystemColor + 26, "clHotLight"},
      {clSystemColor + 30, "clMenuBar"}, {0x00123456, "$00123456"},
      {0x00FF8001, "$00FF8001"},
  };
  for (const auto& w : written) {
    EXPECT_EQ(ColorToText(w.color), w.text);
    int32_t back = -7;
    EXPECT_TRUE(TextToColor(w.text, back)) << w.text;
    EXPECT_EQ(back, w.color) << w.text;
  }

  struct Read {
    const char* text;
    bool ok;
    int32_t color;
  };
  // TextToColor also takes short or lower-case hex, plain decimals (16711680 reads as clBlue),
  // names in any case and $1FFFFFFF as clNone. It refuses an empty text or a bare $, bad hex
  // digits, more than eight hex digits, values that are no colour or an unnamed system colour, -1
  // and 4294967295, trailing blanks, unknown names and a 0x prefix.
  const Read read[] = {
      {"$00FF8000", true, 0x00FF8000},
      {"$ff", true, 0xFF},
      {"16711680", true, clBlue},
      {"-16777201", true, clSystemColor + 15},  // clBtnFace as a decimal
      {"CLWHITE", true, clWhite},
      {"$1FFFFFFF", true, clNone},
      {"", false, 0},
      {"$", false, 0},
      {"$0G", false, 0},
      {"$100000000", false, 0},
      {"$01000000", false, 0},  // no colour value
      {"$FF000019", false, 0},  // system colour 25 has no name
      {"$FF00001F", false, 0},
      {"-1", false, 0},
      {"4294967295", false, 0},
      {"12 ", false, 0},
      {"clPink", false, 0},
      {"0x00FF", false, 0},
  };
  for (const auto& r : read) {
    int32_t color = -7;
    EXPECT_EQ(TextToColor(r.text, color), r.ok) << r.text;
    // A refused text leaves the output at -7, so a failure never writes a partial value.
    EXPECT_EQ(color, r.ok ? r.color : -7) << r.text;
  }
}

// The plain file at home_/Tabulo sits where the key would be written, so SaveOptions fails with
// the key file's path, CR LF and the write message, and the next LoadOptions falls back to every
// default.
TEST_F(LibINITest, AStoreThatCannotBeWrittenIsReportedAndReadsAsDefaults) {
  std::filesystem::create_directories(home_);
  WriteWholeFile(home_ + "/Tabulo", "a file where the folder belongs");
  std::string error;
  EXPECT_FALSE(SaveOptions(Unusual(), error));
  EXPECT_EQ(error, KeyFile() + SJ("\r\nファイル書き込み中にエラーが発生しました。"));
  TINIRec rec = Unusual();
  LoadOptions(rec);
  EXPECT_TRUE(rec == Defaults());
}

// With a folder at the key's path, LoadOptions gives the defaults and SaveOptions refuses with a
// read error that names the folder, rather than replace it; the folder is still there afterwards.
TEST_F(LibINITest, AnOptionsFileThatCannotBeReadIsReportedAndLeftAlone) {
  MakeFolder();
  std::filesystem::create_directory(KeyFile());  // nothing can be read there
  TINIRec rec = Unusual();
  LoadOptions(rec);
  EXPECT_TRUE(rec == Defaults());
  std::string error;
  EXPECT_FALSE(SaveOptions(rec, error));
  EXPECT_EQ(error, KeyFile() + SJ("\r\nファイル読み込み中にエラーが発生しました。\r\n同じ名前のフォルダがあります。"));
  EXPECT_TRUE(std::filesystem::is_directory(KeyFile()));
}

TEST_F(LibINITest, AnOverlongValueGetsItsDefaultAndTheOthersAreKept) {
  MakeFolder();
  // Each stored line is a type letter (T for text, N for number), the name and the value,
  // separated by tabs; the 5 MiB value sits between ordinary ones to show that only that one entry
  // is dropped.
  WriteWholeFile(KeyFile(), "T\tINIT_Top\t120\nN\tCONF_SisuFlg\t1\nT\tSCHFM_SearchItems\t" +
                                std::string(5 * 1024 * 1024, 'h') + "\nT\tFromANewerVersion\tkept\nT\tCONF_Wheel\t6\n");
  TINIRec rec;
  LoadOptions(rec);
  TINIRec expected = Defaults();
  expected.INIT_Top = "120";
  expected.CONF_SisuFlg = true;
  expected.CONF_Wheel = 6;
  EXPECT_TRUE(rec == expected);

  // The next save keeps them, the value the program does not know included.
  std::string error;
  ASSERT_TRUE(SaveOptions(rec, error)) << U8(error);
  plat::OptionsStore s = OpenKey();
  std::string text;
  EXPECT_TRUE(s.GetText("INIT_Top", text) && text == "120");
  EXPECT_TRUE(s.GetText("FromANewerVersion", text) && text == "kept");
  // The overlong value comes back empty, the default of SCHFM_SearchItems, while the unknown entry
  // stored after it survives the save.
  EXPECT_TRUE(s.GetText("SCHFM_SearchItems", text) && text.empty());
}

// ---- the settings of a note

TINIDoc FreshNote() {
  // Matches the note fields of Defaults(): CalClm, UmeZeroClm, StrFixedCnt and the four NoDisp
  // flags as the options give them, and AddinDsp and AddinAns at 1, which no TINIRec field holds.
  TINIDoc d;
  d.CalClm = 3;
  d.UmeZeroClm = 3;
  d.StrFixedCnt = 10;
  d.NoDispIF = d.NoDispROUND = d.NoDispROUNDUP = d.NoDispROUNDDOWN = true;
  d.AddinDsp = 1;
  d.AddinAns = 1;
  return d;
}

TEST(LibINIDoc, ANewNoteTakesTheNoteDefaultsOfTheOptions) {
  TINIDoc doc;
  // A password is set first to show that INIRecToINIDoc also resets the fields the options do not
  // hold, clearing it.
  doc.SecPass = "x";
  INIRecToINIDoc(Defaults(), doc);
  EXPECT_TRUE(doc == FreshNote());
}

TEST(LibINIDoc, StoringANoteAsTheDefaultsLeavesItsPasswordAndPermissionsOut) {
  TINIDoc note;
  note.CalFlg = true;
  note.CalType = 2;
  note.CalClm = -2;
  note.SisuFlg = note.UmeZeroFlg = note.KanmaFlg = note.StrFixedFlg = note.StrRightFlg = true;
  note.UmeZeroClm = 5;
  note.StrFixedCnt = 20;
  note.ReplaceAdd = "plus";
  note.ReplaceSub = "minus";
  note.ReplaceMul = SJ("×");
  note.ReplaceDiv = SJ("÷");
  note.ReplaceEql = "eq";
  note.ReplacePai = SJ("π");
  note.ReplaceSqr = SJ("√");
  note.ReplaceCbr = "cbrt";
  note.NoDispINT = note.NoDispFIX = note.NoDispFRAC = note.NoDispABS = true;
  note.SecPass = "secret";
  note.AddinDsp = 9;
  note.AddinAns = 2;
  note.AnsHensu = "a,b";

  const TINIRec before = Unusual();
  TINIRec rec = before;
  // Copies the note's settings into a record that is Unusual() in every field, then takes them
  // back out into an empty note.
  INIDocToINIRec(note, rec);
  TINIDoc back;
  INIRecToINIDoc(rec, back);

  // What does not come back is what the options do not hold: the password and AnsHensu are emptied
  // and both Addin values return to 1.
  TINIDoc expected = note;
  expected.SecPass.clear();
  expected.AddinDsp = 1;
  expected.AddinAns = 1;
  expected.AnsHensu.clear();
  EXPECT_TRUE(back == expected);

  // Nothing outside the note defaults changed.
  TINIRec restored = rec;
  TINIDoc original;
  INIRecToINIDoc(before, original);
  INIDocToINIRec(original, restored);
  EXPECT_TRUE(restored == before);
}

TEST(LibINIDoc, ACopyIsIndependentOfItsSource) {
  // a differs from a fresh note in SecPass, ReplaceAdd and AddinAns, and b holds other values, so
  // b == a shows that every field, the password included, was copied over what b had; the changes
  // after it show each side keeps its own strings.
  TINIDoc a = FreshNote();
  a.SecPass = "pw";
  a.ReplaceAdd = "plus";
  a.AddinAns = 2;
  TINIDoc b;
  b.ReplaceAdd = "other";
  b.AnsHensu = "x";
  CopyINIDoc(a, b);
  EXPECT_TRUE(b == a);
  b.SecPass = "changed";
  a.ReplaceAdd = "changed too";
  EXPECT_EQ(a.SecPass, "pw");
  EXPECT_EQ(b.ReplaceAdd, "plus");
}

}  // namespace
