// The variable list's unique names sorted without case, the prefix filter, the packed rows, the popup's place and
// width, and the widest texts.
#include "editor/core/UnitAutoCompRules.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/LibStr.h"

namespace editor {
namespace {

// Calls `take` with the code of each character of `text`; a lead byte at the
// very end stands for itself.
template <typename F>
void ForEachSjisChar(std::string_view text, F&& take) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (SjisIsLead(lead) && i + 1 < text.size())
      take(static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(text[++i])));
    else
      take(static_cast<uint16_t>(lead));
  }
}

// The key under which names are the same and are ordered: letter case folded
// (full-width letters too), nothing else.
void AddCaseKey(std::string_view name, TPackedTexts& keys) {
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // Most names are plain ASCII, where the fold is the ASCII one.
    char folded[64];
    if (name.size() <= sizeof folded) {
      for (size_t i = 0; i < name.size(); ++i)
        folded[i] = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
      keys.Add(std::string_view(folded, name.size()));
      return;
    }
  }
  keys.Add(MapString(name, LCMAP_LOWERCASE));
}

// The first eight bytes of a key as a number that orders like the bytes, so
// that most comparisons in the sort need not look at the texts.
uint64_t KeyHead(std::string_view key) {
  uint64_t head = 0;
  for (size_t i = 0; i < 8; ++i) head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0);
  return head;
}

}  // namespace

std::vector<uint32_t> UniqueVarNames(const TPackedTexts& identifiers) {
  TPackedTexts keys;
  struct Keyed {
    uint64_t Head;
    uint32_t Index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(identifiers.Size());
  keys.Reserve(identifiers.Size(), identifiers.Bytes());
  for (size_t i = 0; i < identifiers.Size(); ++i) {
    AddCaseKey(identifiers[i], keys);
    keyed.push_back({KeyHead(keys[i]), static_cast<uint32_t>(i)});
  }
  // Sorted by key and place, the first of each key is the form met first.
  std::sort(keyed.begin(), keyed.end(), [&keys](const Keyed& a, const Keyed& b) {
    if (a.Head != b.Head) return a.Head < b.Head;
    const int order = keys[a.Index].compare(keys[b.Index]);
    return order != 0 ? order < 0 : a.Index < b.Index;
  });
  std::vector<uint32_t> names;
  for (size_t i = 0; i < keyed.size(); ++i)
    if (i == 0 || keys[keyed[i].Index] != keys[keyed[i - 1].Index]) names.push_back(keyed[i].Index);
  return names;
}

bool MatchPrefix(std::string_view prefix, std::string_view name) {
  const uint32_t fold = LCMAP_HALFWIDTH | LCMAP_LOWERCASE;
  std::string p = MapString(prefix, fold);
  std::string n = MapString(name, fold);
  return p == SjisLeft(n, SjisLength(p));
}

TVarRows MakeVarRows(const TPackedTexts& identifiers, std::string_view prefix,
                     const std::function<std::optional<std::string>(std::string_view)>& valueOf) {
  TVarRows rows;
  const std::vector<uint32_t> names = UniqueVarNames(identifiers);
  // Every name and a value text of a usual length.
  rows.Reserve(names.size(), identifiers.Bytes() + 12 * names.size());
  for (uint32_t index : names) {
    const std::string_view name = identifiers[index];
    if (!prefix.empty() && !MatchPrefix(prefix, name)) continue;
    rows.Add(name, valueOf(name).value_or(std::string()));
  }
  rows.Compact();
  return rows;
}

TPoint PopupPosition(TPoint caret, int fontHeight, int width, int height, const TBounds& workArea) {
  fontHeight = std::abs(fontHeight);
  TPoint at{caret.X, caret.Y + fontHeight};
  if (workArea.Top + workArea.Height < at.Y + height) at.Y -= height + fontHeight;
  if (workArea.Left + workArea.Width < at.X + width) at.X -= width;
  return at;
}

int PopupWidth(int nameWidth, int valueWidth, int scrollBarWidth) {
  return (nameWidth + 20) + (valueWidth + 20) + scrollBarWidth + 20;
}

std::vector<uint16_t> VarRowChars(const TVarRows& rows) {
  std::vector<char> seen(kSjisCodes);
  for (size_t row = 0; row < rows.Size(); ++row)
    for (int column : {TVarRows::NameColumn, TVarRows::ValueColumn})
      ForEachSjisChar(rows.Text(row, column), [&seen](uint16_t code) { seen[code] = true; });
  std::vector<uint16_t> codes;
  for (size_t code = 0; code < kSjisCodes; ++code)
    if (seen[code]) codes.push_back(static_cast<uint16_t>(code));
  return codes;
}

TWidestText WidestVarText(const TVarRows& rows, int column, const std::vector<int32_t>& advances,
                          std::vector<uint32_t>& unsummed) {
  TWidestText widest;
  for (size_t row = 0; row < rows.Size(); ++row) {
    int64_t sum = 0;
    bool summed = true;
    ForEachSjisChar(rows.Text(row, column), [&](uint16_t code) {
      const int32_t advance = advances[code];
      if (advance < 0) summed = false;
      sum += advance;
    });
    if (!summed)
      unsummed.push_back(static_cast<uint32_t>(row));
    else if (widest.Row == TWidestText::None || sum > widest.Advance)
      widest = {row, sum};
  }
  return widest;
}

}  // namespace editor
