// The tokenizer's shortcuts against the general rules they stand in for: the fold table, the line cutter, the name
// starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "documents/LibINI.h"
#include "engine/LibRPCore.h"
#include "engine/LibRPSF.h"
#include "engine/RPFoldTable.h"
#include "engine/RPTokenPasses.h"
#include "foundation/LibStr.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr uint32_t kFold = LCMAP_HALFWIDTH | LCMAP_LOWERCASE;

// Every lead byte followed by every byte: the pairs the table folds as one
// character (the mapping takes any byte after a lead byte as its trail).
std::vector<std::string> EveryPair() {
  std::vector<std::string> pairs;
  for (int lead = 0; lead < 256; ++lead) {
    if (!SjisIsLead(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0; trail < 256; ++trail) pairs.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  }
  return pairs;
}

}  // namespace

// The table folds each character once and keeps it; the locale mapping folds
// the whole text. The two agree on every character, alone and within tokens,
// and the table tells the texts it leaves alone.
TEST(ShortcutRules, FoldTableFoldsEveryCharacterAsTheMapping) {
  const std::vector<std::string> pairs = EveryPair();
  TRPFoldTable table;
  int failures = 0;
  auto check = [&](std::string_view token) {
    const std::string expected = MapString(token, kFold);
    std::string folded = "<";  // appended to what is there
    table.Append(token, folded);
    const bool keeps = table.Keeps(token);
    if (folded == "<" + expected && keeps == (expected == token)) return;
    ADD_FAILURE() << "token " << Hex(token) << "folds to " << Hex(folded.substr(1)) << "for " << Hex(expected)
                  << (keeps ? "kept" : "not kept");
    ++failures;
  };
  // Worked examples: words, wide letters, voiced kana, mixed widths.
  const std::string examples[] = {
      SJ("小計"),
      SJ("“"),
      SJ("ガギヴ"),
      SJ("ＡＢＣｘ"),
      SJ("Ab小Ｃd"),
      SJ("ｶﾞ"),
      SJ("　"),
      SJ("単価と数量"),
      "abc",
      "ABC",
      "",
      // A lone lead byte at the end, a lead byte before a byte that is no trail.
      "a\x83",
      "\x81 x",
      "X\x88",
  };
  for (int round = 0; round < 2; ++round)  // worked out, then read back
    for (const std::string& token : examples) check(token);
  for (int round = 0; round < 2 && failures < 10; ++round) {  // worked out, then read back
    for (size_t i = 0; i < pairs.size() && failures < 10; ++i) check(pairs[i]);
    // Every byte alone, a lone lead byte among them.
    for (int b = 0; b < 256 && failures < 10; ++b) check(std::string(1, static_cast<char>(b)));
  }
  // Tokens of characters one after the other: runs of one-byte characters
  // between two-byte ones, a lone lead byte at the end.
  XorShift64 random(20261213);
  for (int n = 0; n < 20000 && failures < 10; ++n) {
    std::string token;
    const int count = static_cast<int>(random() % 6) + 1;
    for (int k = 0; k < count; ++k) {
      if (random() % 2)
        token += pairs[random() % pairs.size()];
      else
        token += static_cast<char>(random() % 256);
    }
    check(token);
  }
}

namespace {

// The pieces random lines are made of: one-byte names, capitals, digits,
// blanks and delimiters; bytes that are neither (half-width kana, bytes no
// lead byte); two-byte characters that are delimiters or blanks, that are
// not, whose trail byte is a one-byte delimiter or a letter.
std::vector<std::string> LinePieces() {
  std::vector<std::string> pieces = {
      "a", "x1", "Ab", "ZZ", "q_", "%", "7", "0.5",  "1e",   " ",    "   ",  "\t",   "+",    "-",    "*",    "/", "(",
      ")", "{",  "}",  "[",  "]",  "^", "=", ",",    "<",    ">",    "$",    "\"",   "#",    "@",    "?",    "`", "&",
      "|", "~",  "\\", ":",  ";",  "!", ".", "\x01", "\x7F", "\x80", "\xA0", "\xB1", "\xDE", "\xFD", "\xFF",
  };
  for (const char* utf8 :
       {"＋", "　", "小", "計", "ア", "“", "”", "ａ", "Ａ", "（", "＄", "π", "√", "×", "表", "ソ", "ポ", "＃"})
    pieces.push_back(SJ(utf8));
  // Trail bytes that read as one-byte characters on their own.
  for (const char* pair : {"\x83\x41", "\x81\x5C", "\x95\x7C", "\x88\x40", "\xE0\x5B", "\xFC\x4B"})
    pieces.push_back(pair);
  return pieces;
}

}  // namespace

