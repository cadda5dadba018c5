// Painting of the pane: ruler, left bar, rows in their cells, selection,
// marks, the pre-edit text and the caret.
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

#include "editor/pane/TEditor.h"
#include "editor/core/PaneText.h"
#include "forms/QtCp932.h"

namespace editor {

// Expects at least one byte. ASCII and the single bytes 0xA1..0xDF are mapped directly (0xA1 to
// U+FF61, 0xDF to U+FF9F). Other characters are converted once and cached under the first byte
// shifted left 8 plus the second, or under the lone byte.
QString TEditor::CellText(std::string_view bytes) const {
  unsigned char c = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1) {
    if (c < 0x80) return QString(QChar(c));
    if (c >= 0xA1 && c <= 0xDF) return QString(QChar(0xFF61 + (c - 0xA1)));
  }
  int key = bytes.size() == 2 ? (c << 8 | static_cast<unsigned char>(bytes[1])) : c;
  auto it = glyphCache_.constFind(key);
  if (it != glyphCache_.constEnd()) return *it;
  QString text = forms::FromCp932(bytes);
  glyphCache_.insert(key, text);
  return text;
}

// The key keeps ruler and left-bar labels of the same number apart: 12 gets key 25 in the ruler
// and 24 in the left bar.
const QStaticText& TEditor::Label(int number, bool ruler) const {
  int key = number * 2 + (ruler ? 1 : 0);
  auto it = labels_.constFind(key);
  if (it != labels_.constEnd()) return *it;
  QStaticText text(QString::number(number));
  text.setTextFormat(Qt::PlainText);
  QFont f = font();
  if (ruler) f.setPixelSize(RulerFontPixels());
  // Preparing with the chosen font lays the text out once, so later drawStaticText calls need not
  // do it again.
  text.prepare(QTransform(), f);
  return *labels_.insert(key, text);
}

// Three quarters of the font's pixel size, at least 6. A point-sized font gets its pixel size from
// QFontInfo; 16 px gives 12.
int TEditor::RulerFontPixels() const {
  int px = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
  return std::max(6, px * 3 / 4);
}

// Draws the parts of one paint event, reading the pane's private state through references that
// live only for that paint.
class TEditorPainter {
 public:
  TEditorPainter(TEditor& pane, QPainter& p) : e_(pane), p_(p) {}

  // Ticks start at the first visible column. Multiples of the gauge get tall ticks and numbers
  // (after 0), half gauges get middle ticks when the gauge is even, and all others get short ones.
  // With gauge 10, column 10 gets h/2 and a label, 5 gets h/3, and 3 gets h/5.
  void PaintRuler() {
    int h = e_.RulerHeight();
    if (h == 0) return;
    int w = e_.viewport()->width();
    p_.fillRect(0, 0, w, h, e_.ruler_.BkColor);
    p_.setPen(e_.ruler_.Color);
    p_.drawLine(0, h - 1, w, h - 1);
    int first = e_.horizontalScrollBar()->value();
    // A gauge of 0 or less becomes 1, so the modulo below never divides by zero.
    int gauge = std::max(1, e_.ruler_.GaugeRange);
    QFont small = e_.font();
    small.setPixelSize(e_.RulerFontPixels());
    p_.setFont(small);
    int labelY = h - 2 - h / 4 - QFontMetrics(small).ascent();
    for (int cell = first;; ++cell) {
      int x = e_.TextLeft() + (cell - first) * e_.cellW_;
      if (x > w) break;
      // Cells under the left bar are skipped, but the loop goes on.
      if (x < e_.LeftbarWidth()) continue;
      int tick = cell % gauge == 0 ? h / 2 : (gauge % 2 == 0 && cell % (gauge / 2) == 0 ? h / 3 : h / 5);
      p_.drawLine(x, h - 1 - tick, x, h - 1);
      if (cell % gauge == 0 && cell > 0) p_.drawStaticText(x + 2, labelY, e_.Label(cell, true));
    }
    p_.setFont(e_.font());
  }

  // Numbers only rows firstI..lastI. In line mode only a line's first row is numbered, so wrapped
  // rows stay blank. Labels are right-aligned half a cell plus 2 px inside the bar's edge.
  void PaintLeftbar(int firstI, int lastI) {
    int w = e_.LeftbarWidth();
    if (w == 0) return;
    p_.fillRect(0, e_.RulerHeight(), w, e_.viewport()->height(), e_.leftbar_.BkColor);
    p_.setPen(e_.leftbar_.Color);
    const PaneLayout& layout = e_.core_.Layout();
    for (int i = firstI; i <= lastI && e_.topRow_ + i < e_.RowCount(); ++i) {
      int row = e_.topRow_ + i;
      int number;
      if (e_.leftbar_.ShowNumberMode == nmLine) {
        int line = layout.LineOfRow(row);
        if (layout.FirstRowOfLine(line) != row) continue;
        number = line + 1;
      } else {
        number = row + 1;
      }
      int y = e_.TextTop() + i * e_.rowH_;
      const QStaticText& label = e_.Label(number, false);
      int right = w - e_.cellW_ / 2 - 2;
      p_.drawStaticText(right - static_cast<int>(label.size().width()), y, label);
    }
  }

