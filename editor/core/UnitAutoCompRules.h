#pragma once
// The variable list's decisions that need no widget: which names it lists in
// which order, the prefix filter, where the popup opens and which of its texts
// can be the widest.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/UnitMainRules.h"

namespace editor {

// Texts one after the other in one buffer: many short texts without a block
// of memory each.
class TPackedTexts {
 public:
  size_t Size() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  std::string_view operator[](size_t i) const {
    const size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(start, ends_[i] - start);
  }
  size_t Bytes() const { return bytes_.size(); }
  void Add(std::string_view text) {
    bytes_.append(text);
    ends_.push_back(static_cast<uint32_t>(bytes_.size()));
  }
  // Room for that many texts of that many bytes in all, so that long lists
  // do not grow by doubling.
  void Reserve(size_t texts, size_t bytes) {
    ends_.reserve(texts);
    bytes_.reserve(bytes);
  }
  // Gives back what the buffers reserved beyond the texts.
  void Compact() {
    bytes_.shrink_to_fit();
    ends_.shrink_to_fit();
  }

 private:
  std::string bytes_;
  std::vector<uint32_t> ends_;
};

// The rows of the list: each row's name (as typed where the variable was met
// first) and value text (as the reference text shows it; empty without a
// value), as code page 932 bytes.
class TVarRows {
 public:
  static constexpr int NameColumn = 0;
  static constexpr int ValueColumn = 1;

  size_t Size() const { return texts_.Size() / 2; }
  bool Empty() const { return texts_.Empty(); }
  std::string_view Name(size_t row) const { return texts_[2 * row]; }
  std::string_view Value(size_t row) const { return texts_[2 * row + 1]; }
  std::string_view Text(size_t row, int column) const { return texts_[2 * row + column]; }

  void Add(std::string_view name, std::string_view value) {
    texts_.Add(name);
    texts_.Add(value);
  }
  void Compact() { texts_.Compact(); }
  void Reserve(size_t rows, size_t bytes) { texts_.Reserve(2 * rows, bytes); }

 private:
  TPackedTexts texts_;
};

// The identifiers of the last calculation, in the order of its statements
// and tokens, reduced to one per name regardless of letter case (the first
// form met stays) and sorted regardless of letter case: the indexes of the
// names kept.
std::vector<uint32_t> UniqueVarNames(const TPackedTexts& identifiers);

// True when `name` begins with `prefix`, both folded to half-width lower case
// and compared character by character.
bool MatchPrefix(std::string_view prefix, std::string_view name);

// The rows of the list: the unique names that match `prefix` (every name when
// it is empty), each with the value `valueOf` gives, or the empty text.
TVarRows MakeVarRows(const TPackedTexts& identifiers, std::string_view prefix,
                     const std::function<std::optional<std::string>(std::string_view)>& valueOf);

struct TPoint {
  int X = 0;
  int Y = 0;

  bool operator==(const TPoint&) const = default;
};

// Where the popup opens: one text line (`fontHeight`) below the caret, or
// above the caret's line when it would pass the bottom of the screen's work
// area; left of the caret when it would pass the right edge. `size` is the
// popup's size before it is filled.
TPoint PopupPosition(TPoint caret, int fontHeight, int width, int height, const TBounds& workArea);

// The popup's width from its columns: each column as wide as its widest text
// (the header's included) plus 20, plus the scroll bar and 20.
int PopupWidth(int nameWidth, int valueWidth, int scrollBarWidth);

// Code page 932 character codes: a single byte as it is, a double-byte
// character as lead byte * 256 + trail byte.
constexpr size_t kSjisCodes = 0x10000;

// Each character code that occurs in the rows' names and values, once, in
// ascending order.
std::vector<uint16_t> VarRowChars(const TVarRows& rows);

// Where texts are laid out character by character, a text's width is the sum
// of its characters' advances, so the widest text of a column is the one with
// the greatest sum. `advances` holds an advance per character code (in any
// fixed unit), negative where a character's width may depend on its
// neighbours; texts with such a character are only listed in `unsummed`.
struct TWidestText {
  static constexpr size_t None = size_t(-1);
  size_t Row = None;  // None when every text went to `unsummed` (or there is none)
  int64_t Advance = 0;
};
TWidestText WidestVarText(const TVarRows& rows, int column, const std::vector<int32_t>& advances,
                          std::vector<uint32_t>& unsummed);

}  // namespace editor
