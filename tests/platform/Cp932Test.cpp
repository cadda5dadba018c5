#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "Cp932.h"
#include "SysText.h"
#include "TestSupport.h"

namespace {

struct Case {
  const char* utf8;
  std::string sjis;
};

TEST(Cp932, CharactersThatShiftJisMapsDifferentlyRoundTrip) {
  // 0x5C stays a backslash; ～ and － take their code page 932 codes; the NEC
  // and IBM rows (①, ㎡, ㎜, 髙) convert at all.
  const Case cases[] = {
      {"\\", "\x5C"},         {"表", "\x95\x5C"},  {"ソ", "\x83\x5C"},     {"～", "\x81\x60"},
      {"－", "\x81\x7C"},     {"＋", "\x81\x7B"},  {"×", "\x81\x7E"},     {"　", "\x81\x40"},
      {"①", "\x87\x40"},     {"㎡", "\x87\x75"},  {"㎜", "\x87\x6F"},     {"ｱ", "\xB1"},
      {"髙", "\xFB\xFC"},     {"abc", "abc"},      {"", ""},
  };
  for (const auto& c : cases) {
    std::string sjis, back;
    ASSERT_TRUE(plat::Utf8ToCp932(c.utf8, sjis)) << c.utf8;
    EXPECT_EQ(sjis, c.sjis) << c.utf8;
    ASSERT_TRUE(plat::Cp932ToUtf8(sjis, back)) << c.utf8;
    EXPECT_EQ(back, c.utf8);
  }
}

TEST(Cp932, UnconvertibleInputIsRefused) {
  std::string out;
  EXPECT_FALSE(plat::Utf8ToCp932("\xF0\x9F\x98\x80", out));  // an emoji
  EXPECT_FALSE(plat::Utf8ToCp932("\xFF", out));              // not UTF-8
  EXPECT_FALSE(plat::Cp932ToUtf8("\x81", out));              // lone lead byte
}

TEST(Cp932, LeadBytes) {
  for (int b = 0; b < 256; ++b) {
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(plat::IsSjisLead(static_cast<unsigned char>(b)), lead) << b;
  }
}

// Every JText("...") literal of the program sources converts to CP932.
TEST(SysText, EveryTextOfTheSystemConverts) {
  const std::regex literal(R"re(JText\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
  for (const char* dir : {"platform", "foundation", "engine", "documents", "editor", "addin", "setup"}) {
    std::filesystem::path root = std::filesystem::path(TABULO_SOURCE_DIR) / dir;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string text = ss.str();
      for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
        std::string body = (*it)[1].str();
        if (body.find('\\') != std::string::npos) continue;  // escapes carry no Japanese
        std::string sjis;
        EXPECT_TRUE(plat::Utf8ToCp932(body, sjis)) << entry.path() << ": " << body;
      }
    }
  }
}

TEST(SysText, GivesTheSameBytesEveryTime) {
  const std::string& a = JText("ゼロ除算");
  const std::string& b = JText("ゼロ除算");
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a, SJ("ゼロ除算"));
}

}  // namespace
