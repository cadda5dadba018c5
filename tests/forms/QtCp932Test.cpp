// The QString <-> code page 932 conversions at the widget boundary.
#include "tests/support/QtTestMain.h"
#include "forms/QtCp932.h"

// The QString position of a byte offset: the first position at the greatest
// offset not past it, so an offset inside a character or a line break goes to
// the position before it and offsets past the end give the end.
qsizetype PosAtOffset(const QString& text, int offset) {
  qsizetype pos = 0;
  int at = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const int bytes = forms::QtPosToCp932Offset(text, i);
    if (bytes > offset) break;
    if (bytes > at) {
      at = bytes;
      pos = i;
    }
  }
  return pos;
}

class TestQtCp932 : public QObject {
  Q_OBJECT

 private slots:
  void RoundTripKeepsEveryKindOfCharacter() {
    // ASCII, full-width, half-width katakana, a trail byte 0x5C (ソ = 83 5C), the yen-less backslash.
    const QString text = QString::fromUtf8("a=1\\ ソ表ｱｲｳ　①");
    std::string sjis;
    QVERIFY(forms::ToCp932(text, sjis));
    QCOMPARE(QByteArray::fromStdString(sjis).toHex(' '), QByteArray("61 3d 31 5c 20 83 5c 95 5c b1 b2 b3 81 40 87 40"));
    QCOMPARE(forms::FromCp932(sjis), text);
  }

  void RefusesWhatCodePage932CannotHold() {
    std::string sjis;
    QVERIFY(!forms::ToCp932(QString::fromUtf8("ab😀c"), sjis));
    QCOMPARE(forms::FirstNonCp932Char(QString::fromUtf8("ab表c")), qsizetype(-1));
    QCOMPARE(forms::FirstNonCp932Char(QString::fromUtf8("ab😀c")), qsizetype(2));
    QCOMPARE(forms::FirstNonCp932Char(QString::fromUtf8("表한x")), qsizetype(1));
    QCOMPARE(forms::FirstNonCp932Char(QString()), qsizetype(-1));
  }

  void DamagedBytesShowAsReplacementCharacters() {
    // A lead byte with a trail byte outside the table, then plain text.
    QCOMPARE(forms::FromCp932(std::string("\x85\x40", 2) + "ab"), QString::fromUtf8("\uFFFDab"));
    QCOMPARE(forms::FromCp932(std::string("a\x82", 2)), QString::fromUtf8("a\uFFFD"));
  }

  void OffsetsCountLineBreaksAsTwo_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("backOffset");
    const QString lf = QString::fromUtf8("表a\nb");  // bytes: 表=2, a=1, break=2, b=1
    const QString crlf = QString::fromUtf8("表a\r\nb");
    QTest::newRow("start") << lf << 0 << 0 << 0;
    QTest::newRow("inside a double-byte char") << lf << 1 << 0 << 0;
    QTest::newRow("after it") << lf << 2 << 1 << 2;
    QTest::newRow("before the LF") << lf << 3 << 2 << 3;
    QTest::newRow("inside the LF") << lf << 4 << 2 << 3;
    QTest::newRow("after the LF") << lf << 5 << 3 << 5;
    QTest::newRow("end") << lf << 6 << 4 << 6;
    QTest::newRow("past the end") << lf << 99 << 4 << 6;
    QTest::newRow("CR LF: before it") << crlf << 3 << 2 << 3;
    QTest::newRow("CR LF: after it") << crlf << 5 << 4 << 5;
    QTest::newRow("half-width katakana") << QString::fromUtf8("ｱｲ表") << 2 << 2 << 2;
    QTest::newRow("surrogate pair counts as one unknown char") << QString::fromUtf8("😀b") << 2 << 2 << 2;
  }
  void OffsetsCountLineBreaksAsTwo() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, pos);
    QFETCH(int, backOffset);
    QCOMPARE(PosAtOffset(text, offset), qsizetype(pos));
    QCOMPARE(forms::QtPosToCp932Offset(text, pos), backOffset);
  }

  void PositionBetweenCrAndLfCountsAsBeforeTheBreak() {
    QCOMPARE(forms::QtPosToCp932Offset(QString::fromUtf8("a\r\nb"), 2), 1);
  }
};

TABULO_QTEST_MAIN(TestQtCp932)
#include "QtCp932Test.moc"
