// The template menu's columns: captions measured with tab stops and "&" marks,
// the padding of the element table, and menus that draw the padded captions as
// columns.
#include <QApplication>
#include <QMenu>

#include <map>
#include <vector>

#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "forms/LibTabuloFonts.h"
#include "forms/LibTabuloMenu.h"
#include "foundation/DefConst.h"

namespace {

QFont TestFont() {
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  return font;
}

QString Q(const std::string& sjis) { return QString::fromStdString(U8(sjis)); }

TRPConstItem Row(const char* display, const char* description, const char* category) {
  TRPConstItem row;
  row.Texts = {SJ(display), SJ(description), SJ("使い方")};
  row.Category = SJ(category);
  return row;
}

}  // namespace

class LibTabuloMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void CaptionMeasure() {
    const QFontMetrics m(TestFont());
    const int stop = forms::CaptionTabStop(m);
    QCOMPARE(stop, 8 * m.averageCharWidth());
    QCOMPARE(forms::CaptionWidth(m, "&&"), m.horizontalAdvance("&"));
    QCOMPARE(forms::CaptionWidth(m, "&Open"), m.horizontalAdvance("Open"));
    QCOMPARE(forms::CaptionWidth(m, "a\t"), stop);
    QCOMPARE(forms::CaptionWidth(m, "a\t\t"), 2 * stop);
    QCOMPARE(forms::CaptionWidth(m, "\t"), stop);
    QCOMPARE(forms::CaptionWidth(m, ""), 0);
    // A text that ends right on a stop still moves on to the next one.
    const QString full(stop / m.horizontalAdvance("0") + 1, u'0');
    QVERIFY(forms::CaptionWidth(m, full + u'\t') % stop == 0);
    QVERIFY(forms::CaptionWidth(m, full + u'\t') > m.horizontalAdvance(full));
  }

  void Columns() {
    const QFontMetrics m(TestFont());
    const int stop = forms::CaptionTabStop(m);
    const QList<forms::TCaptionColumn> columns = forms::CaptionColumns(m, QStringLiteral("&&\t\t論理積\tusage"));
    QCOMPARE(columns.size(), 3);
    QCOMPARE(columns[0].Text, QStringLiteral("&&"));
    QCOMPARE(columns[0].X, 0);
    QCOMPARE(columns[1].Text, QStringLiteral("論理積"));
    QCOMPARE(columns[1].X, 2 * stop);
    QCOMPARE(columns[2].X, forms::CaptionWidth(m, QStringLiteral("&&\t\t論理積\t")));
  }

  // Within a category every display name and every description ends on the
  // same tab stop, one stop past the widest; an all-empty column gets one TAB.
  void PaddingAlignsEachCategory() {
    std::vector<TRPConstItem> rows = {
        Row("sqrt", "平方根", "関数"),
        Row("&&", "論理積(AND)", "記号"),
        Row("arcsinh", "逆双曲線正弦", "関数"),
        Row("<", "", "記号"),
        Row("x", "", "空"),
        Row("yy", "", "空"),
    };
    forms::PadItemTexts(rows, TestFont());
    const QFontMetrics m(TestFont());
    auto widthOf = [&](size_t r, int c) { return forms::CaptionWidth(m, Q(rows[r].Texts[c])); };
    for (int c = 0; c < 2; ++c) {
      for (auto [a, b] : {std::pair{0, 2}, {1, 3}, {4, 5}}) QCOMPARE(widthOf(a, c), widthOf(b, c));
      for (const TRPConstItem& row : rows) QVERIFY(!row.Texts[c].empty() && row.Texts[c].back() == '\t');
    }
    QCOMPARE(widthOf(2, 0), forms::CaptionWidth(m, "arcsinh\t"));
    // "&&" is measured as one "&".
    QCOMPARE(widthOf(1, 0), forms::CaptionWidth(m, "<\t"));
    QCOMPARE(rows[4].Texts[1], std::string("\t"));
    QCOMPARE(rows[5].Texts[1], std::string("\t"));
    QCOMPARE(rows[0].Texts[2], SJ("使い方"));  // usage stays as it is
  }

  void ElementTableIsPaddedWithTheMenuFont() {
    forms::AlignConstItemTexts();
    QFont font;
    QVERIFY(forms::GetMenuFont(font));
    const QFontMetrics m(font);
    std::map<std::string, int> widths;
    for (const TRPConstItem& row : RPConstItems()) {
      QVERIFY(row.Texts[0].back() == '\t' && row.Texts[1].back() == '\t');
      const int w = forms::CaptionWidth(m, Q(row.Texts[0]));
      auto [it, fresh] = widths.emplace(row.Category, w);
      QCOMPARE(w, it->second);
    }
    const std::string before = RPConstItems()[0].Texts[0];
    forms::AlignConstItemTexts();
    QCOMPARE(RPConstItems()[0].Texts[0], before);
  }

  // A menu with the column style is as wide as its widest caption plus margins:
  // the width QMenu keeps for a shortcut column is not added on top.
  void ColumnMenuWidth() {
    QMenu menu;
    forms::UseColumnMenuStyle(&menu);
    const QString caption = QStringLiteral("sqrt\t\t平方根\t\tsqrt(数値)");
    menu.addAction(caption);
    menu.addAction(QStringLiteral("√\t\t平方根\t\t√(数値)"));
    QCOMPARE(menu.actions()[0]->text(), caption);
    const int captionWidth = forms::CaptionWidth(menu.fontMetrics(), caption);
    const int rest = menu.fontMetrics().horizontalAdvance(caption.mid(caption.indexOf(u'\t') + 1));
    QVERIFY2(menu.sizeHint().width() >= captionWidth, qPrintable(QString::number(menu.sizeHint().width())));
    QVERIFY2(menu.sizeHint().width() < captionWidth + rest, qPrintable(QString::number(menu.sizeHint().width())));
    // Drawing runs through the style without trouble.
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(!menu.grab().isNull());
    menu.close();
  }
};

TABULO_QTEST_MAIN(LibTabuloMenuTest)
#include "LibTabuloMenuTest.moc"
