// TCSVList's comma-separated line written (quoting where need be) and read back, and a history's new first entry.
#include "editor/core/LibCSV.h"

#include <algorithm>

#include "foundation/LibStr.h"

namespace editor {
namespace {

// Steps over one character: two bytes for a lead byte with its trail byte.
size_t CharLen(std::string_view s, size_t i) {
  // A lead byte in the last position counts as one byte, so a cut-off pair never steps past the
  // end.
  return SjisIsLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Zero is left out because SetCSVText has already cut the text at its first NUL.
bool IsBlankOrControl(unsigned char c) { return c >= 1 && c <= 0x20; }

bool NeedsQuotes(std::string_view item) {
  for (size_t i = 0; i < item.size(); i += CharLen(item, i)) {
    unsigned char c = static_cast<unsigned char>(item[i]);
    // Only the first byte of each character is tested, so a trail byte never forces quotes. An
    // empty item passes this test and would be written bare.
    if (c <= 0x20 || c == '"' || c == ',') return true;
  }
  return false;
}

}  // namespace

void TCSVList::GetCSVText(std::string& text) const {
  text.clear();
  // Written bare, a single empty item would give an empty line, which SetCSVText reads back as no
  // items; the two quotes keep it as one item.
  if (Items.size() == 1 && Items[0].empty()) {
    text = "\"\"";
    return;
  }
  for (size_t n = 0; n < Items.size(); ++n) {
    if (n > 0) text += ',';
    const std::string& item = Items[n];
    if (!NeedsQuotes(item)) {
      text += item;
      continue;
    }
    text += '"';
    for (size_t i = 0; i < item.size();) {
      size_t len = CharLen(item, i);
      if (item[i] == '"') text += '"';
      text.append(item, i, len);
      i += len;
    }
    text += '"';
  }
}

std::string TCSVList::GetCSVText() const {
  std::string text;
  GetCSVText(text);
  return text;
}

void TCSVList::SetCSVText(std::string_view text) {
  Items.clear();
  // When there is no NUL, find returns npos and the min keeps the whole text.
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && IsBlankOrControl(static_cast<unsigned char>(text[i]))) ++i;
  };
  skipBlanks();
  while (i < text.size()) {
    std::string value;
    if (text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            value += '"';
            i += 2;
            continue;
          }
          // The closing quote ends the value. Anything that follows before a separator starts a
          // new item: "\"a\"b" reads as "a" and "b".
          ++i;
          break;
        }
        size_t len = CharLen(text, i);
        value.append(text.substr(i, len));
        i += len;
      }
    } else {
      while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // An unquoted value stops at a blank, a control byte or a comma, and these are not part of
        // it.
        if (c <= 0x20 || c == ',') break;
        size_t len = CharLen(text, i);
        value.append(text.substr(i, len));
        i += len;
      }
    }
    Items.push_back(std::move(value));
    skipBlanks();
    // At most one comma is taken per item, so ",," leaves a comma that yields an empty value next
    // round. Example: "a,,b" gives "a", "", "b", and ",a" gives "", "a".
    if (i < text.size() && text[i] == ',') {
      ++i;
      skipBlanks();
    }
  }
}

void AddToHistory(std::vector<std::string>& items, const std::string& text) {
  auto same = std::find(items.begin(), items.end(), text);
  if (same != items.end()) items.erase(same);
  // With 10 entries, adding a new text makes 11, and the oldest is then dropped.
  items.insert(items.begin(), text);
  while (static_cast<int>(items.size()) > HistoryMax) items.pop_back();
}

}  // namespace editor
