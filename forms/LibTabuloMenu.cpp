// The element table's captions padded to tab stops, and TColumnMenuStyle, which draws and sizes such items as columns.
#include "forms/LibTabuloMenu.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/LibTabuloFonts.h"
#include "foundation/DefConst.h"
#include "platform/Cp932.h"

namespace forms {

namespace {

// The caption as drawn: "&&" becomes "&", a single "&" disappears.
QString StripMnemonics(const QString& text) {
  // Traced: "&&&a" gives "&a", because the pair becomes "&" and the next "&" is dropped. A
  // trailing single "&" vanishes.
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// Always moves strictly past x: with stop 64, x 10 gives 64 and x 64 gives 128. A stop of 0 leaves
// x where it is.
int NextStop(int x, int stop) { return stop > 0 ? (x / stop + 1) * stop : x; }

QString ToQString(const std::string& sjis) {
  std::string utf8;
  // The table holds code page 932 bytes. When they do not convert, each byte becomes one Latin-1
  // character, so the text can still be measured.
  if (!plat::Cp932ToUtf8(sjis, utf8)) return QString::fromLatin1(sjis.data(), qsizetype(sjis.size()));
  return QString::fromStdString(utf8);
}

}  // namespace

int CaptionTabStop(const QFontMetrics& metrics) { return 8 * metrics.averageCharWidth(); }

// Each TAB in a run moves x to the next stop. With stop 64, "A\t\tB" puts "A" at 0 and "B" at 128
// when "A" is narrower than 64. A leading TAB starts the first column at 64, and an empty caption
// yields no columns.
QList<TCaptionColumn> CaptionColumns(const QFontMetrics& metrics, const QString& caption) {
  QList<TCaptionColumn> columns;
  const int stop = CaptionTabStop(metrics);
  int x = 0;
  qsizetype i = 0;
  while (i < caption.size()) {
    if (caption[i] == u'\t') {
      x = NextStop(x, stop);
      ++i;
      continue;
    }
    qsizetype end = caption.indexOf(u'\t', i);
    if (end < 0) end = caption.size();
    const QString text = caption.mid(i, end - i);
    columns.append({text, x});
    // Measured without "&" marks, so the positions agree with CaptionWidth.
    x += metrics.horizontalAdvance(StripMnemonics(text));
    i = end;
  }
  return columns;
}

int CaptionWidth(const QFontMetrics& metrics, const QString& caption) {
  const int stop = CaptionTabStop(metrics);
  // split keeps empty parts, so adjacent TABs each advance one stop and a trailing TAB ends the
  // width on a stop, as in CaptionColumns.
  const QStringList parts = caption.split(u'\t');
  int x = 0;
  for (qsizetype k = 0; k < parts.size(); ++k) {
    x += metrics.horizontalAdvance(StripMnemonics(parts[k]));
    if (k + 1 < parts.size()) x = NextStop(x, stop);
  }
  return x;
}

void PadItemTexts(std::span<TRPConstItem> rows, const QFont& font) {
  const QFontMetrics metrics(font);
  std::vector<std::string> categories;
  // Categories are kept in order of first appearance, so rows need not be grouped.
  for (const TRPConstItem& row : rows) {
    if (std::find(categories.begin(), categories.end(), row.Category) == categories.end())
      categories.push_back(row.Category);
  }
  for (const std::string& category : categories) {
    for (int column = 0; column < 2; ++column) {
      QString widest;
      int maxWidth = 0;
      for (const TRPConstItem& row : rows) {
        if (row.Category != category) continue;
        const QString text = ToQString(row.Texts[column]);
        const int width = CaptionWidth(metrics, text);
        if (width > maxWidth) {
          maxWidth = width;
          widest = text;
        }
      }
      // The target is the first stop past the widest text. With stop 64 and a widest width of 100
      // it is 128, and a text 30 wide gets two TABs (30 to 64 to 128). When every text is empty,
      // the target is one stop.
      const int target = CaptionWidth(metrics, widest + u'\t');
      for (TRPConstItem& row : rows) {
        if (row.Category != category) continue;
        while (CaptionWidth(metrics, ToQString(row.Texts[column])) < target) row.Texts[column] += '\t';
      }
    }
  }
}

void AlignConstItemTexts() {
  // Once per process: padding again would add another stop to every text.
  static bool padded = false;
  if (padded) return;
  QFont font;
  if (!GetMenuFont(font)) return;
  PadItemTexts(RPConstItems(), font);
  // Set only after padding, so a call made before the application existed can still pad on a later
  // call.
  padded = true;
}

namespace {

const QStyleOptionMenuItem* ColumnItem(const QStyleOption* option) {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (!item) return nullptr;
  // Separators, submenu entries and other item types keep the base style's drawing and size.
  if (item->menuItemType != QStyleOptionMenuItem::Normal && item->menuItemType != QStyleOptionMenuItem::DefaultItem)
    return nullptr;
  return item->text.contains(u'\t') ? item : nullptr;
}

// Where the first column starts, from the item's left edge.
int ColumnsLeft(const QStyleOptionMenuItem& item) {
  const int margin = item.fontMetrics.averageCharWidth();
  // One average character width on each side of the icon column; a negative maxIconWidth counts as
  // 0.
  return margin + std::max(item.maxIconWidth, 0) + margin;
}

}  // namespace

// Wraps a new instance of the application's style, made by its name. The proxy owns that base
// style, so the application's own style object is not shared.
TColumnMenuStyle::TColumnMenuStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void TColumnMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  const QStyleOptionMenuItem* item = element == CE_MenuItem ? ColumnItem(option) : nullptr;
  if (!item) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // The base style paints background, selection, check and icon with no text, so neither the
  // caption nor a shortcut column appears. The columns are then drawn over it.
  QStyleOptionMenuItem plain(*item);
  plain.text.clear();
  QProxyStyle::drawControl(element, &plain, painter, widget);

