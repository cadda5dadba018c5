// The document settings dialog: the value conversions as worked examples, then
// the dialog opened on a known note: every group changed and confirmed, the
// new-note defaults, Cancel, the password pair, the fixed-width field, the
// enabled states, the keys that must not close it, and help.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "documents/LibINI.h"
#include "editor/core/OptionValues.h"
#include "editor/dialogs/UnitOption.h"
#include "tests/support/FakePrompts.h"
#include "tests/editor/DialogTestSupport.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"

using namespace editor;

// initTestCase snapshots the settings once. Before each slot, init restores INIRec and INIDoc from
// those snapshots and installs a fresh fake prompt queue. cleanup fails if any queued answer is
// left unused, so each QueueMessage must be met by exactly one prompt.
class UnitOptionTest : public QObject {
  Q_OBJECT

  forms::TFakePrompts prompts_;
  // Created in init and reset in cleanup, so it lasts for one slot.
  std::unique_ptr<forms::TScopedPrompts> scope_;
  // options_ and note_ are the snapshots every slot starts from and compares against.
  TINIRec options_;
  TINIDoc note_;

  static void Ok(QWidget* dialog) { Control<QPushButton>(dialog, "BtnOK")->click(); }
  // Radio buttons are found by name: group, then "Item", then index. GrpAddinAns with 1 gives
  // "GrpAddinAnsItem1".
  static QRadioButton* Radio(QWidget* dialog, const char* group, int index) {
    return Control<QRadioButton>(dialog, (QByteArray(group) + "Item" + QByteArray::number(index)).constData());
  }

 private slots:
  void initTestCase() {
    LoadOptions(options_);
    // note_ is built from the loaded settings, as a new note would be.
    INIRecToINIDoc(options_, note_);
  }
  void init() {
    // The fake is reset before the scope is built over it.
    prompts_ = forms::TFakePrompts();
    scope_ = std::make_unique<forms::TScopedPrompts>(prompts_);
    INIRec = options_;
    INIDoc = note_;
  }
  void cleanup() {
    QCOMPARE(int(prompts_.PendingAnswers()), 0);
    scope_.reset();
  }

  // CalcClmToIndex adds 6, mapping -6..15 onto 0..21, so 3 becomes 9. Values outside that range
  // (-7, 16) also give 9, which converts back to 3, and index 22 likewise gives 3.
  void ValueConversions() {
    const struct {
      int32_t value;
      int index;
      int32_t back;
    } calClm[] = {{-6, 0, -6}, {0, 6, 0}, {3, 9, 3}, {15, 21, 15}, {-7, 9, 3}, {16, 9, 3}};
    for (const auto& c : calClm) {
      QCOMPARE(CalcClmToIndex(c.value), c.index);
      QCOMPARE(IndexToCalcClm(CalcClmToIndex(c.value)), c.back);
    }
    QCOMPARE(IndexToCalcClm(22), 3);
    const struct {
      int32_t value;
      int index;
    } umeZero[] = {{1, 0}, {15, 14}, {0, 2}, {16, 2}}, calType[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}},
      addinDsp[] = {{1, 0}, {9, 1}, {2, 0}, {0, 0}}, addinAns[] = {{1, 0}, {2, 1}, {9, 2}, {3, 0}, {0, 0}};
    // UmeZeroClm 1..15 maps to index 0..14. 0 and 16 fall back to index 2, and index 15 back to 3.
    for (const auto& c : umeZero) QCOMPARE(UmeZeroClmToIndex(c.value), c.index);
    // CalcType 0..2 map to themselves, and anything else to 0.
    for (const auto& c : calType) QCOMPARE(CalcTypeToIndex(c.value), c.index);
    // AddinDsp maps 9 to index 1 and anything else to 0. AddinAns maps 1, 2 and 9 to 0, 1 and 2,
    // and anything else to 0. Index -1 converts back to 1.
    for (const auto& c : addinDsp) QCOMPARE(AddinDspToIndex(c.value), c.index);
    for (const auto& c : addinAns) QCOMPARE(AddinAnsToIndex(c.value), c.index);
    QCOMPARE(IndexToUmeZeroClm(14), 15);
    QCOMPARE(IndexToUmeZeroClm(15), 3);
    QCOMPARE(IndexToCalcType(3), 0);
    QCOMPARE(int(IndexToAddinDsp(1)), 9);
    QCOMPARE(int(IndexToAddinDsp(0)), 1);
    QCOMPARE(int(IndexToAddinAns(1)), 2);
    QCOMPARE(int(IndexToAddinAns(2)), 9);
    QCOMPARE(int(IndexToAddinAns(-1)), 1);
    QCOMPARE(IndexToStrRight(1), true);
    QCOMPARE(IndexToCalcMode(1), true);
    QCOMPARE(IndexToCalcMode(0), false);
    QCOMPARE(int(CalcClmItems().size()), 22);
    QCOMPARE(int(UmeZeroClmItems().size()), 15);

