// The variable list's column widths: summing character advances gives what
// measuring every text gives, in every fixed-pitch font the settings offer.
#include <QFontMetrics>

#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "editor/main/UnitAutoCompWidths.h"
#include "forms/LibTabuloFonts.h"

using namespace editor;

class TestVarListWidths : public QObject {
  Q_OBJECT

  // Names and values of every kind of character a note can hold, each widest
  // in some font: ASCII (narrow and wide letters), kana, kanji, half-width
  // kana with their sound marks, full-width letters and digits.
  static TVarRows Table() {
    const char* rows[][2] = {
        {"i", "1"},
        {"WWWWWW", "-1.25E+100"},
        {"高さ", "12345678901234"},
        {"ｶﾞｽﾎﾞﾝﾍﾞ", "0.000001"},
        {"あいうえお", ""},
        {"ＡＢＣ１２", "3.14159265358979"},
        {"長い名前の変数abc", "1,234,567.5"},
        {"x_1", "ｶﾅ"},
        {"ﾊﾟﾗﾒｰﾀ_高", "値あり"},
        {"mmmmmmmmmmmmmmmmmmmmmmm", "9"},
    };
    TVarRows table;
    for (const auto& row : rows) table.Add(SJ(row[0]), SJ(row[1]));
    return table;
  }

 private slots:
  void initTestCase() { QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")); }

  void SummedWidthsAreTheMeasuredOnes() {
    QStringList families;
    forms::GetFixedPitchFonts(families);
    QVERIFY(families.contains(QStringLiteral("IPAGothic")));
    families << QStringLiteral("ＭＳ ゴシック");
    const TVarRows table = Table();
    for (const QString& family : families) {
      for (int points : {8, 9, 10, 13, 20, 50}) {
        QFont font(family);
        font.setPointSize(points);
        // Each row alone, so that every kind of text is once the widest, then
        // the table growing row by row.
        for (size_t row = 0; row < table.Size(); ++row) {
          TVarRows one;
          one.Add(table.Name(row), table.Value(row));
          QCOMPARE(VarColumnWidths(font, one), MeasureVarColumns(font, one));
        }
        TVarRows growing;
        for (size_t row = 0; row < table.Size(); ++row) {
          growing.Add(table.Name(row), table.Value(row));
          const TVarColumnWidths fast = VarColumnWidths(font, growing);
          const TVarColumnWidths measured = MeasureVarColumns(font, growing);
          if (!(fast == measured))
            QFAIL(qPrintable(QStringLiteral("%1 %2 pt, %3 rows: %4/%5 against %6/%7")
                                 .arg(family)
                                 .arg(points)
                                 .arg(row + 1)
                                 .arg(fast.Name)
                                 .arg(fast.Value)
                                 .arg(measured.Name)
                                 .arg(measured.Value)));
        }
      }
    }
  }

  void MeasuredWidthsStartFromTheCaptions() {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const TVarColumnWidths captions{metrics.horizontalAdvance(QStringLiteral("変数名")),
                                    metrics.horizontalAdvance(QStringLiteral("値"))};
    QCOMPARE(MeasureVarColumns(font, TVarRows()), captions);
    QCOMPARE(VarColumnWidths(font, TVarRows()), captions);
    TVarRows narrow;
    narrow.Add("a", "1");
    QCOMPARE(VarColumnWidths(font, narrow), captions);
    TVarRows wide;
    wide.Add("abcdefgh", "123");
    QCOMPARE(VarColumnWidths(font, wide), (TVarColumnWidths{8 * 6, 3 * 6}));
  }
};

TABULO_QTEST_MAIN(TestVarListWidths)
#include "VarListWidthsTest.moc"
