#pragma once
// A list of texts kept as one line of comma-separated values, the form in
// which the find and replace dialogs store their histories in the options.
// Texts are code page 932 bytes; a two-byte character is always one step,
// so its second byte is never taken for a quote, a comma or a blank.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

class TCSVList {
 public:
  std::vector<std::string> Items;

  // The items as one line: separated by commas; an item holding a byte of
  // 0x20 or below, a double quote or a comma is quoted with its quotes
  // doubled. A list of one empty item gives two double quotes.
  void GetCSVText(std::string& text) const;
  std::string GetCSVText() const;
  // The items become the values of `text`. Blanks and control characters
  // separate values as commas do; two commas in a row give an empty item, a
  // comma at the end none. A NUL byte ends the text.
  void SetCSVText(std::string_view text);
};

// The most texts a history keeps.
constexpr int HistoryMax = 10;

// Puts `text` at the top of a history: its first equal entry (compared byte
// for byte) goes away, and so do the oldest ones beyond HistoryMax (a stored
// history written by hand may hold more).
void AddToHistory(std::vector<std::string>& items, const std::string& text);

}  // namespace editor
