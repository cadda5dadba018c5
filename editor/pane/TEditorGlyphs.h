#pragma once
// Glyphs of the pane's characters, shaped once per character and style and
// then drawn in batches at their cells. Shaping every character on every
// paint (what drawText does) costs far more than the pane's paint budget.
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QVector>
#include <functional>
#include <vector>

class QPainter;

namespace editor {

class TEditorGlyphs {
 public:
  // Forgets everything shaped with another font.
  void Reset(const QFont& base);

  // Starts collecting for one paint.
  void Begin(QPainter* painter);
  // Queues the character `key` (code and style) with its baseline at (x, y);
  // `text` gives its QString form the first time it is met.
  void Add(int key, int style, const QColor& color, qreal x, qreal y, const std::function<QString()>& text);
  // Draws what is queued: one glyph run per font and colour, since each run
  // drawn has a cost of its own well above that of its glyphs.
  void Flush();

 private:
  struct Entry {
    bool simple = false;  // one glyph of one font
    int fontId = -1;
    quint32 index = 0;
    QPointF offset;
    QList<QGlyphRun> runs;  // otherwise: the runs, positions relative to the baseline
  };
  const Entry& Shape(int key, int style, const std::function<QString()>& text);
  int FontId(const QRawFont& font);

  QFont base_;
  QHash<int, Entry> cache_;
  std::vector<QRawFont> fonts_;
  struct Batch {
    int fontId = -1;
    QRgb color = 0;
    QVector<quint32> indexes;
    QVector<QPointF> positions;
  };
  Batch& BatchFor(int fontId, QRgb color);

  QPainter* painter_ = nullptr;
  std::vector<Batch> batches_;
  int lastBatch_ = -1;
};

}  // namespace editor
