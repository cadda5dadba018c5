// Name patterns: the comma-text split, wildcards against their recursive rule, case and width, permissions.
#include "addin/NamePattern.h"

#include <gtest/gtest.h>

#include "addin/AddinPermission.h"
#include "tests/support/TestSupport.h"

namespace {

using Patterns = std::vector<std::string>;

TEST(SplitNamePatterns, CommaTextRule) {
  const struct {
    std::string text;
    Patterns patterns;
  } cases[] = {
      {"a*,b?", {"a*", "b?"}},
      {"a* b?", {"a*", "b?"}},
      {"x,,y", {"x", "", "y"}},
      {"", {}},
      {" \t\r\n ", {}},
      {"x,", {"x", ""}},  // a comma at the very end adds one empty pattern
      {"x, ", {"x"}},     // ... but not when blanks follow it
      {",x", {"", "x"}},
      {" \t a ,\r\n b ", {"a", "b"}},
      {R"("a b",c)", {"a b", "c"}},
      {R"("say ""hi""")", {R"(say "hi")"}},
      {R"("a"b)", {"a", "b"}},
      {R"("open)", {"open"}},
      {R"("",x)", {"", "x"}},
      {SJ("表*, ソ？"), {SJ("表*"), SJ("ソ？")}},
      {std::string("a\0b", 3), {"a"}},  // a null byte ends the text
      {"a\x81", {"a\x81"}},             // a lead byte without its trail
  };
  for (const auto& c : cases) EXPECT_EQ(SplitNamePatterns(c.text), c.patterns) << U8(c.text);
}

TEST(MatchWildcard, Examples) {
  const struct {
    std::string name, pattern;
    bool match;
  } cases[] = {
      {"a", "a*", true},
      {"ab", "a*", true},
      {"abc", "a*", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"x", "*x", true},
      {"yyx", "*x", true},
      {"yyxz", "*x", false},
      {"anything", "**", true},
      {"", "*", true},
      {"", "?", false},
      {"a", "", false},
      {"ab", "a", false},
      {"a", "ab", false},
      {"a", "A", false},  // no folding here
      {"axxbyyc", "a*b*c", true},
      {"axxbyy", "a*b*c", false},
      {"abab", "*ab", true},
      {"aab", "*?b", true},
      // A two-byte character is one character for "?", and its trail byte is
      // never a character of its own.
      {SJ("表"), "?", true},
      {SJ("表"), "??", false},
      {SJ("表a"), "?a", true},
      {SJ("ア"), "*A", false},  // ア is 0x83 0x41
      {SJ("税率表"), SJ("税*"), true},
      // Where the name holds the pattern's own character, the two are taken as
      // equal first: a "*" facing a "*" of the name stands for just that one.
      {"*a", "*", false},
      {"*", "*", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchWildcard(c.name, c.pattern), c.match) << U8(c.name) << " ~ " << U8(c.pattern);
}

// The matching rule written as its plain recursive definition: exponential, so
// only for short texts.
bool Reference(std::string_view name, std::string_view pattern) {
  size_t i = 0, j = 0;
  while (i < name.size() || j < pattern.size()) {
    const char c = i < name.size() ? name[i] : '\0';
    const char p = j < pattern.size() ? pattern[j] : '\0';
    if (c == p) {
      ++i, ++j;
    } else if (p == '?') {
      if (c == '\0') return false;
      ++i, ++j;
    } else if (p == '*') {
      ++j;
      for (size_t k = i; k <= name.size(); ++k)
        if (Reference(name.substr(k), pattern.substr(j))) return true;
      return false;
    } else {
      return false;
    }
  }
  return true;
}

TEST(MatchWildcard, AgreesWithTheRecursiveRuleOnEveryShortText) {
  std::vector<std::string> texts{""};
  for (size_t from = 0, len = 1; len <= 5; ++len) {
    const size_t to = texts.size();
    for (size_t t = from; t < to; ++t)
      for (char ch : {'a', 'b', '*', '?'}) texts.push_back(texts[t] + ch);
    from = to;
  }
  int disagreements = 0;
  for (const std::string& name : texts) {
    if (name.size() > 4) continue;
    for (const std::string& pattern : texts)
      if (MatchWildcard(name, pattern) != Reference(name, pattern) && ++disagreements <= 5)
        ADD_FAILURE() << "name '" << name << "' pattern '" << pattern << "'";
  }
  EXPECT_EQ(disagreements, 0);
}

TEST(MatchWildcard, ManyStarsStayFast) {
  // The recursive form needs time exponential in the stars for these.
  const std::string name(5000, 'a');
  EXPECT_FALSE(MatchWildcard(name, std::string(30, '*') + "b"));
  EXPECT_TRUE(MatchWildcard(name + "b", std::string(30, '*') + "b"));
  std::string many;
  for (int k = 0; k < 30; ++k) many += "a*";
  EXPECT_FALSE(MatchWildcard(name, many + "b"));
  EXPECT_TRUE(MatchWildcard(name, many + "a"));
}

TEST(MatchNamePattern, BlindToCaseAndWidth) {
  const struct {
    std::string name, pattern;
    bool match;
  } cases[] = {
      {"RATE1", "rate*", true},          {SJ("ｔｏｔａｌ"), "total", true},
      {"total", SJ("ＴＯＴＡＬ"), true}, {"rate9", SJ("ｒａｔｅ＊"), true},  // full-width wildcards act as wildcards
      {"ab", SJ("a？"), true},           {SJ("ガス"), SJ("ｶﾞｽ"), true},  // a voiced katakana folds to two characters
      {"sub_total", "total", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchNamePattern(c.name, c.pattern), c.match) << U8(c.name) << " ~ " << U8(c.pattern);
}

TEST(AnswerAllowed, PermissionByAddinAns) {
  const struct {
    int16_t addinAns;
    std::string ansHensu, name;
    bool allowed;
  } cases[] = {
      {2, "rate*, total", "RATE1", true},
      {2, "rate*, total", "Rate", true},
      {2, "rate*, total", SJ("ｔｏｔａｌ"), true},
      {2, "rate*, total", "sub_total", false},
      {2, "", "x", false},
      {2, " , ", "x", false},  // only an empty pattern, which matches no name
      {2, R"("a b",x)", "a b", true},
      {9, "*", "x", false},
      {1, "", "x", true},
      {0, "nothing", "x", true},
      {3, "nothing", "x", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnswerAllowed(c.addinAns, c.ansHensu, c.name), c.allowed)
        << c.addinAns << " '" << U8(c.ansHensu) << "' " << U8(c.name);
  EXPECT_TRUE(DisplayAllowed(1));
  EXPECT_TRUE(DisplayAllowed(0));
  EXPECT_FALSE(DisplayAllowed(9));
}

}  // namespace
