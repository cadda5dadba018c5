// The variable list's unique names sorted without case, the prefix filter, and the popup's place and width.
#include "editor/core/UnitAutoCompRules.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/LibStr.h"

namespace editor {
namespace {

// The key under which names are the same and are ordered: letter case folded
// (full-width letters too), nothing else.
std::string CaseKey(std::string_view name) { return MapString(name, LCMAP_LOWERCASE); }

}  // namespace

std::vector<std::string> UniqueVarNames(const std::vector<std::string>& identifiers) {
  // Each key with the place of its first form: sorted by key and place, the
  // first of each key is the form met first.
  std::vector<std::pair<std::string, size_t>> keyed;
  keyed.reserve(identifiers.size());
  for (size_t i = 0; i < identifiers.size(); ++i) keyed.emplace_back(CaseKey(identifiers[i]), i);
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> names;
  for (size_t i = 0; i < keyed.size(); ++i)
    if (i == 0 || keyed[i].first != keyed[i - 1].first) names.push_back(identifiers[keyed[i].second]);
  return names;
}

bool MatchPrefix(std::string_view prefix, std::string_view name) {
  const uint32_t fold = LCMAP_HALFWIDTH | LCMAP_LOWERCASE;
  std::string p = MapString(prefix, fold);
  std::string n = MapString(name, fold);
  return p == SjisLeft(n, SjisLength(p));
}

std::vector<TVarRow> MakeVarRows(const std::vector<std::string>& identifiers, std::string_view prefix,
                                 const std::function<std::optional<std::string>(const std::string&)>& valueOf) {
  std::vector<TVarRow> rows;
  for (std::string& name : UniqueVarNames(identifiers)) {
    if (!prefix.empty() && !MatchPrefix(prefix, name)) continue;
    std::optional<std::string> value = valueOf(name);
    rows.push_back({std::move(name), value.value_or(std::string())});
  }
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

}  // namespace editor
