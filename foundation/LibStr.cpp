// The Shift_JIS string routines: positions, copies, deletes and set searches by whole characters.
#include "foundation/LibStr.h"

#include "platform/LocaleMap.h"

namespace {

// Byte length of the character that starts at byte index i (0-based): two for a
// lead byte, one otherwise, and never past the end of the text.
inline size_t CharLen(std::string_view s, size_t i) {
  if (SjisIsLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) return 2;
  return 1;
}

// True when the character c (one or two bytes) is one of the characters of set.
// Both are walked as characters, so a byte never matches a trail byte.
bool SetHasChar(std::string_view set, std::string_view c) {
  for (size_t i = 0; i < set.size();) {
    size_t len = CharLen(set, i);
    if (set.substr(i, len) == c) return true;
    i += len;
  }
  return false;
}

}  // namespace

int SjisBytePos(std::string_view s, int n) {
  if (n <= 1 || s.empty()) return 1;
  size_t pos = 0;
  for (int step = 1; step < n && pos < s.size(); ++step) pos += CharLen(s, pos);
  return static_cast<int>(pos) + 1;
}

int SjisByteCount(std::string_view s, int from, int n) {
  if (n <= 0 || from < 1) return 0;
  size_t start = static_cast<size_t>(from) - 1;
  if (start >= s.size()) return 0;
  size_t pos = start;
  for (int step = 0; step < n && pos < s.size(); ++step) pos += CharLen(s, pos);
  return static_cast<int>(pos - start);
}

int SjisLength(std::string_view s) {
  int count = 0;
  for (size_t pos = 0; pos < s.size(); pos += CharLen(s, pos)) ++count;
  return count;
}

std::string SjisCopy(std::string_view s, int i, int count) {
  int pos = SjisBytePos(s, i);
  int bytes = SjisByteCount(s, pos, count);
  if (bytes == 0) return {};
  return std::string(s.substr(pos - 1, bytes));
}

std::string SjisLeft(std::string_view s, int n) { return std::string(s.substr(0, SjisByteCount(s, 1, n))); }

std::string SjisRight(std::string_view s, int n) {
  if (n <= 0) return {};
  int pos = SjisBytePos(s, SjisLength(s) - n + 1);
  return std::string(s.substr(pos - 1, SjisByteCount(s, pos, n)));
}

std::string SjisLeftBytes(std::string_view s, int n) {
  if (n <= 0) return {};
  size_t limit = static_cast<size_t>(n);
  size_t pos = 0;
  while (pos < s.size()) {
    size_t len = CharLen(s, pos);
    if (pos + len > limit) break;
    pos += len;
  }
  return std::string(s.substr(0, pos));
}

void SjisDelete(std::string& s, int i, int n) {
  int pos = SjisBytePos(s, i);
  int bytes = SjisByteCount(s, pos, n);
  if (bytes > 0) s.erase(pos - 1, bytes);
}

int SjisPosOfAny(std::string_view s, std::string_view set) {
  int index = 1;
  for (size_t pos = 0; pos < s.size(); ++index) {
    size_t len = CharLen(s, pos);
    if (SetHasChar(set, s.substr(pos, len))) return index;
    pos += len;
  }
  return 0;
}

int SjisCountLeading(std::string_view s, std::string_view set) {
  int count = 0;
  for (size_t pos = 0; pos < s.size(); ++count) {
    size_t len = CharLen(s, pos);
    if (!SetHasChar(set, s.substr(pos, len))) break;
    pos += len;
  }
  return count;
}

std::string SjisRemoveChars(std::string_view s, std::string_view set) {
  std::string result;
  result.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    size_t len = CharLen(s, pos);
    std::string_view c = s.substr(pos, len);
    if (!SetHasChar(set, c)) result.append(c);
    pos += len;
  }
  return result;
}

std::string RepeatStr(std::string_view s, int n) {
  std::string result;
  if (n <= 0 || s.empty()) return result;
  result.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) result.append(s);
  return result;
}

std::string Spaces(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string MapString(std::string_view s, uint32_t flags) {
  std::string result;
  if (s.empty() || !plat::MapCp932(s, flags, result)) return std::string(s);
  return result;
}
