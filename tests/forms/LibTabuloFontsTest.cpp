// Fonts: the fixed-pitch test by advances, the list of fixed-pitch families,
// the substitutions of the system's font names, the menu font.
#include <QApplication>
#include <QFontInfo>

#include "tests/support/QtTestMain.h"
#include "forms/AppSetup.h"
#include "forms/LibTabuloFonts.h"

// Each slot checks a font helper against the IPA families on the test machine, with IPAGothic as
// the fixed-pitch family and IPAPGothic as its proportional counterpart.
class LibTabuloFontsTest : public QObject {
  Q_OBJECT

 private slots:
  // SetUpApplication runs once before any slot, so every check sees the application configured as
  // the program configures it.
  void initTestCase() { forms::SetUpApplication(*qApp); }

  void FixedPitchByAdvances_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("fixed");
    // The two rows differ only in the "P", so a correct result cannot come from the family name's
    // prefix; the header names the advances as the test.
    QTest::newRow("IPAGothic") << "IPAGothic" << true;
    QTest::newRow("IPAPGothic") << "IPAPGothic" << false;
  }
  void FixedPitchByAdvances() {
    QFETCH(QString, family);
    QFETCH(bool, fixed);
    QCOMPARE(forms::IsFixedPitchFont(QFont(family)), fixed);
  }

  void FamiliesFiltered() {
    // Only the plain fixed-pitch name should survive; the proportional family, the "@"-prefixed
    // name and the name with a non-Latin character are all dropped.
    const QStringList got =
        forms::FixedPitchFamilies({"IPAPGothic", "@IPAGothic", "IPAGothic", QStringLiteral("IPAGothic한")});
    QCOMPARE(got, QStringList{"IPAGothic"});
  }

  void InstalledFixedPitchFonts() {
    // The list starts non-empty so the check proves that GetFixedPitchFonts replaces the contents
    // rather than appending to them.
    QStringList list{"left over"};
    forms::GetFixedPitchFonts(list);
    QVERIFY(list.contains("IPAGothic"));
    QVERIFY(!list.contains("IPAPGothic"));
    QVERIFY(!list.contains("left over"));
    for (const QString& family : list) QVERIFY2(!family.startsWith(u'@'), qPrintable(family));
  }

  void SystemFontNamesAreSubstituted_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    // QFontInfo reports the family actually matched, so each full-width system name must resolve
    // through a substitution to an installed IPA family.
    QTest::newRow("ＭＳ ゴシック") << QStringLiteral("ＭＳ ゴシック") << "IPAGothic";
    QTest::newRow("ＭＳ Ｐゴシック") << QStringLiteral("ＭＳ Ｐゴシック") << "IPAPGothic";
  }
  void SystemFontNamesAreSubstituted() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(QFontInfo(QFont(name)).family(), family);
  }

  void MenuFontKeepsStylesAlreadySet() {
    // Italic and a 30-point size are set first; GetMenuFont must take the menu's family while
    // keeping the italic flag and leaving a positive size.
    QFont font(QStringLiteral("IPAGothic"), 30);
    font.setItalic(true);
    QVERIFY(forms::GetMenuFont(font));
    const QFont menu = QApplication::font("QMenu");
    QCOMPARE(font.family(), menu.family());
    QVERIFY(font.pointSize() > 0);
    QVERIFY(font.italic());
  }
};

TABULO_QTEST_MAIN(LibTabuloFontsTest)
#include "LibTabuloFontsTest.moc"
