#pragma once
// Text search over a pane's text with the search option bits of the find and
// replace commands.
#include <cstdint>
#include <string_view>

#include "editor/core/PaneDocument.h"

namespace editor {

constexpr uint16_t SearchForward = 0x0001;
constexpr uint16_t SearchMatchCase = 0x0002;
constexpr uint16_t SearchWholeWord = 0x0004;
constexpr uint16_t SearchNoZenHan = 0x0008;
constexpr uint16_t SearchReplace = 0x0010;
constexpr uint16_t SearchReplaceAll = 0x0020;
constexpr uint16_t SearchConfirm = 0x0040;
constexpr uint16_t SearchIgnoreLineBreaks = 0x0080;
constexpr uint16_t SearchIgnoreSpaces = 0x0100;

struct SearchHit {
  int start = 0;
  int length = 0;
};

// A text given line by line (code page 932): each line but the last is
// followed by CR LF.
class TSearchLines {
 public:
  virtual ~TSearchLines() = default;
  virtual int Count() const = 0;
  virtual std::string_view Line(int i) const = 0;
  // The offset at which line `i` begins.
  virtual int Start(int i) const = 0;
};

// Searches the lines for `pattern`, from a place on a character's boundary.
// Forward: the first hit starting at or after `from`; backward: the last hit
// ending at or before `from`. No wrap-around. Unless SearchMatchCase, letters
// compare regardless of case; with SearchNoZenHan full-width and half-width
// forms compare equal; SearchIgnoreLineBreaks / SearchIgnoreSpaces skip CR, LF /
// tabs, blanks and full-width blanks of the text between matched characters
// (such characters in the pattern are dropped, since the text's are skipped).
// A hit always starts and ends on a matched character, so it is never empty;
// it is given as offsets of the text. The text is folded a line at a time
// from `from` on (or back), so a search costs what lies between `from` and
// its hit, not the whole text: a replace-all stays in proportion to the text.
bool FindInLines(const TSearchLines& lines, std::string_view pattern, uint16_t options, TextPos from, SearchHit& hit);

}  // namespace editor
