// Code page 932 conversions and lead bytes, and every JText literal of the sources read out and converted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>

#include "platform/Cp932.h"
#include "platform/Utf8Encode.h"
#include "platform/SysText.h"
#include "tests/support/TestSupport.h"

namespace {

struct Case {
  const char* utf8;
  std::string sjis;
};

TEST(Cp932, CharactersThatShiftJisMapsDifferentlyRoundTrip) {
  // 0x5C stays a backslash; ～ and － take their code page 932 codes; the NEC
  // and IBM rows (①, ㎡, ㎜, 髙) convert at all.
  const Case cases[] = {
      {"\\", "\x5C"},     {"表", "\x95\x5C"}, {"ソ", "\x83\x5C"}, {"～", "\x81\x60"}, {"－", "\x81\x7C"},
      {"＋", "\x81\x7B"}, {"×", "\x81\x7E"},  {"　", "\x81\x40"}, {"①", "\x87\x40"},  {"㎡", "\x87\x75"},
      {"㎜", "\x87\x6F"}, {"ｱ", "\xB1"},      {"髙", "\xFB\xFC"}, {"abc", "abc"},     {"", ""},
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

// The text that the argument of a JText( call starting at src[pos] stands for:
// one or more string literals, joined as the compiler joins them, with their
// escapes decoded. False when the argument is no such literal (a variable, the
// declaration) or holds an escape this reader does not know (then `problem`
// says which).
bool LiteralArgument(const std::string& src, size_t pos, std::string& text, std::string& problem) {
  text.clear();
  bool any = false;
  for (;;) {
    while (pos < src.size() && std::isspace(static_cast<unsigned char>(src[pos]))) ++pos;
    if (src.compare(pos, 2, "//") == 0) {
      pos = src.find('\n', pos);
      if (pos == std::string::npos) return false;
      continue;
    }
    if (src.compare(pos, 2, "/*") == 0) {
      pos = src.find("*/", pos);
      if (pos == std::string::npos) return false;
      pos += 2;
      continue;
    }
    if (pos >= src.size()) return false;
    if (src[pos] == ')') return any;
    if (src[pos] != '"') return false;
    for (++pos; pos < src.size() && src[pos] != '"'; ++pos) {
      if (src[pos] != '\\') {
        text += src[pos];
        continue;
      }
      const char e = src[++pos];
      switch (e) {
        case 'n':
          text += '\n';
          break;
        case 'r':
          text += '\r';
          break;
        case 't':
          text += '\t';
          break;
        case '\\':
        case '"':
        case '\'':
        case '?':
          text += e;
          break;
        case 'x': {
          size_t used = 0;
          text += static_cast<char>(std::stoi(src.substr(pos + 1, 2), &used, 16));
          pos += used;
          break;
        }
        case 'u':
        case 'U': {
          const size_t digits = e == 'u' ? 4 : 8;
          plat::AppendUtf8(text, static_cast<uint32_t>(std::stoul(src.substr(pos + 1, digits), nullptr, 16)));
          pos += digits;
          break;
        }
        default:
          problem = std::string("unknown escape \\") + e;
          return false;
      }
    }
    ++pos;
    any = true;
  }
}

TEST(SysText, LiteralReaderJoinsLiteralsAndDecodesEscapes) {
  std::string text, problem;
  const std::string src = "JText(\"a\\r\\n\" // note\n  \"\\u3000\\\"\" /* x */ \"\\x41\")";
  ASSERT_TRUE(LiteralArgument(src, 6, text, problem)) << problem;
  EXPECT_EQ(text, "a\r\n\u3000\"A");
  EXPECT_FALSE(LiteralArgument("JText(r.name)", 6, text, problem));
  EXPECT_FALSE(LiteralArgument("JText(std::string_view utf8)", 6, text, problem));
}

// Every JText literal of the program sources converts to CP932, including the
// ones with escapes and the ones joined from several literals.
TEST(SysText, EveryTextOfTheSystemConverts) {
  int literals = 0;
  for (const char* dir : {"platform", "foundation", "engine", "documents", "editor", "addin", "setup"}) {
    std::filesystem::path root = std::filesystem::path(TABULO_SOURCE_DIR) / dir;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string src = ss.str();
      for (size_t at = src.find("JText("); at != std::string::npos; at = src.find("JText(", at + 1)) {
        std::string text, problem;
        if (!LiteralArgument(src, at + 6, text, problem)) {
          EXPECT_TRUE(problem.empty()) << entry.path() << ": " << problem;
          continue;
        }
        ++literals;
        std::string sjis;
        EXPECT_TRUE(plat::Utf8ToCp932(text, sjis)) << entry.path() << ": " << text;
      }
    }
  }
  EXPECT_GT(literals, 0);
}

TEST(SysText, GivesTheSameBytesEveryTime) {
  const std::string& a = JText("ゼロ除算");
  const std::string& b = JText("ゼロ除算");
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a, SJ("ゼロ除算"));
}

}  // namespace
