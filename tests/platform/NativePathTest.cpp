// Native names the system cannot hold: sorted into missing, holdable and unholdable, shown with escapes, and
// found behind a code page 932 path that leads nowhere.
#include "platform/NativePath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/TestSupport.h"

namespace {

TEST(NativePathTest, ANameIsShownAsFarAsCodePage932Can) {
  const struct {
    const char* what;
    std::string native;
    std::string shown;
  } cases[] = {
      {"plain", "/tmp/a.kqd", "/tmp/a.kqd"},
      {"kanji and half-width kana", "\xE8\xA8\x88\xEF\xBD\xB1", "\x8C\x76\xB1"},
      {"Shift_JIS bytes", "sj\x82\xA0.kqd", "sj\\x82\\xA0.kqd"},
      {"a character code page 932 lacks", "\xC3\xBC.kqd", "\\u00FC.kqd"},
      {"one it gives back as another (wave dash)", "\xE3\x80\x9C", "\\u301C"},
      {"beyond the basic plane", "\xF0\x9F\x98\x80", "\\U0001F600"},
      {"a control character", "a\nb\x7F", "a\\x0Ab\\x7F"},
      {"bytes a toolkit already lost", "a\xEF\xBF\xBD", "a?"},
      {"cut at the end", "x\xE8\xA8", "x\\xE8\\xA8"},
      {"overlong", "\xC0\xAF", "\\xC0\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::ShownNativeName(c.native), c.shown) << c.what;
}

// ClassifyNativePath sorts a system path by whether a code page 932 path can stand for it and
// whether anything is there.
TEST(NativePathTest, GivenPathsAreMissingHoldableOrUnholdable) {
  const std::string dir = MakeTestDir("native-names");
  // The folder's name is the lone byte 0xFF, which is not UTF-8, so a plain file inside it still
  // classifies as Unholdable.
  ASSERT_EQ(mkdir((dir + "/\xFF").c_str(), 0700), 0);
  // A folder with a name the code page lacks classifies as Missing, not Unholdable, per the cases
  // below.
  ASSERT_EQ(mkdir((dir + "/\xC3\xBC-dir").c_str(), 0700), 0);
  // Only these names are created. The held kanji name is Holdable though absent, while an
  // unholdable name with nothing there is Missing.
  for (const char* name : {"/a.kqd", "/sj\x82\xA0.kqd", "/\xC3\xBC.kqd", "/\xE3\x80\x9C.kqd", "/\xFF/a.kqd"})
    WriteWholeFile(dir + name, "x");
  using K = plat::TNativeKind;
  // Path is filled only for Holdable and Shown only for Unholdable, and every case checks that the
  // other field stays empty.
  const struct {
    const char* what;
    std::string native;
    K kind;
    std::string path;   // for Holdable
    std::string shown;  // for Unholdable
  } cases[] = {
      {"a file", dir + "/a.kqd", K::Holdable, dir + "/a.kqd", ""},
      {"a held name, whether or not there", dir + "/\xE8\xA8\x88.kqd", K::Holdable, dir + "/\x8C\x76.kqd", ""},
      {"Shift_JIS bytes", dir + "/sj\x82\xA0.kqd", K::Unholdable, "", dir + "/sj\\x82\\xA0.kqd"},
      {"a character code page 932 lacks", dir + "/\xC3\xBC.kqd", K::Unholdable, "", dir + "/\\u00FC.kqd"},
      // Held as the full-width tilde, it would open another name.
      {"wave dash", dir + "/\xE3\x80\x9C.kqd", K::Unholdable, "", dir + "/\\u301C.kqd"},
      {"in a folder of such a name", dir + "/\xFF/a.kqd", K::Unholdable, "", dir + "/\\xFF/a.kqd"},
      {"such a name, nothing there", dir + "/sj\x82\xA0-missing.kqd", K::Missing, "", ""},
      {"a folder of such a name", dir + "/\xC3\xBC-dir", K::Missing, "", ""},
      {"empty", "", K::Missing, "", ""},
  };
  for (const auto& c : cases) {
    const plat::TNativeName name = plat::ClassifyNativePath(c.native);
    EXPECT_EQ(name.Kind, c.kind) << c.what;
    EXPECT_EQ(name.Path, c.path) << c.what;
    EXPECT_EQ(name.Shown, c.shown) << c.what;
  }
}

// What a code page 932 path that leads nowhere (the add-in's file name) may
// stand for.
TEST(NativePathTest, APathLeadingNowhereMayStandForAFileThatCannotBeNamed) {
  // UnnamableFileFor takes a code page 932 path that names nothing and reports whether it may
  // stand for a file the system holds under other bytes.
  const std::string dir = MakeTestDir("unnamable");
  WriteWholeFile(dir + "/sj\x82\xA0.kqd", "x");  // a Shift_JIS name, copied as it was
  WriteWholeFile(dir + "/\xC3\xBC.kqd", "x");    // ü
  // True also when the path itself will not convert. In the 0x85 0x40 case only 0x85 is escaped
  // and 0x40 shows as '@'.
  const struct {
    const char* what;
    std::string sjis;
    bool unnamable;
    std::string shown;
  } cases[] = {
      {"its bytes name a Shift_JIS file", dir + "/sj\x82\xA0.kqd", true, dir + "/sj\\x82\\xA0.kqd"},
      // Calc's ﾃｼ.kqd has the bytes of ü.kqd on the system.
      {"its bytes name a file called ü", dir + "/\xC3\xBC.kqd", true, dir + "/\\u00FC.kqd"},
      {"a cut character", dir + "/a\x81", true, dir + "/a\\x81"},
      {"a code with no character", dir + "/\x85\x40.kqd", true, dir + "/\\x85@.kqd"},
      {"a zero byte", dir + std::string("/a\0b", 4), true, dir + "/a\\x00b"},
      {"its bytes name nothing", dir + "/sj\x82\xA2.kqd", false, ""},
      {"plain and missing", dir + "/missing.kqd", false, ""},
      {"empty", "", false, ""},
  };
  for (const auto& c : cases) {
    std::string shown;
    EXPECT_EQ(plat::UnnamableFileFor(c.sjis, shown), c.unnamable) << c.what;
    // Shown is checked only when the answer is true.
    if (c.unnamable) {
      EXPECT_EQ(shown, c.shown) << c.what;
    }
  }
}

}  // namespace
