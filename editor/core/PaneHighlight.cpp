// PaneHighlighter::Classify: numbers, reserved words (without case) and quoted comments marked character by character.
#include "editor/core/PaneHighlight.h"

#include <algorithm>

#include "editor/core/PaneText.h"

namespace editor {
namespace {

bool IsAlpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Only ASCII capitals are lowered, so a run taken by Classify (ASCII letters, digits and
// underscores only) folds the same way as a reserved word.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

}  // namespace

// `words_` keeps the list as given for ReservedWords(); `folded_` gets a lowered copy of each
// non-empty word, sorted so that Classify can binary_search it, with duplicates left in.
void PaneHighlighter::SetReservedWords(const std::vector<std::string>& words) {
  words_ = words;
  folded_.clear();
  for (const auto& w : words)
    if (!w.empty()) folded_.push_back(Lower(w));
  std::sort(folded_.begin(), folded_.end());
}

std::vector<PaneColorKind> PaneHighlighter::Classify(std::string_view line) const {
  const int n = static_cast<int>(line.size());
  std::vector<PaneColorKind> kinds(n, PaneColorKind::Plain);
  int i = 0;
  // Every branch advances `i` by at least one byte, so the loop ends on any input.
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    int len = PaneCharLen(line, i);
    // A double-byte character stays Plain and both bytes are skipped, so its trail byte is never
    // read as a letter, digit or quotation mark.
    if (len == 2) {
      i += 2;
      continue;
    }
    if (quotation_ != 0 && line[i] == quotation_) {
      // Up to and with the closing mark, or to the end of the line.
      int j = i + 1;
      while (j < n && line[j] != quotation_) j += PaneCharLen(line, j);
      int end = j < n ? j + 1 : n;
      std::fill(kinds.begin() + i, kinds.begin() + end, PaneColorKind::Quoted);
      i = end;
      continue;
    }
    // The whole identifier run is looked up, so "ifx" is not coloured for "if"; a run that is not
    // reserved stays Plain with its digits, so "x1" gets no Number.
    if (IsAlpha(c)) {
      int j = i;
      while (j < n && (IsAlpha(static_cast<unsigned char>(line[j])) || IsDigit(static_cast<unsigned char>(line[j]))))
        ++j;
      if (std::binary_search(folded_.begin(), folded_.end(), Lower(line.substr(i, j - i)))) {
        std::fill(kinds.begin() + i, kinds.begin() + j, PaneColorKind::Reserved);
      }
      i = j;
      continue;
    }
    // Digits and dots make one run, so "1.2.3" is a single Number; with `numbers_` off a digit
    // falls through to the Plain step below.
    if (numbers_ && IsDigit(c)) {
      int j = i;
      while (j < n && (IsDigit(static_cast<unsigned char>(line[j])) || line[j] == '.')) ++j;
      std::fill(kinds.begin() + i, kinds.begin() + j, PaneColorKind::Number);
      i = j;
      continue;
    }
    ++i;
  }
  return kinds;
}

}  // namespace editor
