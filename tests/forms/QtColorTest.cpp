// Colour values and QColor: plain colours by their byte order, "none" and
// "default" as the caller's fallback, system colours from the palette.
#include <QPalette>

#include "tests/support/QtTestMain.h"
#include "forms/QtColor.h"

// Each slot pair is a Qt data-driven test: the _data slot adds one row per case, and the slot of
// the same name runs once per row, reading the row through QFETCH.
class QtColorTest : public QObject {
  Q_OBJECT

 private slots:
  // Plain colours keep red in the low byte, as 0x00BBGGRR: 0x00F0CAA6 gives red A6, green CA, blue
  // F0. A high byte of 0xFF with an index in the low byte names a system colour. Indexes with no
  // colour, and other values outside the plain range such as 0x01000000, give the fallback.
  void ValueToQColor_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QColor>("expected");
    // The fallback differs from every palette grey below, so a row cannot pass by reading the
    // wrong source.
    const QColor fallback(1, 2, 3);
    QTest::newRow("clBlack") << qint64(0x00000000) << QColor(0, 0, 0);
    QTest::newRow("clRed is 0000FF") << qint64(0x000000FF) << QColor(255, 0, 0);
    QTest::newRow("clBlue is FF0000") << qint64(0x00FF0000) << QColor(0, 0, 255);
    QTest::newRow("clMoneyGreen") << qint64(0x00C0DCC0) << QColor(0xC0, 0xDC, 0xC0);
    QTest::newRow("clSkyBlue") << qint64(0x00F0CAA6) << QColor(0xA6, 0xCA, 0xF0);
    QTest::newRow("clNone") << qint64(0x1FFFFFFF) << fallback;
    QTest::newRow("clDefault") << qint64(0x20000000) << fallback;
    QTest::newRow("above the plain colours") << qint64(0x01000000) << fallback;
    // Index 5 reads Base, 8 Text, 0x0D Highlight, 0x0F Button, 0x11 disabled Text, 0x18
    // ToolTipBase and 0x1E Window.
    QTest::newRow("clWindow") << qint64(0xFF000005) << QColor(10, 10, 10);
    QTest::newRow("clWindowText") << qint64(0xFF000008) << QColor(20, 20, 20);
    QTest::newRow("clHighlight") << qint64(0xFF00000D) << QColor(30, 30, 30);
    QTest::newRow("clBtnFace") << qint64(0xFF00000F) << QColor(40, 40, 40);
    QTest::newRow("clGrayText is disabled text") << qint64(0xFF000011) << QColor(50, 50, 50);
    QTest::newRow("clInfoBk") << qint64(0xFF000018) << QColor(60, 60, 60);
    QTest::newRow("index 25 is no colour") << qint64(0xFF000019) << fallback;
    QTest::newRow("clMenuBar") << qint64(0xFF00001E) << QColor(70, 70, 70);
    QTest::newRow("index 31 is no colour") << qint64(0xFF00001F) << fallback;
  }
  void ValueToQColor() {
    QFETCH(qint64, value);
    QFETCH(QColor, expected);
    // Each role gets its own grey, so the expected value shows which role and colour group was
    // read.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(10, 10, 10));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(20, 20, 20));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(30, 30, 30));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(40, 40, 40));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(50, 50, 50));
    palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(60, 60, 60));
    palette.setColor(QPalette::Active, QPalette::Window, QColor(70, 70, 70));
    // The qint64 column is narrowed to int32_t, so 0xFF000005 reaches the conversion as a negative
    // value.
    QCOMPARE(forms::ColorToQColor(static_cast<int32_t>(value), palette, QColor(1, 2, 3)), expected);
  }

  // With no fallback argument, "none" gives an invalid QColor.
  void NoneWithoutFallbackIsInvalid() { QVERIFY(!forms::ColorToQColor(0x1FFFFFFF).isValid()); }

  // The reverse packs red into the low byte and drops alpha. An HSV colour is compared by its RGB
  // value: hue 0 at full saturation and value is pure red. An invalid QColor becomes the "none"
  // value.
  void QColorToValue_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("red") << QColor(255, 0, 0) << qint64(0x000000FF);
    QTest::newRow("blue") << QColor(0, 0, 255) << qint64(0x00FF0000);
    QTest::newRow("mixed") << QColor(0x12, 0x34, 0x56) << qint64(0x00563412);
    QTest::newRow("alpha dropped") << QColor(0x12, 0x34, 0x56, 0x80) << qint64(0x00563412);
    QTest::newRow("from HSV") << QColor::fromHsv(0, 255, 255) << qint64(0x000000FF);
    QTest::newRow("invalid is none") << QColor() << qint64(0x1FFFFFFF);
  }
  void QColorToValue() {
    QFETCH(QColor, color);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(forms::QColorToColor(color)), expected);
  }

  // Every plain colour survives the way there and back.
  void PlainColoursRoundTrip() {
    // The stride 0x010307 moves each byte by a different step and visits 254 values from 0 to
    // 0x00F6FEF9.
    for (uint32_t v = 0; v <= 0x00FFFFFFu; v += 0x010307u) {
      const auto value = static_cast<int32_t>(v);
      QCOMPARE(forms::QColorToColor(forms::ColorToQColor(value)), value);
    }
  }
};

TABULO_QTEST_MAIN(QtColorTest)
#include "QtColorTest.moc"
