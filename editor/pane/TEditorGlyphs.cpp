// TEditorGlyphs: each character shaped once per font style into a cache, then drawn in per-font, per-colour batches.
#include "editor/pane/TEditorGlyphs.h"

#include <QPainter>
#include <QTextLayout>

#include "editor/pane/TEditorFontStyle.h"

namespace editor {

// Cached shapes and the raw font table both depend on the base font, so both are cleared together.
void TEditorGlyphs::Reset(const QFont& base) {
  base_ = base;
  cache_.clear();
  fonts_.clear();
}

// A linear search gives one id per distinct raw font. Ids are indexes into fonts_ and stay valid
// until Reset.
int TEditorGlyphs::FontId(const QRawFont& font) {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == font) return static_cast<int>(i);
  fonts_.push_back(font);
  return static_cast<int>(fonts_.size()) - 1;
}

// On a cache miss, lays the text out in the base font with the style's bold and italic bits. A
// single glyph is kept as font id, index and offset so it can join a batch; anything else keeps
// its whole runs. text() is called only on a miss.
const TEditorGlyphs::Entry& TEditorGlyphs::Shape(int key, int style, const std::function<QString()>& text) {
  auto it = cache_.constFind(key);
  if (it != cache_.constEnd()) return *it;
  QFont f = base_;
  f.setBold(style & fsBold);
  f.setItalic(style & fsItalic);
  QTextLayout layout(text(), f);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  // An invalid line gives ascent 0, so positions stay as laid out.
  qreal ascent = line.isValid() ? line.ascent() : 0;
  Entry e;
  QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() == 1 && runs[0].glyphIndexes().size() == 1) {
    e.simple = true;
    e.fontId = FontId(runs[0].rawFont());
    e.index = runs[0].glyphIndexes()[0];
    e.offset = runs[0].positions()[0] - QPointF(0, ascent);
  } else {
    for (QGlyphRun& run : runs) {
      QList<QPointF> pos = run.positions();
      for (QPointF& p : pos) p -= QPointF(0, ascent);
      run.setPositions(pos);
    }
    e.runs = runs;
  }
  // The reference points into the QHash and a later insert can move it, so Add uses the entry
  // before any other Shape call.
  return *cache_.insert(key, e);
}

// Empties each batch but keeps the list, so font and colour pairs that come back are reused across
// paints.
void TEditorGlyphs::Begin(QPainter* painter) {
  painter_ = painter;
  for (Batch& b : batches_) {
    b.indexes.clear();
    b.positions.clear();
  }
  lastBatch_ = -1;
}

// Tries the last batch first, since neighbouring cells mostly share font and colour. Otherwise it
// searches the list, and as a last step appends a new batch.
TEditorGlyphs::Batch& TEditorGlyphs::BatchFor(int fontId, QRgb color) {
  if (lastBatch_ >= 0 && batches_[lastBatch_].fontId == fontId && batches_[lastBatch_].color == color)
    return batches_[lastBatch_];
  for (size_t i = 0; i < batches_.size(); ++i) {
    if (batches_[i].fontId == fontId && batches_[i].color == color) {
      lastBatch_ = static_cast<int>(i);
      return batches_[i];
    }
  }
  batches_.push_back({fontId, color, {}, {}});
  lastBatch_ = static_cast<int>(batches_.size()) - 1;
  return batches_.back();
}

void TEditorGlyphs::Add(int key, int style, const QColor& color, qreal x, qreal y,
                        const std::function<QString()>& text) {
  const Entry& e = Shape(key, style, text);
  // Multi-glyph characters are drawn at once in their colour, not queued, so they land before the
  // batches that Flush draws.
  if (!e.simple) {
    painter_->setPen(color);
    for (const QGlyphRun& run : e.runs) painter_->drawGlyphRun(QPointF(x, y), run);
    return;
  }
  Batch& b = BatchFor(e.fontId, color.rgba());
  b.indexes.push_back(e.index);
  b.positions.push_back(QPointF(x, y) + e.offset);
}

// Each non-empty batch becomes one glyph run. Its positions are already absolute, hence the origin
// (0, 0).
void TEditorGlyphs::Flush() {
  for (Batch& b : batches_) {
    if (b.indexes.isEmpty()) continue;
    QGlyphRun run;
    run.setRawFont(fonts_[b.fontId]);
    run.setGlyphIndexes(b.indexes);
    run.setPositions(b.positions);
    painter_->setPen(QColor::fromRgba(b.color));
    painter_->drawGlyphRun(QPointF(0, 0), run);
    b.indexes.clear();
    b.positions.clear();
  }
  // Colours of an earlier text are not kept for ever.
  if (batches_.size() > 32) batches_.clear();
  // The hint can point past a list that was just cleared, so it is reset.
  lastBatch_ = -1;
}

}  // namespace editor
