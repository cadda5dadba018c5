// The fixed-pitch test by the advances of "i", "W", "M" and "0", the list of such families, and the menu font.
#include "forms/LibTabuloFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QScreen>

#include <string>

#include "platform/Cp932.h"

namespace forms {

// Works on a copy, so the caller's font keeps its size. The advances are compared as exact qreal
// values with that of "i", and an "i" of width 0 gives false even when all four match.
bool IsFixedPitchFont(const QFont& font) {
  QFont probe(font);
  // A size large enough that rounding cannot make unequal advances look equal.
  probe.setPixelSize(48);
  const QFontMetricsF metrics(probe);
  const qreal width = metrics.horizontalAdvance(QLatin1Char('i'));
  for (char c : {'W', 'M', '0'}) {
    if (metrics.horizontalAdvance(QLatin1Char(c)) != width) return false;
  }
  return width > 0;
}

QStringList FixedPitchFamilies(const QStringList& families) {
  QStringList result;
  for (const QString& family : families) {
    if (family.startsWith(u'@')) continue;
    std::string sjis;
    if (!plat::Utf8ToCp932(family.toStdString(), sjis)) continue;
    QFont font(family);
    // Without merging, characters the family lacks are not drawn from a fallback font, so the test
    // measures the family itself.
    font.setStyleStrategy(QFont::NoFontMerging);
    if (IsFixedPitchFont(font)) result << family;
  }
  return result;
}

void GetFixedPitchFonts(QStringList& list) {
  list.clear();
  QStringList families;
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isPrivateFamily(family)) families << family;
  }
  list = FixedPitchFamilies(families);
}

bool GetMenuFont(QFont& font) {
  // QApplication::font with a class name needs a widget application; under a QCoreApplication or
  // QGuiApplication the result is false.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const QFont menu = QApplication::font("QMenu");
  font.setFamily(menu.family());
  int points = menu.pointSize();
  // A menu font set in pixels reports -1 points. It is turned into points at the primary screen's
  // logical DPI (96 without a screen), truncated: 16 px at 96 dpi gives 12 pt, and 15 px gives 11.
  if (points <= 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    points = static_cast<int>(menu.pixelSize() * 72 / dpi);
  }
  if (points > 0) font.setPointSize(points);
  // Only an exact Bold weight carries over. Attributes are only ever added to `font`, never
  // cleared.
  if (menu.weight() == QFont::Bold) font.setBold(true);
  if (menu.italic()) font.setItalic(true);
  if (menu.underline()) font.setUnderline(true);
  if (menu.strikeOut()) font.setStrikeOut(true);
  return true;
}

}  // namespace forms
