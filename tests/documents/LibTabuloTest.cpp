// Data files: every setting round-trips, large notes, each version's layout and upgrade, value rules, and failed saves.
#include "documents/LibTabulo.h"
#include "documents/PackedContainer.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/DefConst.h"
#include "tests/support/TestSupport.h"
#include "tests/documents/XmlFixtures.h"

namespace {

// Options that differ from every value a file or an upgrade step gives, so a
// test sees where each setting came from.
TINIRec UnusualOptions() {
  TINIRec r;
  r.CONF_CalFlg = false;
  r.CONF_CalType = 1;
  r.CONF_CalClm = 5;
  r.CONF_SisuFlg = false;
  r.CONF_UmeZeroFlg = true;
  r.CONF_UmeZeroClm = 6;
  r.CONF_KanmaFlg = true;
  r.CONF_StrFixedFlg = true;
  r.CONF_StrFixedCnt = 20;
  r.CONF_StrRightFlg = true;
  r.CONF_ReplaceAdd = r.CONF_ReplaceSub = r.CONF_ReplaceMul = r.CONF_ReplaceDiv = "opt";
  r.CONF_ReplaceEql = r.CONF_ReplacePai = r.CONF_ReplaceSqr = r.CONF_ReplaceCbr = "opt";
  // The NoDisp flags are the reverse of MissingElementValues: the four that default to on are off
  // here, the other four on.
  r.CONF_NoDispIF = r.CONF_NoDispROUND = r.CONF_NoDispROUNDUP = r.CONF_NoDispROUNDDOWN = false;
  r.CONF_NoDispINT = r.CONF_NoDispFIX = r.CONF_NoDispFRAC = r.CONF_NoDispABS = true;
  return r;
}

// What an element missing from a 1.0.4.0 file reads as.
TINIDoc MissingElementValues() {
  // The same values as a note made from the options' defaults; every field not set keeps TINIDoc's
  // initial value.
  TINIDoc d;
  d.CalClm = 3;
  d.UmeZeroClm = 3;
  d.StrFixedCnt = 10;
  d.NoDispIF = d.NoDispROUND = d.NoDispROUNDUP = d.NoDispROUNDDOWN = true;
  d.AddinDsp = 1;
  d.AddinAns = 1;
  return d;
}

// What the upgrade steps give the settings an older file lacks.
TINIDoc UpgradeValues() {
  // An upgrade differs from a missing element only in turning CalFlg and SisuFlg on.
  TINIDoc d = MissingElementValues();
  d.CalFlg = true;
  d.SisuFlg = true;
  return d;
}

// Settings that a file holds: each differs from the missing-element and upgrade values.
struct TFileSetting {
  const char* element;
  std::string text;
  // Applies to an expected note the value that text stands for.
  std::function<void(TINIDoc&)> set;
};

std::vector<TFileSetting> FileSettings() {
  return {
      {"CalFlg", "0", [](TINIDoc& d) { d.CalFlg = false; }},
      {"CalType", "2", [](TINIDoc& d) { d.CalType = 2; }},
      {"CalClm", "-2", [](TINIDoc& d) { d.CalClm = -2; }},
      {"SisuFlg", "0", [](TINIDoc& d) { d.SisuFlg = false; }},
      {"UmeZeroFlg", "1", [](TINIDoc& d) { d.UmeZeroFlg = true; }},
      {"UmeZeroClm", "7", [](TINIDoc& d) { d.UmeZeroClm = 7; }},
      {"KanmaFlg", "1", [](TINIDoc& d) { d.KanmaFlg = true; }},
      {"StrFixedFlg", "1", [](TINIDoc& d) { d.StrFixedFlg = true; }},
      {"StrFixedCnt", "25", [](TINIDoc& d) { d.StrFixedCnt = 25; }},
      {"StrRightFlg", "1", [](TINIDoc& d) { d.StrRightFlg = true; }},
      {"ReplaceAdd", SJ("＋"), [](TINIDoc& d) { d.ReplaceAdd = SJ("＋"); }},
      {"ReplaceSub", SJ("－"), [](TINIDoc& d) { d.ReplaceSub = SJ("－"); }},
      {"ReplaceMul", SJ("×"), [](TINIDoc& d) { d.ReplaceMul = SJ("×"); }},
      {"ReplaceDiv", SJ("÷"), [](TINIDoc& d) { d.ReplaceDiv = SJ("÷"); }},
      {"ReplaceEql", SJ("＝"), [](TINIDoc& d) { d.ReplaceEql = SJ("＝"); }},
      {"ReplacePai", SJ("π"), [](TINIDoc& d) { d.ReplacePai = SJ("π"); }},
      {"ReplaceSqr", SJ("√"), [](TINIDoc& d) { d.ReplaceSqr = SJ("√"); }},
      {"ReplaceCbr", SJ("３√"), [](TINIDoc& d) { d.ReplaceCbr = SJ("３√"); }},
      {"NoDispIF", "0", [](TINIDoc& d) { d.NoDispIF = false; }},
      {"NoDispROUND", "0", [](TINIDoc& d) { d.NoDispROUND = false; }},
      {"NoDispROUNDUP", "0", [](TINIDoc& d) { d.NoDispROUNDUP = false; }},
      {"NoDispROUNDDOWN", "0", [](TINIDoc& d) { d.NoDispROUNDDOWN = false; }},
      {"NoDispINT", "1", [](TINIDoc& d) { d.NoDispINT = true; }},
      {"NoDispFIX", "1", [](TINIDoc& d) { d.NoDispFIX = true; }},
      {"NoDispFRAC", "1", [](TINIDoc& d) { d.NoDispFRAC = true; }},
      {"NoDispABS", "1", [](TINIDoc& d) { d.NoDispABS = true; }},
      {"SecPass", SJ("秘密"), [](TINIDoc& d) { d.SecPass = SJ("秘密"); }},
      {"AddinDsp", "9", [](TINIDoc& d) { d.AddinDsp = 9; }},
      {"AddinAns", "2", [](TINIDoc& d) { d.AddinAns = 2; }},
      {"AnsHensu", "rate*, total", [](TINIDoc& d) { d.AnsHensu = "rate*, total"; }},
  };
}

// A plain data file: Version (when given), Sansiki and the given elements.
std::string DataXml(const char* version, const std::string& sansiki, const std::vector<TFileSetting>& settings) {
  // The version, the text and each setting go in unescaped, so a caller can pass a character
  // reference; elements are separated by a raw CR LF.
  std::string x = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<ROOT>\r\n<Data>\r\n";
  if (version) x += std::string("<Version>") + version + "</Version>\r\n";
  x += "<Sansiki>" + sansiki + "</Sansiki>\r\n";
  for (const auto& s : settings) x += std::string("<") + s.element + ">" + s.text + "</" + s.element + ">\r\n";
  return x + "</Data>\r\n</ROOT>\r\n";
}

class LibTabuloTest : public NoLeftoverTest {
 protected:
  void SetUp() override {
    NoLeftoverTest::SetUp();
    // INIRec is the global that reads fall back on; it is swapped for UnusualOptions for each test
    // and restored in TearDown, so no test sees another's options.
    saved_ = INIRec;
    INIRec = UnusualOptions();
  }
  void TearDown() override {
    INIRec = saved_;
    NoLeftoverTest::TearDown();
  }

