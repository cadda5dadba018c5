#pragma once
// The benchmarks' notes, and the fastest-run statistic.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/LibINI.h"
#include "platform/SysText.h"

// Shared machines are noisy: with --benchmark_repetitions the fastest run is
// reported beside the mean and median.
inline double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// A note of Lines lines: assignments with + - * /, functions, comments,
// printed notes and blank lines, each variable built from earlier ones. The
// values stay between about 1 and 1000, so the note evaluates without error.
inline std::string MakeNote(int Lines) {
  const std::string note = JText("“小計”");
  const std::string comment = JText("# 単価と数量の見直し #");
  std::string text = "120.5 = v0\r\n3 = v1\r\n";
  int n = 2;
  // Appends the pieces, where "@" stands for the new variable, "a" and "b"
  // for the two before it.
  auto line = [&text, &n](std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) {
      if (piece == "@" || piece == "a" || piece == "b") {
        text += 'v';
        text += std::to_string(n - (piece == "a" ? 1 : piece == "b" ? 2 : 0));
      } else {
        text += piece;
      }
    }
    ++n;
  };
  for (int i = 2; i < Lines; ++i) {
    switch (i % 10) {
      case 0:
        line({"a", " * 0.5 + 12.25 = ", "@"});
        break;
      case 1:
        line({"(", "a", " + ", "b", ") / 2 + 1 = ", "@"});
        break;
      case 2:
        text += comment;
        break;
      case 3:
        line({"round(", "a", " * 1.08, 2) = ", "@"});
        break;
      case 4:
        line({note, " ", "a", " - ", "b", " / 4 + 50 = ", "@"});
        break;
      case 5:
        line({"sqrt(", "a", " + 1) * 2 = ", "@"});
        break;
      case 6:
        break;  // an empty line
      case 7:
        line({"if(", "a", " > 100, ", "a", " - 10, ", "a", " + 10) = ", "@"});
        break;
      case 8:
        line({"$ ", "@", " = 1.05 * ", "a", " - ", "b", " / 3"});
        break;
      default:
        line({"(", "a", " + 7.5) * 3 / 4 = ", "@"});
        break;
    }
    text += "\r\n";
  }
  return text;
}

// The name of the last variable MakeNote(Lines) assigns: every line but the
// first two, the comments and the empty lines assigns one.
inline std::string NoteLastVariable(int Lines) {
  int n = 2;
  for (int i = 2; i < Lines; ++i)
    if (i % 10 != 2 && i % 10 != 6) ++n;
  return "v" + std::to_string(n - 1);
}

// A note of Lines lines of one assignment each, every line adding to the
// name the line before assigned: "v12 + 3.25 = v13".
inline std::string MakeChainNote(int Lines) {
  std::string text = "1 = v0\r\n";
  for (int i = 1; i < Lines; ++i) {
    text += 'v';
    text += std::to_string(i - 1);
    text += " + 3.25 = v";
    text += std::to_string(i);
    text += "\r\n";
  }
  return text;
}

// A note of Lines lines, each calling one of the transcendental functions
// (or a power with a fraction exponent) on an argument of its own:
// "ln(1234.37) + v1233 / 1000 = v1234". The values stay small.
inline std::string MakeFunctionNote(int Lines) {
  // Line I calls the entry I % 10: its text before and after the number.
  static constexpr std::pair<const char*, const char*> kCalls[] = {
      {"log(", ".5)"},   {"ln(", ".37)"},          {"sin(", ".5)"},         {"cos(", ".25)"},      {"arctan(", ".75)"},
      {"", ".5 ^ 0.75"}, {"tanh(", ".5 / 10000)"}, {"exp(", ".5 / 10000)"}, {"arcsinh(", ".125)"}, {"cbr(", ".5)"},
  };
  std::string text = "1 = v0\r\n";
  for (int i = 1; i < Lines; ++i) {
    const std::string n = std::to_string(i);
    const auto& [before, after] = kCalls[i % 10];
    text += before + n + after;
    text += " + v" + std::to_string(i - 1) + " / 1000 = v" + n + "\r\n";
  }
  return text;
}

// The name of the last variable MakeFunctionNote(Lines) assigns: it names v0
// to v(Lines - 1), one a line.
inline std::string FunctionNoteLastVariable(int Lines) { return "v" + std::to_string(Lines - 1); }

// The home slot that the table of function results had before its hash was
// keyed, in a table of 2^Bits slots, for ln of X: the function's number 2 and
// the operands' bits, mixed by fixed multipliers. Kept here so that a note can
// still be aimed at it.
inline uint64_t UnkeyedLnHome(long double x, int bits) {
  uint64_t mantissa = 0;
  uint16_t high = 0;
  std::memcpy(&mantissa, &x, 8);
  std::memcpy(&high, reinterpret_cast<const char*>(&x) + 8, 2);
  uint64_t h = mantissa * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t{high} | uint64_t{2} << 32) * 0x165667B19E3779F9ull;
  h ^= h >> 32;
  h *= 0x9E3779B97F4A7C15ull;
  return h >> (64 - bits);
}

// Count distinct integers K whose ln calls the unkeyed hash sent into the
// first 1,024 of 2^17 slots (the table of a 100,000-call note), and so into
// the first slots of every smaller table too: one run that each call walked.
inline std::vector<uint32_t> CollidingLnArguments(int count) {
  std::vector<uint32_t> ks;
  for (uint32_t k = 1; static_cast<int>(ks.size()) < count; ++k)
    if (UnkeyedLnHome(k, 17) < 1024) ks.push_back(k);
  return ks;
}

// Count distinct integers K of the same range, drawn with a fixed seed.
inline std::vector<uint32_t> RandomLnArguments(int count) {
  std::mt19937 draw(12345);
  std::vector<uint32_t> ks;
  while (static_cast<int>(ks.size()) < count) {
    const size_t size = ks.size();
    for (size_t i = size; i < static_cast<size_t>(count); ++i) ks.push_back(draw() % (128u * count) + 1);
    std::sort(ks.begin(), ks.end());
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
  }
  std::shuffle(ks.begin(), ks.end(), draw);
  return ks;
}

// The variable every line of an ln note assigns.
inline constexpr const char* kLnNoteVariable = "a";

// One line "ln(K) = a" for each K.
inline std::string MakeLnNote(const std::vector<uint32_t>& ks) {
  std::string text;
  for (uint32_t k : ks) text += "ln(" + std::to_string(k) + ") = " + kLnNoteVariable + "\r\n";
  return text;
}

// Notes of Lines lines "ln(K) = a", K aimed at the unkeyed hash or drawn.
inline std::string MakeCollidingLnNote(int lines) { return MakeLnNote(CollidingLnArguments(lines)); }
inline std::string MakeRandomLnNote(int lines) { return MakeLnNote(RandomLnArguments(lines)); }

// The settings of a new note on a fresh installation, in decimal or binary mode.
inline TINIDoc BenchSettings(bool binary) {
  TINIDoc doc;
  doc.CalClm = 3;
  doc.UmeZeroClm = 3;
  doc.StrFixedCnt = 10;
  doc.NoDispIF = doc.NoDispROUND = doc.NoDispROUNDUP = doc.NoDispROUNDDOWN = true;
  doc.AddinDsp = doc.AddinAns = 1;
  doc.SisuFlg = binary;
  return doc;
}