  // Draws bytes r.start..r.end of the line as one row. The selection is cut to this row as
  // selA..selB; with none, both equal r.end, so no byte counts as selected.
  void PaintRow(int row, int y, const std::vector<PaneColorKind>& kinds) {
    const PaneCore& core = e_.core_;
    const PaneDocument& doc = core.Doc();
    const PaneLayout& layout = core.Layout();
    PaneRow r = layout.Row(doc, row);
    const std::string_view line = doc.Line(r.line);
    const int first = e_.horizontalScrollBar()->value();
    const int left = e_.TextLeft();
    const int width = e_.viewport()->width();
    const int cw = e_.cellW_;
    auto xOf = [&](int cell) { return left + (cell - first) * cw; };

    TextPos selFrom = core.SelFrom(), selTo = core.SelTo();
    bool hasSel = selFrom != selTo;
    int selA = r.end, selB = r.end;
    if (hasSel) {
      TextPos a = std::max(selFrom, TextPos{r.line, r.start});
      TextPos b = std::min(selTo, TextPos{r.line, r.end});
      if (a < b) {
        selA = a.col;
        selB = b.col;
      }
    }
    bool lastLine = r.line + 1 >= doc.BufferLines();
    // The line break counts as selected when this row ends a line that is not the last and the
    // selection runs on to a later line; the rest of the row is then filled.
    bool breakSelected =
        hasSel && layout.RowEndsLine(row) && !lastLine && selFrom <= TextPos{r.line, r.end} && selTo.line > r.line;

    const TEditorViewColors& colors = e_.view_.Colors;
    int cell = 0;
    int i = r.start;
    while (i < r.end) {
      int len = PaneCharLen(line, i);
      // A tab's width depends on the cell where it starts, so the running cell is passed in.
      int w = PaneCharCells(line, i, cell, layout.TabSize());
      int x = xOf(cell);
      // Stops at the right edge. Cells left of the text area are stepped over but still counted.
      if (x >= width) break;
      bool selected = i >= selA && i < selB;
      if (x + w * cw > left) {
        if (selected) p_.fillRect(x, y, w * cw, e_.rowH_, colors.Select.BkColor);
        if (line[i] != '\t') {
          QColor fore = e_.fontColor_;
          int style = 0;
          const TEditorColor* c = nullptr;
          if (!kinds.empty()) {
            // kinds has one entry per byte of the line, indexed by the byte offset i.
            switch (kinds[i]) {
              case PaneColorKind::Number:
                c = &colors.Int;
                break;
              case PaneColorKind::Reserved:
                c = &colors.Reserve;
                break;
              case PaneColorKind::Quoted:
                c = &colors.Str;
                break;
              default:
                break;
            }
          }
          if (c != nullptr) {
            if (c->Color.isValid()) fore = c->Color;
            style = c->Style;
            // A kind's background is left out on selected cells so the selection colour shows.
            if (c->BkColor.isValid() && !selected) p_.fillRect(x, y, w * cw, e_.rowH_, c->BkColor);
          }
          if (selected && colors.Select.Color.isValid()) fore = colors.Select.Color;
          std::string_view bytes = std::string_view(line).substr(i, len);
          // The key holds the character code and the bold and italic bits. Underline is drawn as a
          // line here, so it stays out of the key.
          int key = (PaneCharCode(line, i) << 2) | (style & (fsBold | fsItalic));
          // Add calls the text lambda only within this call, while bytes is still in scope.
          e_.glyphs_.Add(key, style, fore, x, y + e_.ascent_, [&] { return e_.CellText(bytes); });
          if (style & fsUnderline) {
            p_.setPen(fore);
            p_.drawLine(x, y + e_.ascent_ + 1, x + w * cw - 1, y + e_.ascent_ + 1);
          }
        }
      }
      cell += w;
      i += len;
    }

    // End marks go right after the last cell counted.
    int endX = xOf(cell);
    if (breakSelected) p_.fillRect(endX, y, std::max(0, width - endX), e_.rowH_, colors.Select.BkColor);
    if (layout.RowEndsLine(row)) {
      if (!lastLine && e_.marks_.RetMark.Visible) PaintRetMark(endX, y, breakSelected);
      if (lastLine && e_.marks_.EofMark.Visible) {
        p_.setPen(e_.marks_.EofMark.Color);
        p_.drawText(endX, y + e_.ascent_, QStringLiteral("[EOF]"));
      }
    }

    // The OnDrawLine hook gets the row's text and rectangle and is clipped to the text area. save
    // and restore keep its pen and clip from reaching later rows.
    if (e_.OnDrawLine) {
      TEditorDrawLineArgs args;
      args.Text = line.substr(r.start, r.end - r.start);
      args.X = xOf(0);
      args.Y = y;
      args.Row = row;
      args.Rect = QRect(left, y, std::max(0, width - left), e_.rowH_);
      args.Selected = selA < selB || breakSelected;
      p_.save();
      p_.setClipRect(args.Rect);
      e_.OnDrawLine(&e_, p_, args);
      p_.restore();
    }
  }

