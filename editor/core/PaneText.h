#pragma once
// Character steps over code page 932 bytes as the pane sees them: a lead byte
// with its trail is one character two cells wide, anything else one cell; a
// tab reaches the next tab stop.
#include <string_view>

namespace editor {

inline bool PaneIsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Bytes of the character at `i` (a lead byte at the very end counts alone).
inline int PaneCharLen(std::string_view s, int i) {
  return PaneIsLead(static_cast<unsigned char>(s[i])) && i + 1 < static_cast<int>(s.size()) ? 2 : 1;
}

// Cells the character at `i` takes when it starts at cell `cell`.
inline int PaneCharCells(std::string_view s, int i, int cell, int tabSize) {
  if (s[i] == '\t') return tabSize - cell % tabSize;
  return PaneCharLen(s, i);
}

// Start of the character that ends right before byte `i` (> 0).
int PanePrevCharStart(std::string_view s, int i);

// The start of the character holding byte `i` (a trail byte belongs to its lead).
int PaneCharStartAt(std::string_view s, int i);

// The character at `i` as one code: the byte, or lead << 8 | trail.
inline int PaneCharCode(std::string_view s, int i) {
  if (PaneCharLen(s, i) == 2) return static_cast<unsigned char>(s[i]) << 8 | static_cast<unsigned char>(s[i + 1]);
  return static_cast<unsigned char>(s[i]);
}

}  // namespace editor
