// FindInLines: text and pattern folded into units by the search options, compared unit by unit, whole words when
// asked; the text folded a line at a time from where the search starts.
#include "editor/core/PaneSearch.h"

#include <deque>
#include <string>
#include <vector>

#include "editor/core/PaneText.h"
#include "platform/LocaleMap.h"

namespace editor {
namespace {

// One character of the text after folding: its key, its byte range, and
// whether it is a letter, digit or underscore (for whole words).
struct Unit {
  std::string key;
  int start = 0;
  int end = 0;
  bool skippable = false;
  bool word = false;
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

bool Skippable(std::string_view s, int i, uint16_t options) {
  return ((options & SearchIgnoreLineBreaks) && IsBreak(s, i)) || ((options & SearchIgnoreSpaces) && IsBlank(s, i));
}

// Folds the characters of `s` from byte `from` on into units whose offsets
// begin at `base`. Voiced half-width katakana (ｶﾞ) fold with their mark as
// one unit only when the full-width form is asked for, so the key of each
// unit is compared as a whole.
template <class Out>
void Fold(std::string_view s, int from, int base, uint32_t flags, uint16_t options, Out&& out) {
  for (int i = from; i < static_cast<int>(s.size());) {
    const int len = PaneCharLen(s, i);
    out(Unit{FoldChar(s.substr(i, len), flags), base + i, base + i + len, Skippable(s, i, options), IsWordChar(s, i)});
    i += len;
  }
}

// The text's units, folded a line at a time as the search reaches them:
// forward from a place, or back from it.
class TUnits {
 public:
  TUnits(const TSearchLines& lines, uint32_t flags, uint16_t options)
      : lines_(lines), flags_(flags), options_(options) {}

  // The units from `from` on; More() adds the next line's.
  void StartAt(TextPos from) {
    next_ = from.line;
    AddLine(from.col);
  }
  // The units of `from`'s line before it; Earlier() adds the line before.
  void EndAt(TextPos from) {
    first_ = from.line;
    std::deque<Unit> line;
    Fold(lines_.Line(from.line).substr(0, static_cast<size_t>(from.col)), 0, lines_.Start(from.line), flags_, options_,
         [&line](Unit u) { line.push_back(std::move(u)); });
    units.insert(units.begin(), line.begin(), line.end());
  }
  bool More() {
    if (next_ >= lines_.Count()) return false;
    AddLine(0);
    return true;
  }
  // Adds the units of the line before the first one; the number added.
  int Earlier() {
    if (first_ == 0) return 0;
    --first_;
    std::vector<Unit> line;
    auto add = [&line](Unit u) { line.push_back(std::move(u)); };
    const std::string_view text = lines_.Line(first_);
    const int base = lines_.Start(first_);
    Fold(text, 0, base, flags_, options_, add);
    AddBreak(base + static_cast<int>(text.size()), add);
    units.insert(units.begin(), line.begin(), line.end());
    return static_cast<int>(line.size());
  }
  // Unit `u` exists, folding further lines as needed (forward).
  bool Has(int u) {
    while (u >= static_cast<int>(units.size()))
      if (!More()) return false;
    return true;
  }

  std::deque<Unit> units;

 private:
  template <class Add>
  void AddBreak(int at, Add&& add) {
    static constexpr char kBreak[] = "\r\n";
    for (int k = 0; k < 2; ++k) {
      const std::string_view b(kBreak + k, 1);
      add(Unit{FoldChar(b, flags_), at + k, at + k + 1, Skippable(b, 0, options_), false});
    }
  }
  void AddLine(int col) {
    const std::string_view text = lines_.Line(next_);
    const int base = lines_.Start(next_);
    auto add = [this](Unit u) { units.push_back(std::move(u)); };
    Fold(text, col, base, flags_, options_, add);
    if (next_ + 1 < lines_.Count()) AddBreak(base + static_cast<int>(text.size()), add);
    ++next_;
  }

  const TSearchLines& lines_;
  uint32_t flags_;
  uint16_t options_;
  int next_ = 0;
  int first_ = 0;
};

// Matches the pattern units from text unit `t`; the keys are compared as one
// byte stream so that a full-width voiced kana folded to two half-width
// characters still meets them in the text. Returns the end unit or -1.
// `has(u)` tells whether unit `u` exists.
template <class Has>
int MatchAt(const std::deque<Unit>& text, int t, const std::string& patKeys, Has&& has) {
  if (text[t].skippable) return -1;
  size_t p = 0;
  int u = t;
  while (p < patKeys.size()) {
    if (!has(u)) return -1;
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

// Whether the character before offset `start` (none at the text's start, a
// line break at a line's start) and the one after `end` are word characters.
bool WordBefore(const TSearchLines& lines, TextPos at) {
  if (at.col == 0) return false;
  const std::string_view line = lines.Line(at.line);
  return IsWordChar(line, PanePrevCharStart(line, at.col));
}
bool WordAfter(const TSearchLines& lines, TextPos at) {
  const std::string_view line = lines.Line(at.line);
  return at.col < static_cast<int>(line.size()) && IsWordChar(line, at.col);
}

// The place of an offset of the lines' text (a line break's second byte
// counts as its line's end, which only the break's own units can be).
TextPos PlaceOf(const TSearchLines& lines, int offset) {
  int lo = 0, hi = lines.Count() - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (lines.Start(mid) <= offset) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return {lo, offset - lines.Start(lo)};
}

}  // namespace

bool FindInLines(const TSearchLines& lines, std::string_view pattern, uint16_t options, TextPos from, SearchHit& hit) {
  uint32_t flags = 0;
  if (!(options & SearchMatchCase)) flags |= plat::kMapLowerCase;
  if (options & SearchNoZenHan) flags |= plat::kMapHalfWidth;
  std::string patKeys;
  Fold(pattern, 0, 0, flags, options, [&patKeys](const Unit& u) {
    if (!u.skippable) patKeys += u.key;
  });
  if (patKeys.empty()) return false;
  const bool wholeWord = options & SearchWholeWord;
  TUnits units(lines, flags, options);
  // A match from unit t to unit endUnit (exclusive), checked for whole words.
  auto accept = [&](int t, int endUnit) {
    const Unit& first = units.units[t];
    const Unit& last = units.units[endUnit - 1];
    if (wholeWord) {
      if (first.word && WordBefore(lines, PlaceOf(lines, first.start))) return false;
      if (last.word && WordAfter(lines, PlaceOf(lines, last.end))) return false;
    }
    hit = {first.start, last.end - first.start};
    return true;
  };
  if (options & SearchForward) {
    units.StartAt(from);
    auto has = [&units](int u) { return units.Has(u); };
    for (int t = 0; units.Has(t); ++t) {
      const int e = MatchAt(units.units, t, patKeys, has);
      if (e > t && accept(t, e)) return true;
    }
    return false;
  }
  // Backward: the last match that ends at or before `from`, a line back at a
  // time; a match may reach into the lines already folded, never past `from`.
  units.EndAt(from);
  auto has = [&units](int u) { return u < static_cast<int>(units.units.size()); };
  for (int fresh = static_cast<int>(units.units.size());;) {
    for (int t = fresh - 1; t >= 0; --t) {
      const int e = MatchAt(units.units, t, patKeys, has);
      if (e > t && accept(t, e)) return true;
    }
    fresh = units.Earlier();
    if (fresh == 0) return false;
  }
}

}  // namespace editor