  // Draws a downward arrow in the cell after the line's end: a stem over the middle half of the
  // row, with two strokes a third of a cell long.
  void PaintRetMark(int x, int y, bool selected) {
    p_.setPen(selected && e_.view_.Colors.Select.Color.isValid() ? e_.view_.Colors.Select.Color
                                                                 : e_.marks_.RetMark.Color);
    int cw = e_.cellW_;
    int mid = x + cw / 2;
    int top = y + e_.rowH_ / 4;
    int bottom = y + e_.rowH_ * 3 / 4;
    p_.drawLine(mid, top, mid, bottom);
    p_.drawLine(mid, bottom, mid - cw / 3, bottom - cw / 3);
    p_.drawLine(mid, bottom, mid + cw / 3, bottom - cw / 3);
  }

  void PaintCaretAndPreedit() {
    const PaneCore& core = e_.core_;
    int row = core.CaretRow();
    // The caret row must lie among the visible rows, including the partly shown row below them.
    if (row < e_.topRow_ || row >= e_.topRow_ + e_.VisibleRows() + 1) return;
    int x = e_.TextLeft() + (core.CaretCell() - e_.horizontalScrollBar()->value()) * e_.cellW_;
    int y = e_.TextTop() + (row - e_.topRow_) * e_.rowH_;
    if (!e_.preedit_.isEmpty()) {
      // The text being composed stands at the caret, underlined, over what follows.
      int cells = 0;
      // Same cell rule as the grid: ASCII and U+FF61..U+FF9F take 1 cell, all else 2. Two letters
      // and one other character take 4 cells.
      for (QChar ch : e_.preedit_)
        cells += ch.unicode() < 0x80 || (ch.unicode() >= 0xFF61 && ch.unicode() <= 0xFF9F) ? 1 : 2;
      p_.fillRect(x, y, cells * e_.cellW_, e_.rowH_, e_.color_);
      QFont f = e_.font();
      f.setUnderline(true);
      p_.setFont(f);
      p_.setPen(e_.fontColor_);
      int cell = 0;
      for (QChar ch : e_.preedit_) {
        p_.drawText(x + cell * e_.cellW_, y + e_.ascent_, QString(ch));
        cell += ch.unicode() < 0x80 || (ch.unicode() >= 0xFF61 && ch.unicode() <= 0xFF9F) ? 1 : 2;
      }
      p_.setFont(e_.font());
      x += cells * e_.cellW_;
    }
    // The caret follows the pre-edit and shows only with focus in an editable pane: a 3 px bar at
    // the cell's bottom in overwrite mode, a 2 px bar otherwise.
    if (!e_.hasFocus() || e_.readOnly_) return;
    if (e_.overWrite_) {
      p_.fillRect(x, y + e_.rowH_ - 3, e_.cellW_, 3, e_.fontColor_);
    } else {
      p_.fillRect(x, y, 2, e_.rowH_, e_.fontColor_);
    }
  }

 private:
  TEditor& e_;
  QPainter& p_;
};

// Rows are queued in glyphs_ and drawn by Flush before the caret, so the caret lies on top. The
// clip keeps rows and caret off the ruler and left bar, which are drawn after restore.
void TEditor::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(event->rect(), color_);
  p.setFont(font());
  TEditorPainter painter(*this, p);
  int rows = VisibleRows() + 1;
  // Only the rows the update touches.
  int firstI = std::max(0, (event->rect().top() - TextTop()) / rowH_);
  // With rowH_ 20 and TextTop() 30, an update from y 75 to 120 repaints rows 2 to 4.
  int lastI = std::min(rows - 1, (event->rect().bottom() - TextTop()) / rowH_);
  p.save();
  p.setClipRect(QRect(LeftbarWidth(), RulerHeight(), viewport()->width(), viewport()->height()));
  int lastLine = -1;
  std::vector<PaneColorKind> kinds;
  glyphs_.Begin(&p);
  for (int i = firstI; i <= lastI && topRow_ + i < RowCount(); ++i) {
    int row = topRow_ + i;
    int line = core_.Layout().LineOfRow(row);
    // Wrapped rows of one line share its classification, so each line is classified once for its
    // run of rows.
    if (line != lastLine) {
      kinds = highlighter_.Active() ? highlighter_.Classify(core_.Doc().Line(line)) : std::vector<PaneColorKind>{};
      lastLine = line;
    }
    painter.PaintRow(row, TextTop() + i * rowH_, kinds);
  }
  glyphs_.Flush();
  painter.PaintCaretAndPreedit();
  p.restore();
  painter.PaintLeftbar(firstI, lastI);
  // The ruler is repainted only when the update reaches into it.
  if (event->rect().top() < RulerHeight()) painter.PaintRuler();
}

}  // namespace editor
