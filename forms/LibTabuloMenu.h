#pragma once
// The template menu's three columns (display name, description, usage).
//
// The element table keeps its display names and descriptions padded with TAB
// characters: within one category every one of them reaches the same tab stop
// of the menu font (stops every eight average character widths, "&" taken as
// the prefix of an underlined letter). A Qt menu, though, takes the first TAB of
// an item as the start of its shortcut column, so tabs alone cannot align the
// columns. TColumnMenuStyle is a proxy style for such a menu: it draws an item
// whose text holds TABs as columns placed at the tab stops that the padding
// measured (CaptionColumns), and sizes the item to match. The item keeps its
// caption as its text, so tests and screen readers see the caption itself.
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QProxyStyle>
#include <QString>

#include <span>

#include "foundation/DefType.h"

class QMenu;

namespace forms {

// The distance between two tab stops of the font.
int CaptionTabStop(const QFontMetrics& metrics);
// The width of a caption drawn in one line: "&&" is one "&", another "&" marks
// the next letter and takes no room, a TAB moves to the next tab stop.
int CaptionWidth(const QFontMetrics& metrics, const QString& caption);

struct TCaptionColumn {
  QString Text;  // with its "&" marks
  int X = 0;     // from the start of the caption
};
// The texts between runs of TABs and where each starts.
QList<TCaptionColumn> CaptionColumns(const QFontMetrics& metrics, const QString& caption);

// Pads Texts[0] and Texts[1] of `rows` with TABs, category by category, so that
// each reaches one tab stop past the widest text of its column and category
// (an empty text gets one TAB when the widest is empty too).
void PadItemTexts(std::span<TRPConstItem> rows, const QFont& font);

// Pads the process-wide element table with the menu font, once per process
// (later calls change nothing); nothing is padded when the menu font cannot be
// read.
void AlignConstItemTexts();

class TColumnMenuStyle : public QProxyStyle {
 public:
  TColumnMenuStyle();
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                         const QWidget* widget) const override;
};

// Gives `menu` a TColumnMenuStyle of its own (owned by the menu). Submenus
// need their own call.
void UseColumnMenuStyle(QMenu* menu);

}  // namespace forms
