// Name patterns split at commas and blanks (quoted when need be), matched without case or width by "*" and "?".
#include "addin/NamePattern.h"

#include "foundation/LibStr.h"

namespace {

// Byte length of the character at byte index i: a lead byte takes its trail
// along unless the text ends after it.
inline size_t CharLen(std::string_view s, size_t i) {
  return SjisIsLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

inline bool IsBlankOrControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

// The quoted pattern that starts at text[pos] (a double quote); pos ends after
// the closing quote, or at the end of the text when there is none.
std::string ReadQuoted(std::string_view text, size_t& pos) {
  std::string out;
  ++pos;
  while (pos < text.size()) {
    if (text[pos] == '"') {
      if (pos + 1 < text.size() && text[pos + 1] == '"') {
        out += '"';
        pos += 2;
        continue;
      }
      ++pos;
      return out;
    }
    const size_t len = CharLen(text, pos);
    out.append(text.substr(pos, len));
    pos += len;
  }
  return out;
}

}  // namespace

std::vector<std::string> SplitNamePatterns(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> patterns;
  size_t pos = 0;
  while (pos < text.size() && IsBlankOrControl(text[pos])) ++pos;
  while (pos < text.size()) {
    if (text[pos] == '"') {
      patterns.push_back(ReadQuoted(text, pos));
    } else {
      const size_t start = pos;
      while (pos < text.size() && static_cast<unsigned char>(text[pos]) > 32 && text[pos] != ',')
        pos += CharLen(text, pos);
      patterns.emplace_back(text.substr(start, pos - start));
    }
    while (pos < text.size() && IsBlankOrControl(text[pos])) ++pos;
    if (pos < text.size() && text[pos] == ',') {
      if (pos + 1 == text.size()) patterns.emplace_back();
      do {
        ++pos;
      } while (pos < text.size() && IsBlankOrControl(text[pos]));
    }
  }
  return patterns;
}

bool MatchNamePattern(std::string_view name, std::string_view pattern) {
  constexpr uint32_t fold = LCMAP_HALFWIDTH | LCMAP_LOWERCASE;
  return MatchWildcard(MapString(name, fold), MapString(pattern, fold));
}

bool MatchWildcard(std::string_view name, std::string_view pattern) {
  // Greedy walk that remembers only the last star: once a later star is
  // reached, any other choice for an earlier one could only reach it further
  // right, which the later star covers anyway.
  constexpr size_t none = std::string_view::npos;
  size_t i = 0, j = 0;
  size_t star = none, mark = 0;
  while (i < name.size()) {
    const size_t li = CharLen(name, i);
    if (j < pattern.size()) {
      const size_t lj = CharLen(pattern, j);
      if (li == lj && name.compare(i, li, pattern, j, lj) == 0) {
        i += li;
        j += lj;
        continue;
      }
      if (pattern[j] == '?') {
        i += li;
        ++j;
        continue;
      }
      if (pattern[j] == '*') {
        star = j;
        mark = i;
        ++j;
        continue;
      }
    }
    if (star == none) return false;
    // Let the last star take one more character and try the rest again.
    mark += CharLen(name, mark);
    i = mark;
    j = star + 1;
  }
  while (j < pattern.size() && pattern[j] == '*') ++j;
  return j == pattern.size();
}
