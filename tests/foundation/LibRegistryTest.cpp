// TRegistry on the options store: typed reads with and without defaults, writes on close, and the failures raised.
#include "foundation/LibRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/OptionsStore.h"
#include "tests/support/ConfigHomeTest.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr const char* kKey = kOptionsKey;

class LibRegistryTest : public ConfigHomeTest {
 protected:
  // Puts values of both kinds into the key, as another program version might.
  void Seed(void (*fill)(plat::OptionsStore&)) {
    plat::OptionsStore s;
    std::string error;
    ASSERT_TRUE(s.Open(kKey, true, error)) << error;
    fill(s);
    ASSERT_TRUE(s.Save(error)) << error;
  }
};

TEST_F(LibRegistryTest, ReadsWithDefaultsTakeOnlyTheirOwnKind) {
  Seed([](plat::OptionsStore& s) {
    s.SetText("TextOne", "1");
    s.SetText("TextEmpty", "");
    s.SetText("TextCut", std::string("ab\0cd", 5));
    s.SetNumber("NumZero", 0);
    s.SetNumber("NumOne", 1);
    s.SetNumber("NumTwo", 2);
    s.SetNumber("NumMinus", -1);
  });
  TRegistryEx reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(kKey, false));

  struct FlagCase {
    const char* name;
    bool def;
    bool expected;
  };
  const FlagCase flags[] = {
      {"TextOne", false, false}, {"TextOne", true, true},  // a text is no flag
      {"NumZero", true, false},  {"NumOne", false, true},   {"NumTwo", false, true},
      {"NumMinus", false, true}, {"numone", false, true},  // names ignore case
      {"Missing", true, true},   {"Missing", false, false},
  };
  for (const auto& c : flags) EXPECT_EQ(reg.ReadBoolDef(c.name, c.def), c.expected) << c.name << " " << c.def;

  struct TextCase {
    const char* name;
    std::string expected;
  };
  const TextCase texts[] = {
      {"TextOne", "1"},      {"TextEmpty", ""},  // empty is a value, not a missing one
      {"TextCut", "ab"},                         // up to the first NUL
      {"NumOne", "default"}, {"Missing", "default"},
  };
  for (const auto& c : texts) EXPECT_EQ(reg.ReadStringDef(c.name, "default"), c.expected) << c.name;
}

TEST_F(LibRegistryTest, PlainReadsRaiseForTheOtherKind) {
  Seed([](plat::OptionsStore& s) {
    s.SetText("Text", "1");
    s.SetNumber("Num", 1);
  });
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  EXPECT_THROW(reg.ReadBool("Text"), ERegistryException);
  EXPECT_THROW(reg.ReadString("Num"), ERegistryException);
  EXPECT_THROW(reg.ReadBool("Missing"), ERegistryException);
  EXPECT_EQ(reg.ReadString("Missing"), "");
  EXPECT_TRUE(reg.ReadBool("Num"));
}

TEST_F(LibRegistryTest, WithoutAnOpenKeyReadsGiveDefaultsAndWritesRaise) {
  TRegistryEx reg;
  EXPECT_FALSE(reg.OpenKey(kKey, false));  // no such key yet
  EXPECT_FALSE(reg.ValueExists("Any"));
  EXPECT_TRUE(reg.ReadBoolDef("Any", true));
  EXPECT_EQ(reg.ReadStringDef("Any", "def"), "def");
  EXPECT_THROW(reg.ReadBool("Any"), ERegistryException);
  EXPECT_THROW(reg.WriteString("Any", "x"), ERegistryException);
  EXPECT_THROW(reg.WriteBool("Any", true), ERegistryException);
  EXPECT_NO_THROW(reg.CloseKey());

  reg.SetRootKey(0x80000002u);  // only the current user's root holds keys
  EXPECT_FALSE(reg.OpenKey(kKey, true));
  EXPECT_FALSE(std::filesystem::exists(KeyFile()));
}

TEST_F(LibRegistryTest, WritesReachTheFileWhenTheKeyCloses) {
  Seed([](plat::OptionsStore& s) { s.SetText("Foreign", "kept"); });
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString("Name", SJ("値"));
    reg.WriteBool("Flag", true);
    EXPECT_EQ(ReadWholeFile(KeyFile()).find("Name"), std::string::npos);
    reg.CloseKey();
    EXPECT_NE(ReadWholeFile(KeyFile()).find("Name"), std::string::npos);
    // Reopened, written again and freed without CloseKey: still stored.
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    reg.WriteBool("Flag", false);
  }
  TRegistryEx reg;
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  EXPECT_EQ(reg.ReadStringDef("Name", ""), SJ("値"));
  EXPECT_FALSE(reg.ReadBoolDef("Flag", true));
  EXPECT_EQ(reg.ReadStringDef("Foreign", ""), "kept");
}

// What the user is told names the options file and says whether it could not
// be read or not be written.
std::string Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const ERegistryException& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST_F(LibRegistryTest, AFailedStoreIsRaisedByCloseKey) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  reg.WriteString("Name", "x");
  std::filesystem::remove_all(home_ + "/Tabulo");
  WriteWholeFile(home_ + "/Tabulo", "a file where the folder was");
  EXPECT_EQ(Raised([&] { reg.CloseKey(); }), KeyFile() + SJ("\r\nファイル書き込み中にエラーが発生しました。"));
  EXPECT_NO_THROW(reg.CloseKey());  // the key is closed all the same
  EXPECT_THROW(reg.WriteString("Name", "y"), ERegistryException);
}

TEST_F(LibRegistryTest, WritesToAKeyThatCouldNotBeReadRaiseTheReadFailure) {
  MakeFolder();
  std::filesystem::create_directory(KeyFile());  // no file can be read there
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey(kKey, true));
  const std::string unreadable =
      KeyFile() + SJ("\r\nファイル読み込み中にエラーが発生しました。\r\n同じ名前のフォルダがあります。");
  EXPECT_EQ(Raised([&] { reg.WriteString("INIT_Top", "1"); }), unreadable);
  EXPECT_EQ(Raised([&] { reg.WriteBool("CONF_CalFlg", true); }), unreadable);
  EXPECT_TRUE(std::filesystem::is_directory(KeyFile()));

  // A later open that succeeds forgets the failure.
  std::filesystem::remove(KeyFile());
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  reg.CloseKey();
  EXPECT_EQ(Raised([&] { reg.WriteString("INIT_Top", "1"); }), SJ("'INIT_Top' のデータ設定に失敗しました"));
}

}  // namespace