// The cutter takes runs of one-byte characters itself and leaves the rest to
// RPTokenLength: every token it gives is RPTokenLength's, and what it tells of
// a plain token (no fold needed without capitals, a blank run all blanks)
// holds by the mapping.
TEST(ShortcutRules, CutLineGivesTheTokenLengthOnRandomLines) {
  const std::vector<std::string> pieces = LinePieces();
  XorShift64 random(4049);
  int failures = 0, plainTokens = 0, otherTokens = 0;
  for (int n = 0; n < 20000 && failures < 10; ++n) {
    std::string line;
    const int count = static_cast<int>(random() % 24);
    for (int k = 0; k < count; ++k) line += pieces[random() % pieces.size()];
    if (random() % 8 == 0) line += '\x82';  // a lone lead byte at the line's end
    size_t next = 0, tokens = 0;
    std::string problem;
    RPCutLine(line, [&](size_t pos, size_t len, bool plain, bool capitals) {
      ++tokens;
      if (!problem.empty()) return;
      const std::string_view token = std::string_view(line).substr(pos, len);
      if (pos != next || len == 0 || pos + len > line.size()) {
        problem = "token at " + std::to_string(pos) + " of " + std::to_string(len) + " bytes";
        return;
      }
      next = pos + len;
      if (len != RPTokenLength(std::string_view(line).substr(pos))) {
        problem = "token " + Hex(token) + "for " + Hex(line.substr(pos, RPTokenLength(line.substr(pos))));
        return;
      }
      (plain ? plainTokens : otherTokens)++;
      if (!plain) return;
      if ((MapString(token, kFold) != token) != capitals) problem = "capitals wrong for " + Hex(token);
      if (token[0] == ' ' && token.find_first_not_of(' ') != std::string_view::npos)
        problem = "blank run " + Hex(token);
    });
    if (problem.empty() && next != line.size()) problem = "cut ends at " + std::to_string(next);
    // A line of N bytes makes at most N tokens before its end.
    if (problem.empty() && tokens > line.size()) problem = std::to_string(tokens) + " tokens";
    if (!problem.empty()) {
      ADD_FAILURE() << problem << " in line " << Hex(line);
      ++failures;
    }
  }
  // Both ways are taken, many times.
  EXPECT_GT(plainTokens, 50000);
  EXPECT_GT(otherTokens, 20000);
}

// The name starts find a token's table entry by its first byte and a hash of
// the longer names; the table itself searches its sorted names. They agree on
// every name, every prefix of one, every name with a byte more and every
// single byte, in the base engine's table and the note engine's.
TEST(ShortcutRules, NameStartsFindAsTheTable) {
  TINIDoc doc;
  TRPCore core;
  TRPSF note(doc);
  for (TRPCore* engine : {&core, static_cast<TRPCore*>(&note)}) {
    TRPFuncs& funcs = engine->Funcs;
    const TRPNameStarts names(funcs);
    std::vector<std::string> texts;
    for (int b = 1; b < 256; ++b) texts.push_back(std::string(1, static_cast<char>(b)));
    for (int f = 0; f < funcs.Count(); ++f) {
      const std::string& name = funcs.Get(f)->Name;
      for (size_t len = 1; len <= name.size(); ++len) texts.push_back(name.substr(0, len));
      texts.push_back(name + "x");
      texts.push_back(name + "(");
      if (!name.empty()) texts.push_back(name + name[0]);
    }
    int found = 0;
    for (const std::string& t : texts) {
      if (t.empty()) continue;
      TRPFunc* expected = funcs.Find(t);
      EXPECT_EQ(names.Find(t), expected) << Hex(t);
      found += expected != nullptr;
    }
    // Every name is found, the operand's empty one aside.
    EXPECT_GE(found, funcs.Count() - 1);
  }
}
