#pragma once
// The widths of the variable list's columns: the widest of each column's
// caption and texts in the editor's font.
#include <QFont>

#include "editor/core/UnitAutoCompRules.h"

namespace editor {

struct TVarColumnWidths {
  int Name = 0;
  int Value = 0;

  bool operator==(const TVarColumnWidths&) const = default;
};

// Every text measured, one after the other.
TVarColumnWidths MeasureVarColumns(const QFont& font, const TVarRows& rows);

// The same widths with few texts measured: where the font itself holds all
// characters of a text, the text is as wide as the sum of its characters'
// advances, so only the widest such text of a column needs measuring; texts
// with characters from a fallback font are measured each. When the font does
// not lay out characters one by one, every text is measured.
TVarColumnWidths VarColumnWidths(const QFont& font, const TVarRows& rows);

}  // namespace editor
