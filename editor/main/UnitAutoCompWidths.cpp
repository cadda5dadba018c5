// The variable list's column widths, measured per text or summed from character advances.
#include "editor/main/UnitAutoCompWidths.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <cmath>

#include "forms/QtCp932.h"

namespace editor {
namespace {

QString CaptionOf(int column) {
  return column == TVarRows::NameColumn ? QStringLiteral("変数名") : QStringLiteral("値");
}

std::string CodeBytes(uint16_t code) {
  std::string bytes;
  if (code > 0xFF) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  return bytes;
}

// Advances in 1/64 pixel, the unit in which text layout adds them up; -1 for
// a character the font lacks (its fallback font can depend on the
// neighbours) or whose advance is no whole number of that unit.
std::vector<int32_t> CharAdvances(const QFont& font, const QFontMetricsF& metrics, const TVarRows& rows) {
  std::vector<int32_t> advances(kSjisCodes, -1);
  QFont own(font);
  own.setStyleStrategy(QFont::NoFontMerging);
  const QFontMetricsF ownMetrics(own);
  for (uint16_t code : VarRowChars(rows)) {
    const QString text = forms::FromCp932(CodeBytes(code));
    if (text.size() != 1 || !ownMetrics.inFont(text[0])) continue;
    const qreal advance = metrics.horizontalAdvance(text) * 64;
    if (advance >= 0 && advance == std::floor(advance)) advances[code] = static_cast<int32_t>(advance);
  }
  return advances;
}

// Whether a run of the summed characters is as wide as their sum: a font
// that kerns or joins them is measured text by text.
bool LaysOutOneByOne(const QFontMetricsF& metrics, const std::vector<int32_t>& advances) {
  std::vector<uint16_t> summed;
  for (size_t code = 0; code < kSjisCodes; ++code)
    if (advances[code] >= 0) summed.push_back(static_cast<uint16_t>(code));
  // Up to 128 of them, from all over the code range, in a row.
  const size_t step = summed.size() / 128 + 1;
  std::string probe;
  int64_t sum = 0;
  for (size_t i = 0; i < summed.size(); i += step) {
    probe += CodeBytes(summed[i]);
    sum += advances[summed[i]];
  }
  return metrics.horizontalAdvance(forms::FromCp932(probe)) * 64 == sum;
}

}  // namespace

TVarColumnWidths MeasureVarColumns(const QFont& font, const TVarRows& rows) {
  const QFontMetrics metrics(font);
  int widths[2];
  for (int column : {TVarRows::NameColumn, TVarRows::ValueColumn}) {
    widths[column] = metrics.horizontalAdvance(CaptionOf(column));
    for (size_t row = 0; row < rows.Size(); ++row)
      widths[column] = std::max(widths[column], metrics.horizontalAdvance(forms::FromCp932(rows.Text(row, column))));
  }
  return {widths[0], widths[1]};
}

TVarColumnWidths VarColumnWidths(const QFont& font, const TVarRows& rows) {
  const QFontMetrics metrics(font);
  const QFontMetricsF exact(font);
  const std::vector<int32_t> advances = CharAdvances(font, exact, rows);
  if (!LaysOutOneByOne(exact, advances)) return MeasureVarColumns(font, rows);
  int widths[2];
  std::vector<uint32_t> unsummed;
  for (int column : {TVarRows::NameColumn, TVarRows::ValueColumn}) {
    widths[column] = metrics.horizontalAdvance(CaptionOf(column));
    unsummed.clear();
    const TWidestText widest = WidestVarText(rows, column, advances, unsummed);
    if (widest.Row != TWidestText::None) {
      const QString text = forms::FromCp932(rows.Text(widest.Row, column));
      // The sum holds for this text too, or the font's layout is not understood.
      if (exact.horizontalAdvance(text) * 64 != widest.Advance) return MeasureVarColumns(font, rows);
      widths[column] = std::max(widths[column], metrics.horizontalAdvance(text));
    }
    for (uint32_t row : unsummed)
      widths[column] = std::max(widths[column], metrics.horizontalAdvance(forms::FromCp932(rows.Text(row, column))));
  }
  return {widths[0], widths[1]};
}

}  // namespace editor
