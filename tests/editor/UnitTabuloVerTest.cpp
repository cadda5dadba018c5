// The about box and the version information it reads: the compiled-in
// resource as the box shows it, the block name taken from the translation
// table, and resources with parts missing.
#include <QLabel>
#include <QPushButton>

#include "editor/dialogs/UnitTabuloVer.h"
#include "editor/core/VersionInfo.h"
#include "tests/editor/DialogTestSupport.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"

using namespace editor;

class UnitTabuloVerTest : public QObject {
  Q_OBJECT

 private slots:
  // The block name is the low 16 bits as four upper-case hex digits followed by the high 16 bits.
  // For example, 0x04B00409 gives "0409" + "04B0"; zero gives eight zeros.
  void BlockNameFromTranslation() {
    QCOMPARE(TranslationBlockName(0x03A40411u), std::string("041103A4"));
    QCOMPARE(TranslationBlockName(0x04B00409u), std::string("040904B0"));
    QCOMPARE(TranslationBlockName(0x00000000u), std::string("00000000"));
  }

  void ProgramResource() {
    // Eight strings, indexed by the vi constants; a value that is missing or empty stays an empty
    // string.
    const std::array<std::string, 8> info = ReadVersionInfo(&kProgramVersionResource);
    QCOMPARE(info[viFileVersion], std::string("1.0.4.0"));
    QCOMPARE(info[viProductVersion], std::string("1.0.4.0"));
    QCOMPARE(info[viFileDescription], SJ("技術計算エディター 「タブロ」"));
    QCOMPARE(info[viInternalName], SJ("技術計算エディター 「タブロ」"));
    QCOMPARE(info[viOriginalFilename], std::string("Tabulo"));
    QVERIFY(!info[viCompanyName].empty());
    QVERIFY(!info[viLegalCopyright].empty());
    TVersionInfoBuffer buffer;
    QVERIFY(GetVersionInfo(&kProgramVersionResource, buffer));
    // The compiled-in resource has exactly one translation entry.
    QCOMPARE(QueryTranslations(buffer), (std::vector<uint32_t>{0x03A40411u}));
  }

  void OtherLanguageAndMissingParts() {
    // FileDescription is present but empty, and LegalCopyright is absent; both read as empty
    // strings.
    static const TVersionString english[] = {{"FileVersion", "2.0"}, {"FileDescription", ""}};
    static const TVersionStringBlock blocks[] = {{"040904B0", english, 2}};
    static const uint32_t translation[] = {0x04B00409u};
    // Field order: the translation array and its count, then the string blocks and their count.
    const TVersionResourceData other = {translation, 1, blocks, 1};
    std::array<std::string, 8> info = ReadVersionInfo(&other);
    QCOMPARE(info[viFileVersion], std::string("2.0"));
    QCOMPARE(info[viFileDescription], std::string());  // empty value: stays empty
    QCOMPARE(info[viLegalCopyright], std::string());   // missing value

    // Without a translation, no block is chosen, so all eight entries are empty although a block
    // exists; a null resource gives the same.
    const TVersionResourceData noTranslation = {nullptr, 0, blocks, 1};
    for (const std::string& entry : ReadVersionInfo(&noTranslation)) QVERIFY(entry.empty());
    for (const std::string& entry : ReadVersionInfo(nullptr)) QVERIFY(entry.empty());

    TVersionInfoBuffer buffer;
    QVERIFY(GetVersionInfo(&other, buffer));
    std::string value;
    // The lookup ignores case in both the block name and the key. A block that is not in the
    // resource fails, and the translation entry is not a string value, so it fails too.
    QVERIFY(QueryStringValue(buffer, "\\StringFileInfo\\040904b0\\fileversion", value));
    QVERIFY(!QueryStringValue(buffer, "\\StringFileInfo\\041103A4\\FileVersion", value));
    QVERIFY(!QueryStringValue(buffer, "\\VarFileInfo\\Translation", value));
  }

  void BoxShowsTheVersion() {
    TFrmTabuloVer box(nullptr);
    box.ShowVersionInfo();
    QCOMPARE(box.windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(Control<QLabel>(&box, "LblVersion")->text(), QStringLiteral("Version   :"));
    // LblCVersion shows the FileVersion read from the resource.
    QCOMPARE(Control<QLabel>(&box, "LblCVersion")->text(), QStringLiteral("1.0.4.0"));
    QCOMPARE(Control<QLabel>(&box, "LblDescription")->text(), QStringLiteral("技術計算エディター 「タブロ」"));
    QVERIFY(!Control<QLabel>(&box, "LblCopyright")->text().isEmpty());
    // OK is the default button, which is why Return closes the box in the next test.
    QVERIFY(Control<QPushButton>(&box, "OKButton")->isDefault());
  }

  // Escape leaves the box open; Return closes it with Accepted.
  void EnterClosesEscapeDoesNot() {
    TFrmTabuloVer box(nullptr);
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(box.isVisible());
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
  }

  void ExecVer() {
    QWidget main;
    main.setGeometry(0, 0, 700, 500);
    main.show();
    TFrmTabuloVer box(&main);
    box.ShowVersionInfo();
    // The box runs modally over main, and clicking OK ends ExecVer with Accepted.
    QCOMPARE(
        RunModal([&] { return box.ExecVer(&main); }, [](QWidget* d) { Control<QPushButton>(d, "OKButton")->click(); }),
        int(QDialog::Accepted));
  }
};

TABULO_QTEST_MAIN(UnitTabuloVerTest)
#include "UnitTabuloVerTest.moc"
