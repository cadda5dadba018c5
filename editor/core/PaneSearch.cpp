// FindText: text and pattern folded into units by the search options, compared unit by unit, whole words when asked.
#include "editor/core/PaneSearch.h"

#include <string>
#include <vector>

#include "editor/core/PaneText.h"
#include "platform/LocaleMap.h"

namespace editor {
namespace {

// One character of the text after folding: its key and its byte range.
struct Unit {
  std::string key;
  int start = 0;
  int end = 0;
  bool skippable = false;
};

bool IsBlank(std::string_view s, int i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || c == '\t') return true;
  return PaneCharLen(s, i) == 2 && c == 0x81 && static_cast<unsigned char>(s[i + 1]) == 0x40;
}

bool IsBreak(std::string_view s, int i) { return s[i] == '\r' || s[i] == '\n'; }

bool IsWordChar(std::string_view s, int i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (PaneCharLen(s, i) == 2) return false;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string FoldChar(std::string_view ch, uint32_t flags) {
  if (flags == 0) return std::string(ch);
  if (ch.size() == 1) {
    unsigned char c = static_cast<unsigned char>(ch[0]);
    if (c < 0x80) {
      if ((flags & plat::kMapLowerCase) && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
      return std::string(1, static_cast<char>(c));
    }
  }
  std::string out;
  if (!plat::MapCp932(ch, flags, out)) return std::string(ch);
  return out;
}

// Splits a text into folded units. Voiced half-width katakana (ｶﾞ) fold with
// their mark as one unit only when the full-width form is asked for, so the
// key of each unit is compared as a whole.
std::vector<Unit> Units(std::string_view s, uint32_t flags, uint16_t options, bool dropSkippable) {
  std::vector<Unit> out;
  for (int i = 0; i < static_cast<int>(s.size());) {
    int len = PaneCharLen(s, i);
    bool skip =
        ((options & SearchIgnoreLineBreaks) && IsBreak(s, i)) || ((options & SearchIgnoreSpaces) && IsBlank(s, i));
    if (!(skip && dropSkippable)) out.push_back({FoldChar(s.substr(i, len), flags), i, i + len, skip});
    i += len;
  }
  return out;
}

// Matches the pattern units from text unit `t`; the keys are compared as one
// byte stream so that a full-width voiced kana folded to two half-width
// characters still meets them in the text. Returns the end unit or -1.
int MatchAt(const std::vector<Unit>& text, int t, const std::string& patKeys) {
  if (text[t].skippable) return -1;
  size_t p = 0;
  int u = t;
  while (p < patKeys.size()) {
    if (u >= static_cast<int>(text.size())) return -1;
    const Unit& unit = text[u];
    if (unit.skippable && u > t) {
      ++u;
      continue;
    }
    if (patKeys.compare(p, unit.key.size(), unit.key) != 0) return -1;
    p += unit.key.size();
    ++u;
  }
  return u;
}

}  // namespace

bool FindText(std::string_view text, std::string_view pattern, uint16_t options, int from, SearchHit& hit) {
  uint32_t flags = 0;
  if (!(options & SearchMatchCase)) flags |= plat::kMapLowerCase;
  if (options & SearchNoZenHan) flags |= plat::kMapHalfWidth;
  std::string patKeys;
  for (const Unit& u : Units(pattern, flags, options, true)) patKeys += u.key;
  if (patKeys.empty()) return false;
  std::vector<Unit> units = Units(text, flags, options, false);
  const bool forward = options & SearchForward;
  const bool wholeWord = options & SearchWholeWord;
  auto accept = [&](int t, int endUnit) {
    int start = units[t].start;
    int end = units[endUnit - 1].end;
    if (wholeWord) {
      if (start > 0 && IsWordChar(text, start) && IsWordChar(text, PanePrevCharStart(text, start))) return false;
      if (end < static_cast<int>(text.size()) && IsWordChar(text, units[endUnit - 1].start) && IsWordChar(text, end))
        return false;
    }
    if (forward ? start < from : end > from) return false;
    hit = {start, end - start};
    return true;
  };
  const int n = static_cast<int>(units.size());
  if (forward) {
    for (int t = 0; t < n; ++t) {
      if (units[t].start < from) continue;
      int e = MatchAt(units, t, patKeys);
      if (e > t && accept(t, e)) return true;
    }
  } else {
    for (int t = n - 1; t >= 0; --t) {
      if (units[t].start >= from) continue;
      int e = MatchAt(units, t, patKeys);
      if (e > t && accept(t, e)) return true;
    }
  }
  return false;
}

}  // namespace editor