  const bool enabled = item->state.testFlag(State_Enabled);
  // A highlighted but disabled item keeps the normal text colour.
  const bool selected = item->state.testFlag(State_Selected) && enabled;
  const QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::WindowText;
  int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  flags |= styleHint(SH_UnderlineShortcut, item, widget) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
  painter->save();
  painter->setFont(item->font);
  const QFontMetrics metrics(item->font);
  const int left = item->rect.x() + ColumnsLeft(*item);
  for (const TCaptionColumn& column : CaptionColumns(metrics, item->text)) {
    const QRect rect(left + column.X, item->rect.y(), item->rect.right() - left - column.X, item->rect.height());
    drawItemText(painter, rect, flags, item->palette, enabled, column.Text, role);
  }
  painter->restore();
}

QSize TColumnMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                         const QWidget* widget) const {
  const QStyleOptionMenuItem* item = type == CT_MenuItem ? ColumnItem(option) : nullptr;
  if (!item) return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
  QStyleOptionMenuItem plain(*item);
  plain.text.clear();
  // Only the height comes from the base style, measured without text or reserved shortcut room.
  // The width is the part left of the columns, the caption, and two more margins.
  plain.reservedShortcutWidth = 0;
  const QSize base = QProxyStyle::sizeFromContents(type, &plain, contentsSize, widget);
  const QFontMetrics metrics(item->font);
  const int margin = metrics.averageCharWidth();
  int width = ColumnsLeft(*item) + CaptionWidth(metrics, item->text) + 2 * margin;
  // QMenu adds the width of the widest text after a first TAB to the whole menu
  // (room for its shortcut column); take it off here, so the menu ends up as wide
  // as its widest item.
  if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
    const QFontMetrics menuMetrics = menu->fontMetrics();
    int shortcutWidth = 0;
    for (const QAction* action : menu->actions()) {
      const QString text = action->text();
      const qsizetype tab = text.indexOf(u'\t');
      if (action->isVisible() && !action->isSeparator() && tab >= 0)
        shortcutWidth = std::max(shortcutWidth, menuMetrics.horizontalAdvance(text.mid(tab + 1)));
    }
    // Kept at least 1, so a wide shortcut column never yields a zero or negative width.
    width = std::max(1, width - shortcutWidth);
  }
  return QSize(width, base.height());
}

void UseColumnMenuStyle(QMenu* menu) {
  // setStyle does not take ownership; parenting the style to the menu deletes it with the menu.
  // Each call makes a new style.
  auto* style = new TColumnMenuStyle;
  style->setParent(menu);
  menu->setStyle(style);
}

}  // namespace forms