    // Letter case counts: "pai" is item 2, not "PAI".
    const TReplaceRow& pai = ReplaceRows()[5];
    QCOMPARE(ComboIndexOf(pai.Items, "pai"), 2);
    QCOMPARE(ComboIndexOf(pai.Items, "PAI"), 1);
    QCOMPARE(ComboIndexOf(pai.Items, "Pai"), -1);
  }

  // Whole numbers above 100 are shown as 100 and negatives as 0. Other text, empty text included,
  // is left as typed.
  void FixedWidthCorrectionOnExit() {
    const struct {
      const char* typed;
      const char* shown;
    } cases[] = {{"150", "100"}, {"-3", "0"}, {"abc", "abc"}, {"", ""}, {"100", "100"}, {"0", "0"}, {"12px", "12px"}};
    for (const auto& c : cases) QCOMPARE(StrFixedCntTextOnExit(c.typed), std::string(c.shown));
  }

  // The field exchange is tested without a dialog. CalClm 40 gives index 9. "plus" matches no
  // item, yet its box is checked at index 0, so storing writes that item, "+".
  void ExchangeOnItsOwn() {
    TINIDoc doc = note_;
    doc.CalClm = 40;
    doc.UmeZeroClm = 0;
    doc.ReplaceAdd = "plus";  // written by other means: none of the items
    doc.ReplacePai = "pai";
    doc.SecPass = "Secret";
    TOptionFields fields = OptionFieldsFromDoc(doc);
    QCOMPARE(fields.CalClmIndex, 9);
    QCOMPARE(fields.UmeZeroClmIndex, 2);
    QVERIFY(fields.ReplaceChecked[0]);
    QCOMPARE(fields.ReplaceIndex[0], 0);
    QCOMPARE(fields.ReplaceIndex[5], 2);
    QVERIFY(!fields.ReplaceChecked[1]);
    // SecPass2 starts equal to the password, so an unchanged pair matches.
    QCOMPARE(fields.SecPass2, std::string("Secret"));
    QVERIFY(!fields.Def);

    TINIRec rec = options_;
    fields.SecPass2 = "secret";
    TINIDoc stored = doc;
    // A confirmation differing only in case is refused, and the note is left untouched.
    QVERIFY(!StoreOptionFields(fields, stored, rec));
    QVERIFY(stored == doc);
    fields.SecPass2 = "Secret";
    fields.StrFixedCnt = "150";
    // Def is off, so rec stays as it was. "150" is stored clamped to 100.
    QVERIFY(StoreOptionFields(fields, stored, rec));
    QCOMPARE(stored.CalClm, 3);
    QCOMPARE(stored.UmeZeroClm, 3);
    QCOMPARE(stored.ReplaceAdd, std::string("+"));
    QCOMPARE(stored.ReplacePai, std::string("pai"));
    QCOMPARE(stored.StrFixedCnt, 100);
    QVERIFY(rec == options_);
  }

  // Each document value is set so that its control can be checked. CalClm -2 and UmeZeroClm 5
  // become the items at index 4. AddinAns 2 selects radio 1, and SisuFlg selects calculation mode
  // 1.
  void OpensOnTheNote() {
    INIDoc.CalFlg = true;
    INIDoc.CalType = 2;
    INIDoc.CalClm = -2;
    INIDoc.UmeZeroClm = 5;
    INIDoc.StrFixedCnt = 12;
    INIDoc.ReplaceMul = SJ("×");
    INIDoc.ReplaceSqr = "sqrt";
    INIDoc.NoDispABS = true;
    INIDoc.SecPass = "abc";
    INIDoc.AddinAns = 2;
    INIDoc.AnsHensu = "a b*";
    INIDoc.SisuFlg = true;
    TFrmOption dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("データファイルごとの設定"));
    QCOMPARE(Control<QTabWidget>(&dialog, "PageControlMain")->currentIndex(), 0);
    QVERIFY(Control<QCheckBox>(&dialog, "ChkCalFlg")->isChecked());
    QCOMPARE(Control<QComboBox>(&dialog, "CmbCalType")->currentText(), QStringLiteral("切り上げ"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbCalClm")->currentText(), QStringLiteral("整数位３桁"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbUmeZeroClm")->currentText(), QStringLiteral("５桁"));
    QCOMPARE(Control<QLineEdit>(&dialog, "MemStrFixedCnt")->text(), QStringLiteral("12"));
    QVERIFY(Control<QCheckBox>(&dialog, "ChkReplaceMul")->isChecked());
    QCOMPARE(Control<QComboBox>(&dialog, "CmbReplaceMul")->currentText(), QStringLiteral("×"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbReplaceSqr")->currentIndex(), 2);
    QVERIFY(!Control<QCheckBox>(&dialog, "ChkReplaceAdd")->isChecked());
    QVERIFY(Control<QCheckBox>(&dialog, "ChkNoDispABS")->isChecked());
    QCOMPARE(Control<QLineEdit>(&dialog, "EdtSecPass1")->text(), QStringLiteral("abc"));
    QCOMPARE(Control<QLineEdit>(&dialog, "EdtSecPass2")->text(), QStringLiteral("abc"));
    QCOMPARE(Control<QLineEdit>(&dialog, "EdtSecPass1")->echoMode(), QLineEdit::Password);
    // The password is masked and limited to 32 characters.
    QCOMPARE(Control<QLineEdit>(&dialog, "EdtSecPass1")->maxLength(), 32);
    QVERIFY(Radio(&dialog, "GrpAddinAns", 1)->isChecked());
    QVERIFY(Radio(&dialog, "GrpAddinDsp", 0)->isChecked());
    QVERIFY(Radio(&dialog, "GrpCalcMode", 1)->isChecked());
    QCOMPARE(Control<QLineEdit>(&dialog, "EdtAnsHensu")->text(), QStringLiteral("a b*"));
    // The defaults box starts unchecked on every opening.
    QVERIFY(!Control<QCheckBox>(&dialog, "ChkDef")->isChecked());
  }

  // Flags are toggled from note_'s values, so the expectations hold whatever the defaults are.
  // CalClm index 0 stores -6, Pai index 2 stores "pai", and radio 1 stores AddinDsp 9 and AddinAns
  // 2.
  void OkStoresOneChangeOfEachGroup() {
    TFrmOption dialog(nullptr);
    dialog.show();
    Control<QCheckBox>(&dialog, "ChkCalFlg")->click();
    Control<QComboBox>(&dialog, "CmbCalClm")->setCurrentIndex(0);
    Control<QCheckBox>(&dialog, "ChkStrFixedFlg")->click();
    auto* fixed = Control<QLineEdit>(&dialog, "MemStrFixedCnt");
    // LeaveField runs the on-exit correction, which shows 100.
    TypeInto(fixed, QStringLiteral("150"));
    LeaveField(fixed);
    QCOMPARE(fixed->text(), QStringLiteral("100"));
    Control<QCheckBox>(&dialog, "ChkReplacePai")->click();
    Control<QComboBox>(&dialog, "CmbReplacePai")->setCurrentIndex(2);
    Control<QCheckBox>(&dialog, "ChkNoDispIF")->click();
    Radio(&dialog, "GrpCalcMode", 1)->click();
    TypeInto(Control<QLineEdit>(&dialog, "EdtSecPass1"), QStringLiteral("Pass1"));
    TypeInto(Control<QLineEdit>(&dialog, "EdtSecPass2"), QStringLiteral("Pass1"));
    Radio(&dialog, "GrpAddinDsp", 1)->click();
    Radio(&dialog, "GrpAddinAns", 1)->click();
    TypeInto(Control<QLineEdit>(&dialog, "EdtAnsHensu"), QStringLiteral("x y"));
    Ok(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    TINIDoc expected = note_;
    expected.CalFlg = !note_.CalFlg;
    expected.CalClm = -6;
    expected.StrFixedFlg = !note_.StrFixedFlg;
    expected.StrFixedCnt = 100;
    expected.ReplacePai = "pai";
    expected.NoDispIF = !note_.NoDispIF;
    expected.SisuFlg = true;
    expected.SecPass = "Pass1";
    expected.AddinDsp = 9;
    expected.AddinAns = 2;
    expected.AnsHensu = "x y";
    QVERIFY(INIDoc == expected);
    QVERIFY(INIRec == options_);  // without "新規作成時に適用する" the defaults stay
  }

  // With ChkDef checked, OK also writes the defaults, but only the comma and rounding changes go
  // into INIRec. A note built from them has no password and AddinAns 1, while the open note keeps
  // "pw".
  void NewNoteDefaultsLeaveOutPasswordAndAddin() {
    TFrmOption dialog(nullptr);
    Control<QCheckBox>(&dialog, "ChkDef")->click();
    Control<QCheckBox>(&dialog, "ChkKanmaFlg")->click();
    Control<QComboBox>(&dialog, "CmbCalType")->setCurrentIndex(1);
    // The check box is hidden on the security page but stays checked.
    Control<QTabWidget>(&dialog, "PageControlMain")->setCurrentIndex(2);
    QVERIFY(Control<QCheckBox>(&dialog, "ChkDef")->isHidden());
    QVERIFY(!Control<QCheckBox>(&dialog, "ChkDef")->isEnabled());
    TypeInto(Control<QLineEdit>(&dialog, "EdtSecPass1"), QStringLiteral("pw"));
    TypeInto(Control<QLineEdit>(&dialog, "EdtSecPass2"), QStringLiteral("pw"));
    Radio(&dialog, "GrpAddinAns", 2)->click();
    Ok(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    TINIRec expected = options_;
    expected.CONF_KanmaFlg = !options_.CONF_KanmaFlg;
    expected.CONF_CalType = 1;
    QVERIFY(INIRec == expected);
    TINIDoc fresh;
    INIRecToINIDoc(INIRec, fresh);
    QCOMPARE(fresh.SecPass, std::string());
    QCOMPARE(int(fresh.AddinAns), 1);
    QCOMPARE(INIDoc.SecPass, std::string("pw"));
  }

  // With no answer queued, Cancel must raise no prompt, and it leaves both globals at their
  // snapshots.
  void CancelChangesNothing() {
    TFrmOption dialog(nullptr);
    Control<QCheckBox>(&dialog, "ChkDef")->click();
    Control<QCheckBox>(&dialog, "ChkCalFlg")->click();
    TypeInto(Control<QLineEdit>(&dialog, "EdtSecPass1"), QStringLiteral("x"));
    Control<QPushButton>(&dialog, "BtnCancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(INIDoc == note_);
    QVERIFY(INIRec == options_);
  }

  // ChkDef and the comma box are checked, so the INIRec check shows that a refused OK writes no
  // defaults either. Each refused OK needs one queued answer for its warning.
  void PasswordPairMustMatch() {
    INIDoc.SecPass = "Old";
    TFrmOption dialog(nullptr);
    dialog.show();
    auto* first = Control<QLineEdit>(&dialog, "EdtSecPass1");
    auto* second = Control<QLineEdit>(&dialog, "EdtSecPass2");
    Control<QCheckBox>(&dialog, "ChkDef")->click();
    Control<QCheckBox>(&dialog, "ChkKanmaFlg")->click();
    // A new text in the first field empties the confirmation.
    TypeInto(first, QStringLiteral("New"));
    QCOMPARE(second->text(), QString());
    prompts_.QueueMessage(QMessageBox::Ok);
    Ok(&dialog);
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompts_.Messages().back().Text,
             QStringLiteral("パスワード設定が正しくありません。もう一度設定して下さい。"));
    QCOMPARE(prompts_.Messages().back().Caption, QStringLiteral("警告"));
    QCOMPARE(prompts_.Messages().back().Icon, QMessageBox::Warning);
    QCOMPARE(prompts_.Messages().back().Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // After the warning, the dialog switches to page 2 and focuses the first field, keeping its
    // text.
    QCOMPARE(Control<QTabWidget>(&dialog, "PageControlMain")->currentIndex(), 2);
    QCOMPARE(dialog.focusWidget(), first);
    QCOMPARE(first->text(), QStringLiteral("New"));
    QVERIFY(INIDoc == [this] {
      TINIDoc d = note_;
      d.SecPass = "Old";
      return d;
    }());
    QVERIFY(INIRec == options_);

    // Letter case counts.
    TypeInto(second, QStringLiteral("new"));
    prompts_.QueueMessage(QMessageBox::Ok);
    Ok(&dialog);
    QVERIFY(dialog.isVisible());
    TypeInto(second, QStringLiteral("New"));
    Ok(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(INIDoc.SecPass, std::string("New"));
  }

  // Emptying the first field empties the confirmation, so the two empty fields match and OK
  // removes the password.
  void ClearingBothFieldsRemovesThePassword() {
    INIDoc.SecPass = "Old";
    TFrmOption dialog(nullptr);
    TypeInto(Control<QLineEdit>(&dialog, "EdtSecPass1"), QString());
    QCOMPARE(Control<QLineEdit>(&dialog, "EdtSecPass2")->text(), QString());
    Ok(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(INIDoc.SecPass, std::string());
  }

  // Values the controls do not offer open on their fallbacks, and OK stores those fallbacks. "div"
  // opens checked at index 0, so "/" is stored.
  void UnofferedValuesFallBack() {
    INIDoc.CalClm = 16;
    INIDoc.UmeZeroClm = 0;
    INIDoc.CalType = 5;
    INIDoc.AddinAns = 3;
    INIDoc.ReplaceDiv = "div";
    TFrmOption dialog(nullptr);
    QCOMPARE(Control<QComboBox>(&dialog, "CmbCalClm")->currentText(), QStringLiteral("小数以下３桁"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbUmeZeroClm")->currentText(), QStringLiteral("３桁"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbCalType")->currentText(), QStringLiteral("四捨五入"));
    QVERIFY(Radio(&dialog, "GrpAddinAns", 0)->isChecked());
    QVERIFY(Control<QCheckBox>(&dialog, "ChkReplaceDiv")->isChecked());
    QCOMPARE(Control<QComboBox>(&dialog, "CmbReplaceDiv")->currentIndex(), 0);
    Ok(&dialog);
    QCOMPARE(INIDoc.CalClm, 3);
    QCOMPARE(INIDoc.UmeZeroClm, 3);
    QCOMPARE(INIDoc.CalType, 0);
    QCOMPARE(int(INIDoc.AddinAns), 1);
    QCOMPARE(INIDoc.ReplaceDiv, std::string("/"));
  }

  // Without LeaveField the correction is never shown, yet OK still clamps: "abc" gives 0 and
  // "9999" gives 100. INIDoc is reset between the two dialogs.
  void FixedWidthTypedWithoutLeavingIsHeldInRange() {
    TFrmOption dialog(nullptr);
    TypeInto(Control<QLineEdit>(&dialog, "MemStrFixedCnt"), QStringLiteral("abc"));
    Ok(&dialog);
    QCOMPARE(INIDoc.StrFixedCnt, 0);
    INIDoc = note_;
    TFrmOption second(nullptr);
    TypeInto(Control<QLineEdit>(&second, "MemStrFixedCnt"), QStringLiteral("9999"));
    Ok(&second);
    QCOMPARE(INIDoc.StrFixedCnt, 100);
  }

  // CalFlg off disables both rounding combos, and StrFixedFlg off disables the width field and the
  // right-alignment combo. The answer-variable field and its label are enabled only by radio 1.
  // With ReplaceEql "=" its combo starts enabled, and clicking its box disables it.
  void EnabledStates() {
    INIDoc.CalFlg = false;
    INIDoc.UmeZeroFlg = true;
    INIDoc.StrFixedFlg = false;
    INIDoc.ReplaceEql = "=";
    INIDoc.AddinAns = 1;
    TFrmOption dialog(nullptr);
    QVERIFY(!Control<QComboBox>(&dialog, "CmbCalType")->isEnabled());
    QVERIFY(!Control<QComboBox>(&dialog, "CmbCalClm")->isEnabled());
    QVERIFY(Control<QComboBox>(&dialog, "CmbUmeZeroClm")->isEnabled());
    QVERIFY(!Control<QLineEdit>(&dialog, "MemStrFixedCnt")->isEnabled());
    QVERIFY(!Control<QComboBox>(&dialog, "CmbStrRightFlg")->isEnabled());
    QVERIFY(Control<QComboBox>(&dialog, "CmbReplaceEql")->isEnabled());
    QVERIFY(!Control<QComboBox>(&dialog, "CmbReplaceAdd")->isEnabled());
    QVERIFY(!Control<QLineEdit>(&dialog, "EdtAnsHensu")->isEnabled());
    QVERIFY(!Control<QLabel>(&dialog, "LblAnsHensu")->isEnabled());
    Control<QCheckBox>(&dialog, "ChkCalFlg")->click();
    Control<QCheckBox>(&dialog, "ChkReplaceEql")->click();
    Radio(&dialog, "GrpAddinAns", 1)->click();
    QVERIFY(Control<QComboBox>(&dialog, "CmbCalClm")->isEnabled());
    QVERIFY(!Control<QComboBox>(&dialog, "CmbReplaceEql")->isEnabled());
    QVERIFY(Control<QLineEdit>(&dialog, "EdtAnsHensu")->isEnabled());
    // A disabled field is still stored.
    TypeInto(Control<QLineEdit>(&dialog, "EdtAnsHensu"), QStringLiteral("keep"));
    Radio(&dialog, "GrpAddinAns", 2)->click();
    Ok(&dialog);
    QCOMPARE(INIDoc.AnsHensu, std::string("keep"));
    QCOMPARE(int(INIDoc.AddinAns), 9);
  }

  // Return in a line edit, and Enter or Escape on the dialog, all leave it open with the note
  // unchanged.
  void EnterAndEscapeDoNotClose() {
    TFrmOption dialog(nullptr);
    dialog.show();
    QTest::keyClick(Control<QLineEdit>(&dialog, "EdtAnsHensu"), Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(INIDoc == note_);
  }

  // Each of the three pages sends its own map id, and THelpRecorder keeps them in order.
  void HelpOfEachPage() {
    THelpRecorder help;
    TFrmOption dialog(nullptr);
    auto* pages = Control<QTabWidget>(&dialog, "PageControlMain");
    for (int page = 0; page < 3; ++page) {
      pages->setCurrentIndex(page);
      Control<QPushButton>(&dialog, "BtnHelp")->click();
    }
    QCOMPARE(help.MapIds(), (QStringList{"10070", "10111", "10105"}));
  }

  // The caller learns from the result whether to mark the note modified:
  // Accepted after OK, even with nothing changed; Rejected otherwise.
  void ExecOptionResult() {
    // A shown parent window is used because ExecOption runs modally. RunModal acts on the dialog
    // through the second callback. OK with nothing changed still returns Accepted.
    QWidget main;
    main.setGeometry(50, 50, 800, 600);
    main.show();
    TFrmOption dialog(&main);
    QCOMPARE(RunModal([&] { return dialog.ExecOption(&main); }, &UnitOptionTest::Ok), int(QDialog::Accepted));
    QVERIFY(INIDoc == note_);
    TFrmOption second(&main);
    QCOMPARE(RunModal([&] { return second.ExecOption(&main); },
                      [](QWidget* d) { Control<QPushButton>(d, "BtnCancel")->click(); }),
             int(QDialog::Rejected));
  }
};

TABULO_QTEST_MAIN(UnitOptionTest)
#include "UnitOptionTest.moc"