  // What a failed read leaves in the note: the note settings of the current options.
  static TINIDoc NewNote() {
    TINIDoc d;
    INIRecToINIDoc(INIRec, d);
    return d;
  }

  struct ReadResult {
    bool ok;
    TINIDoc doc;
    std::string text;
    std::string error;
  };
  ReadResult Read(const std::string& path) {
    ReadResult r;
    r.doc.CalClm = 99;  // set on every path
    r.text = "stale";
    r.ok = ReadDataFile(path, r.doc, r.text, r.error);
    return r;
  }
  ReadResult ReadBytes(const std::string& bytes) {
    WriteWholeFile(Path("in.kqd"), bytes);
    return Read(Path("in.kqd"));
  }

  TINIRec saved_;
};

TINIDoc AllSettingsInRange() {
  TINIDoc d = MissingElementValues();
  for (const auto& s : FileSettings()) s.set(d);
  return d;
}

TEST_F(LibTabuloTest, EverySettingAndTheTextRoundTrip) {
  const std::string text = SJ("# 計算書\r\n$a = 1 ＼ 表 ～ － ① ㎡ ﾊﾝｶｸ\r\n\r\nb=a*2\r\n");
  // Each note is written and read back: all settings changed, all at their missing-element values,
  // and each number at an end of its accepted range.
  std::vector<TINIDoc> docs = {AllSettingsInRange(), MissingElementValues()};
  TINIDoc edges = AllSettingsInRange();
  edges.CalClm = -6;
  edges.CalType = 1;
  edges.UmeZeroClm = 15;
  edges.StrFixedCnt = 2147483647;
  // StrFixedCnt is the largest 32-bit int, and 32767 is the most the 16-bit AddinDsp holds.
  edges.AddinDsp = 32767;
  edges.AddinAns = 1;
  docs.push_back(edges);
  for (const TINIDoc& doc : docs) {
    std::string error;
    ASSERT_TRUE(WriteDataFile(Path("note.kqd"), doc, text, error)) << U8(error);
    ReadResult r = Read(Path("note.kqd"));
    ASSERT_TRUE(r.ok) << U8(r.error);
    EXPECT_EQ(r.text, text);
    EXPECT_TRUE(r.doc == doc);
    EXPECT_EQ(r.error, "");
  }
}

// Notes far past libxml2's default text-node limit (ten million bytes of
// UTF-8) save and open: 20 MB of kanji, and a million short lines whose line
// breaks the XML text carries as character references.
TEST_F(LibTabuloTest, LargeNotesSaveAndOpen) {
  std::string kanji;
  const std::string pieces[] = {SJ("表"), SJ("計算"), SJ("①"), SJ("纊")};
  // Cycles through the four pieces until the text reaches 20 million bytes.
  for (size_t i = 0; kanji.size() < 20'000'000; ++i) kanji += pieces[i % 4];
  std::string lines;
  for (int i = 0; i < 1'000'000; ++i) lines += "a" + std::to_string(i % 1000) + "=1\r\n";
  for (const std::string* text : {&kanji, &lines}) {
    std::string error;
    ASSERT_TRUE(WriteDataFile(Path("large.kqd"), AllSettingsInRange(), *text, error)) << U8(error);
    ReadResult r = Read(Path("large.kqd"));
    ASSERT_TRUE(r.ok) << U8(r.error);
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing both multi-megabyte
    // texts; only their sizes are shown.
    EXPECT_TRUE(r.text == *text) << "sizes " << r.text.size() << " and " << text->size();
    EXPECT_TRUE(r.doc == AllSettingsInRange());
  }
}

// A folder on a file system of its own with room for 64 KiB, in a mount
// namespace of this test process only; false where the process may not make one.
bool MountSmallFileSystem(const std::string& dir) {
  // Each step runs only if the one before succeeded; unshare fails where the process lacks the
  // privilege, and MS_PRIVATE keeps the tmpfs mount from spreading outside this process's
  // namespace.
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
}

// A note written in place (here: one with a second link) whose disk runs out
// half-way is put back to the last byte: the message says why, and names no
// copy of its old content, as none is left. Without a place for that copy
// the note is not touched at all.
TEST_F(LibTabuloTest, FailedSaveInPlaceNamesTheCopyOfTheOldContent) {
  const std::string small = Path("small");
  std::filesystem::create_directories(small);
  // Skipped, not failed, where no mount namespace can be had.
  if (!MountSmallFileSystem(small)) GTEST_SKIP() << "no mount namespace for a small file system";
  const std::string note = small + "/note.kqd";
  std::string error;
  ASSERT_TRUE(WriteDataFile(note, AllSettingsInRange(), "old", error));
  // The hard link is what puts this save on the in-place path.
  std::filesystem::create_hard_link(note, small + "/link.kqd");
  const std::string before = ReadWholeFile(note);
  std::string big;
  // A hundred thousand numbers with a kanji each make a text far larger than the 64 KiB the file
  // system holds, so the write runs out of space part-way.
  for (int i = 0; i < 100000; ++i) big += std::to_string(i * 7919 % 100003) + SJ("表");

  const bool ok = WriteDataFile(note, AllSettingsInRange(), big, error);
  EXPECT_FALSE(ok);
  // Both names still show the old bytes, so the content was put back into the shared file itself.
  EXPECT_EQ(ReadWholeFile(note), before);
  EXPECT_EQ(ReadWholeFile(small + "/link.kqd"), before);
  EXPECT_EQ(U8(error), "ファイル書き込み中にエラーが発生しました。\r\nディスクの空き容量が足りません。");
  // No copy of the old content is left behind in the cache folder under the test root.
  const std::string cache = TestRoot() + "/cache/Tabulo";
  EXPECT_TRUE(!std::filesystem::exists(cache) || std::filesystem::is_empty(cache));

  const std::string cacheHome = std::getenv("XDG_CACHE_HOME");
  WriteWholeFile(Path("not-a-folder"), "");
  // With a plain file where the cache folder should be, no copy of the old content can be made, so
  // the save fails before the note is touched.
  setenv("XDG_CACHE_HOME", Path("not-a-folder").c_str(), 1);
  EXPECT_FALSE(WriteDataFile(note, AllSettingsInRange(), "new", error));
  setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
  EXPECT_EQ(U8(error), "ファイル書き込み中にエラーが発生しました。\r\nフォルダの位置に同じ名前のファイルがあります。");
  EXPECT_EQ(ReadWholeFile(note), before);
  // Unmounting uncovers the empty folder beneath; the namespace itself ends with the process.
  umount(small.c_str());
}

TEST_F(LibTabuloTest, WriterLaysOutTheNewestVersion) {
  std::string error;
  ASSERT_TRUE(WriteDataFile(Path("note.kqd"), AllSettingsInRange(), "x", error));
  std::string xml = UnpackedText(ReadWholeFile(Path("note.kqd")));
  const char* order[] = {"Version",    "Sansiki",    "CalFlg",     "CalType",     "CalClm",        "SisuFlg",
                         "UmeZeroFlg", "UmeZeroClm", "KanmaFlg",   "StrFixedFlg", "StrFixedCnt",   "StrRightFlg",
                         "ReplaceAdd", "ReplaceSub", "ReplaceMul", "ReplaceDiv",  "ReplaceEql",    "ReplacePai",
                         "ReplaceSqr", "ReplaceCbr", "NoDispIF",   "NoDispROUND", "NoDispROUNDUP", "NoDispROUNDDOWN",
                         "NoDispINT",  "NoDispFIX",  "NoDispFRAC", "NoDispABS",   "SecPass",       "AddinDsp",
                         "AddinAns",   "AnsHensu"};
  // Each element must be found after the one before it, starting from <Data>; find takes the first
  // match, so the order checked is that of first appearance.
  size_t last = xml.find("<Data>");
  ASSERT_NE(last, std::string::npos) << xml;
  for (const char* name : order) {
    size_t at = xml.find(std::string("<") + name + ">");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name << " out of order";
    last = at;
  }
  EXPECT_NE(xml.find("<Version>1.0.4.0</Version>"), std::string::npos);
  EXPECT_NE(xml.find("<SecPass>" + SJ("秘密") + "</SecPass>"), std::string::npos) << "the password stays as stored";
  EXPECT_NE(xml.find("<AddinDsp>9</AddinDsp>"), std::string::npos);
}

TEST_F(LibTabuloTest, OutOfRangeSettingsAreWrittenAsTheyAreAndReadAsDefaults) {
  TINIDoc doc = AllSettingsInRange();
  // Values outside what the reader accepts are written unchanged, with no check on save, and each
  // reads back as its default; CalType -1 falls back to 0.
  doc.StrFixedCnt = 0;
  doc.CalClm = 16;
  doc.CalType = -1;
  doc.AddinAns = -3;
  std::string error;
  ASSERT_TRUE(WriteDataFile(Path("note.kqd"), doc, "", error));
  std::string xml = UnpackedText(ReadWholeFile(Path("note.kqd")));
  EXPECT_NE(xml.find("<StrFixedCnt>0</StrFixedCnt>"), std::string::npos);
  EXPECT_NE(xml.find("<CalClm>16</CalClm>"), std::string::npos);
  EXPECT_NE(xml.find("<AddinAns>-3</AddinAns>"), std::string::npos);
  ReadResult r = Read(Path("note.kqd"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.doc.StrFixedCnt, 10);
  EXPECT_EQ(r.doc.CalClm, 3);
  EXPECT_EQ(r.doc.CalType, 0);
  EXPECT_EQ(r.doc.AddinAns, 1);
}

// Each version reads the elements of its own layout and takes the upgrade
// values for the rest, whatever newer elements the file holds and whatever
// the options say.
TEST_F(LibTabuloTest, EachVersionReadsItsLayoutAndUpgrades) {
  const std::vector<std::string> v0110 = {"CalType", "CalClm"};
  std::vector<std::string> v0200 = v0110;
  for (const char* n :
       {"ReplaceAdd", "ReplaceSub", "ReplaceMul", "ReplaceDiv", "ReplaceEql", "ReplacePai", "ReplaceSqr", "ReplaceCbr",
        "NoDispIF", "NoDispROUND", "NoDispROUNDUP", "NoDispROUNDDOWN", "NoDispINT", "NoDispFIX", "NoDispABS"})
    v0200.push_back(n);
  std::vector<std::string> v1010 = v0200;
  v1010.push_back("CalFlg");
  std::vector<std::string> v1020 = v1010;
  for (const char* n : {"SecPass", "AddinDsp", "AddinAns", "AnsHensu"}) v1020.push_back(n);
  std::vector<std::string> v1040;
  for (const auto& s : FileSettings()) v1040.push_back(s.element);

  const struct {
    const char* version;
    std::vector<std::string> layout;
  } versions[] = {
      {"0.1.0.0", {}},    {"0.1.1.0", v0110}, {"0.2.0.0", v0200}, {"1.0.0.0", v0200},
      {"1.0.1.0", v1010}, {"1.0.2.0", v1020}, {"1.0.3.0", v1020}, {"1.0.4.0", v1040},
  };
  const std::string text = SJ("a=1\r\n表");
  for (const auto& v : versions) {
    SCOPED_TRACE(v.version);
    TINIDoc expected = v.layout == v1040 ? MissingElementValues() : UpgradeValues();
    for (const auto& s : FileSettings())
      if (std::find(v.layout.begin(), v.layout.end(), s.element) != v.layout.end()) s.set(expected);
    for (bool packed : {false, true}) {
      // Every file holds all 30 elements, so an older version must ignore the ones beyond its
      // layout.
      std::string xml = DataXml(v.version, text, FileSettings());
      // Each version is read both as plain XML and packed.
      ReadResult r = ReadBytes(packed ? PackedBytes(xml) : xml);
      ASSERT_TRUE(r.ok) << U8(r.error);
      EXPECT_EQ(r.text, SJ("a=1\n表")) << "a raw CR LF in the XML text is a line feed";
      EXPECT_TRUE(r.doc == expected);
    }
  }
}

TEST_F(LibTabuloTest, SmallestFilesOfOldestAndNewestVersion) {
  ReadResult oldest = ReadBytes("<ROOT><Data><Version>0.1.0.0</Version><Sansiki>x</Sansiki></Data></ROOT>");
  ASSERT_TRUE(oldest.ok);
  EXPECT_TRUE(oldest.doc == UpgradeValues()) << "CalFlg and SisuFlg on, whatever the options say";
  ReadResult newest = ReadBytes("<ROOT><Data><Version>1.0.4.0</Version><Sansiki>x</Sansiki></Data></ROOT>");
  ASSERT_TRUE(newest.ok);
  EXPECT_TRUE(newest.doc == MissingElementValues()) << "CalFlg and SisuFlg off";
  EXPECT_EQ(newest.text, "x");
}

// Values from a file are taken only in their exact form; anything else is the default.
TEST_F(LibTabuloTest, ElementValueRules) {
  using Get = std::function<int(const TINIDoc&)>;
  const Get calClm = [](const TINIDoc& d) { return d.CalClm; };
  const Get calType = [](const TINIDoc& d) { return d.CalType; };
  const Get umeZeroClm = [](const TINIDoc& d) { return d.UmeZeroClm; };
  const Get strFixedCnt = [](const TINIDoc& d) { return d.StrFixedCnt; };
  const Get addinDsp = [](const TINIDoc& d) { return d.AddinDsp; };
  const Get addinAns = [](const TINIDoc& d) { return d.AddinAns; };
  const Get calFlg = [](const TINIDoc& d) { return d.CalFlg ? 1 : 0; };
  const Get noDispIF = [](const TINIDoc& d) { return d.NoDispIF ? 1 : 0; };
  // CalClm and CalType take only an exact decimal in range, with no leading zero, blank or plus;
  // StrFixedCnt keeps the leading digits of a positive number; a flag is on for the forms
  // FlagToBool reads as 1 and off for any other text, while an empty element gives the flag's
  // missing value (NoDispIF stays on).
  const struct {
    const char* element;
    std::string text;
    Get get;
    int expected;
  } cases[] = {
      {"CalClm", "5", calClm, 5},
      {"CalClm", "05", calClm, 3},
      {"CalClm", " 5", calClm, 3},
      {"CalClm", "+5", calClm, 3},
      {"CalClm", "-6", calClm, -6},
      {"CalClm", "-7", calClm, 3},
      {"CalClm", "15", calClm, 15},
      {"CalClm", "16", calClm, 3},
      {"CalClm", "", calClm, 3},
      {"CalType", "2", calType, 2},
      {"CalType", "3", calType, 0},
      {"CalType", "1.0", calType, 0},
      {"UmeZeroClm", "0", umeZeroClm, 3},
      {"UmeZeroClm", "15", umeZeroClm, 15},
      {"StrFixedCnt", "12px", strFixedCnt, 12},
      {"StrFixedCnt", "1.9", strFixedCnt, 1},
      {"StrFixedCnt", "0", strFixedCnt, 10},
      {"StrFixedCnt", "-6", strFixedCnt, 10},
      {"StrFixedCnt", "", strFixedCnt, 10},
      {"StrFixedCnt", "4294967297", strFixedCnt, 10},
      {"AddinDsp", "9", addinDsp, 9},
      {"AddinDsp", "32767", addinDsp, 32767},
      {"AddinDsp", "0", addinDsp, 1},
      {"AddinDsp", "-5", addinDsp, 1},
      // Beyond what the 16-bit field holds: refused, never its low bits.
      {"AddinDsp", "32768", addinDsp, 9},
      {"AddinDsp", "65537", addinDsp, 9},
      {"AddinDsp", "65545", addinDsp, 9},
      {"AddinDsp", "4294967297", addinDsp, 9},
      {"AddinDsp", "4294967305", addinDsp, 9},
      {"AddinDsp", "-40000", addinDsp, 9},
      {"AddinDsp", "99999999999999999999", addinDsp, 9},
      {"AddinAns", "4294967298", addinAns, 9},
      {"AddinAns", "2", addinAns, 2},
      {"CalFlg", "1", calFlg, 1},
      {"CalFlg", "01", calFlg, 1},
      {"CalFlg", "1.9", calFlg, 1},
      {"CalFlg", " 1", calFlg, 1},
      {"CalFlg", "2", calFlg, 0},
      {"CalFlg", "4294967297", calFlg, 0},
      {"CalFlg", "x", calFlg, 0},
      {"CalFlg", "", calFlg, 0},
      {"NoDispIF", "", noDispIF, 1},
      {"NoDispIF", "0", noDispIF, 0},
      {"NoDispIF", "x", noDispIF, 0},
  };
  for (const auto& c : cases) {
    ReadResult r = ReadBytes(DataXml("1.0.4.0", "", {{c.element, c.text, {}}}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(c.get(r.doc), c.expected) << c.element << " \"" << c.text << "\"";
  }
}

TEST(LibTabuloFlagTest, FlagTexts) {
  // A flag is on for any text that reads as 1 the way the number checks read it: a leading blank,
  // leading zeros and a fraction are allowed.
  for (const char* on : {"1", "01", "1.9", " 1"}) EXPECT_TRUE(FlagToBool(on, false)) << on;
  // Any other number or text is off, whatever the default.
  for (const char* off : {"0", "2", "x", "-1"}) EXPECT_FALSE(FlagToBool(off, true)) << off;
  // Numbers beyond 32 bits are no flag values, whatever their low bits.
  for (const char* beyond : {"4294967297", "-4294967295", "99999999999999999999"}) {
    EXPECT_TRUE(FlagToBool(beyond, true)) << beyond;
    EXPECT_FALSE(FlagToBool(beyond, false)) << beyond;
  }
  // An empty text gives the default.
  EXPECT_TRUE(FlagToBool("", true));
  EXPECT_FALSE(FlagToBool("", false));
  EXPECT_EQ(BoolToFlag(true), "1");
  EXPECT_EQ(BoolToFlag(false), "0");
}

TEST(LibTabuloVersionTest, FindDataVersion) {
  const struct {
    int32_t code;
    const char* text;
    int row;
  } cases[] = {
      {0, "1.0.4.0", 0},  {0, " 1.0.4.0 ", 0}, {0, "\t0.1.0.0\r\n", 7}, {0x1020, "", 2},
      {0, "1.0.5.0", -1}, {0, "", -1},         {0, "1.0.4", -1},
  };
  for (const auto& c : cases) {
    TPGVerItem item{c.code, c.text};
    EXPECT_EQ(FindDataVersion(item), c.row) << c.text;
    if (c.row >= 0) {
      EXPECT_EQ(item.Code, PGVerItems()[c.row].Code);
      EXPECT_EQ(item.Text, PGVerItems()[c.row].Text);
    } else {
      EXPECT_EQ(item.Text, c.text) << "unchanged";
    }
  }
}

TEST_F(LibTabuloTest, FailuresGiveTheirMessageAndTheNewNoteSettings) {
  const std::string good = DataXml("1.0.4.0", "x", FileSettings());
  const std::string packed = PackedBytes(good);
  std::string garbled = packed;
  // Inverts every third byte from offset 24 on; the first 24 bytes stay as PackedBytes wrote them.
  for (size_t i = 24; i < garbled.size(); i += 3) garbled[i] = static_cast<char>(~garbled[i]);
  const std::string notData = "タブロの算式ファイル(*.kqd)ではありません。";
  const std::string readError = "ファイル読み込み中にエラーが発生しました。";
  // The root must be ROOT in upper case and hold Data; a Lib child marks a formula-library file
  // and gets its own message; the version is quoted as read, blanks included; a character code
  // page 932 lacks, given as a reference, and any damaged or mis-sized packed file give the read
  // message.
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"another root", "<Other><Data><Version>1.0.4.0</Version></Data></Other>", notData},
      {"root in lower case", "<root><Data><Version>1.0.4.0</Version></Data></root>", notData},
      {"root without Data or Lib", "<ROOT><Something/></ROOT>", notData},
      {"a formula-library file", "<ROOT><Lib><LibVersion>1.0.4.0</LibVersion></Lib></ROOT>",
       "このファイルは、算式ライブラリファイル(*.kql)です。\r\n算式ファイル(*.kqd)を指定してください。"},
      {"newer version", DataXml("1.0.5.0", "x", {}),
       "このファイルのバージョン(Ver1.0.5.0)には対応していません。\r\nタブロを最新バージョンに更新してください。"},
      {"version kept as read", DataXml(" v9 ", "x", {}),
       "このファイルのバージョン(Ver v9 )には対応していません。\r\nタブロを最新バージョンに更新してください。"},
      {"no version", DataXml(nullptr, "x", {}),
       "このファイルのバージョン(Ver)には対応していません。\r\nタブロを最新バージョンに更新してください。"},
      {"malformed XML", good.substr(0, good.size() - 10), readError},
      {"a character code page 932 lacks", DataXml("1.0.4.0", "&#x1F600;", {}), readError},
      {"shorter than a header", "<ROOT/>", readError},
      {"packed, cut short", packed.substr(0, packed.size() / 2), readError},
      {"packed, garbled", garbled, readError},
      {"packed, length 0", PackedBytes(good, 0), readError},
      {"packed, negative length", PackedBytes(good, -1), readError},
      {"packed, length above 64 MiB", PackedBytes(good, 0x7FFFFFFFFFFFLL), readError},
      {"packed, length above the text", PackedBytes(good, good.size() + 100), readError},
  };
  for (const auto& c : cases) {
    ReadResult r = ReadBytes(c.bytes);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(U8(r.error), c.message) << c.what;
    EXPECT_EQ(r.text, "") << c.what;
    // Every failure leaves the options' note defaults in the note, overwriting the 99 that Read
    // put in CalClm.
    EXPECT_TRUE(r.doc == NewNote()) << c.what;
  }
  // A missing file and a folder both read as not found.
  for (const std::string& missing : {Path("none.kqd"), dir_}) {
    ReadResult r = Read(missing);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(U8(r.error), "読み込みファイルが見つかりません。");
    EXPECT_TRUE(r.doc == NewNote());
  }
}

// A save replaces the file only when the whole new file is written.
TEST_F(LibTabuloTest, FailedSaveLeavesTheOldFile) {
  std::string error;
  ASSERT_TRUE(WriteDataFile(Path("note.kqd"), AllSettingsInRange(), "old", error));
  const std::string before = ReadWholeFile(Path("note.kqd"));
  const std::string writeError = "ファイル書き込み中にエラーが発生しました。";

  TINIDoc badSetting = AllSettingsInRange();
  badSetting.ReplaceAdd = "\x80";
  // Each refusal leaves the old file's bytes unchanged; the first three add no reason to the write
  // message.
  const struct {
    const char* what;
    TINIDoc doc;
    std::string text;
    std::string reason;
  } refused[] = {
      {"control character in the text", AllSettingsInRange(), "a\x01z", ""},
      {"bytes that are not code page 932", AllSettingsInRange(), "a\xFF", ""},
      {"a setting that is not code page 932", badSetting, "ok", ""},
      // Refused before a byte is written, with its size and the limit.
      {"a text longer than a file holds", AllSettingsInRange(), std::string(kPackedMaxLength + 1, 'a'),
       "\r\nファイルの大きさ 67108865 バイトが上限の 67108864 バイトを超えています。"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(WriteDataFile(Path("note.kqd"), c.doc, c.text, error)) << c.what;
    EXPECT_EQ(U8(error), writeError + c.reason) << c.what;
    EXPECT_EQ(ReadWholeFile(Path("note.kqd")), before) << c.what;
  }

  // The disk runs out mid-write: a file-size limit makes every write past it fail.
  std::string big;
  // Far more than the 4096-byte limit set below.
  for (int i = 0; i < 20000; ++i) big += std::to_string(i * 7919) + SJ("表");
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // Ignoring SIGXFSZ turns a write past the limit into a failing call with EFBIG, instead of the
  // signal ending the process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  // Only the soft limit is lowered, and it is restored right after the save so that later writes
  // are not held to it.
  setrlimit(RLIMIT_FSIZE, &small);
  bool ok = WriteDataFile(Path("note.kqd"), AllSettingsInRange(), big, error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(U8(error), writeError + "\r\nシステムエラー " + std::to_string(EFBIG)) << "the limit is no full disk";
  EXPECT_EQ(ReadWholeFile(Path("note.kqd")), before);

  // A folder that does not exist gives its own reason.
  EXPECT_FALSE(WriteDataFile(Path("no-folder/note.kqd"), AllSettingsInRange(), "x", error));
  EXPECT_EQ(U8(error), writeError + "\r\nファイルまたはフォルダが見つかりません。");
  // Naming the test folder itself as the target must fail too.
  EXPECT_FALSE(WriteDataFile(dir_, AllSettingsInRange(), "x", error)) << "a folder is no file";

  // After every failure above, the note still reads as the first save left it.
  ReadResult r = Read(Path("note.kqd"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "old");
}

}  // namespace
