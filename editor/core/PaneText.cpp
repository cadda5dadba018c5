// The start of the character that holds a byte, and of the one before it, never taking a trail byte for a lead.
#include "editor/core/PaneText.h"

namespace editor {

int PaneCharStartAt(std::string_view s, int i) {
  int pos = 0;
  while (pos < static_cast<int>(s.size())) {
    int len = PaneCharLen(s, pos);
    if (pos + len > i) return pos;
    pos += len;
  }
  return static_cast<int>(s.size());
}

int PanePrevCharStart(std::string_view s, int i) {
  // A trail byte may look like a lead byte, so walk from a known boundary:
  // the last byte before `i - 1` that can only be a single byte or a lead
  // after an even run of lead-range bytes.
  int k = i - 1;
  while (k > 0 && PaneIsLead(static_cast<unsigned char>(s[k - 1]))) --k;
  // Bytes k .. i-2 are lead-range bytes that pair up from k on.
  int run = (i - 1) - k;
  return (run % 2 == 1) ? i - 2 : i - 1;
}

}  // namespace editor
