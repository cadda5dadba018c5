// The environment settings dialog: the list conversions and field corrections
// as worked examples, then the dialog opened on known options: every group
// changed and confirmed, Cancel, the fallbacks for values it does not offer,
// the font that is not installed, the keys that must not close it, and help.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "documents/LibINI.h"
#include "editor/core/ConfigValues.h"
#include "editor/dialogs/UnitConfig.h"
#include "tests/support/FakePrompts.h"
#include "forms/LibTabuloFonts.h"
#include "forms/QtCp932.h"
#include "tests/editor/DialogTestSupport.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"

using namespace editor;

// Each slot starts from the same state: init builds a fresh fake prompts object with its scope and
// copies the once-loaded defaults into the global INIRec. A slot can therefore change INIRec and
// queue answers without affecting the next one.
class UnitConfigTest : public QObject {
  Q_OBJECT

  forms::TFakePrompts prompts_;
  // Held by pointer so it can be built from prompts_ in init and dropped in cleanup, which gives
  // it the life of one test.
  std::unique_ptr<forms::TScopedPrompts> scope_;
  // The options as LoadOptions fills them, read once for the whole run; the tests compare against
  // copies of it.
  TINIRec defaults_;

 private slots:
  // Runs once before any slot, so every init copies the same loaded record.
  void initTestCase() { LoadOptions(defaults_); }
  void init() {
    // prompts_ is replaced before the scope is built on it, which clears the answers and records
    // the last test left behind.
    prompts_ = forms::TFakePrompts();
    scope_ = std::make_unique<forms::TScopedPrompts>(prompts_);
    INIRec = defaults_;
  }
  void cleanup() {
    // Every queued colour, file or message answer must have been taken; a leftover means the
    // dialog asked fewer times than the test expected.
    QCOMPARE(int(prompts_.PendingAnswers()), 0);
    scope_.reset();
  }

  // Wheel values 1, 3, 6, 9, 12, 15 and 0 are the seven list entries, indexes 0 to 6, and each
  // maps back unchanged. A value the list lacks, such as 2 or -1, lands on index 1, which maps
  // back to 3.
  void ListConversions() {
    struct {
      int32_t wheel;
      int index;
      int32_t back;
    } wheels[] = {{1, 0, 1},   {3, 1, 3}, {6, 2, 6}, {9, 3, 9}, {12, 4, 12},
                  {15, 5, 15}, {0, 6, 0}, {2, 1, 3}, {-1, 1, 3}};
    for (const auto& w : wheels) {
      QCOMPARE(WheelToIndex(w.wheel), w.index);
      QCOMPARE(IndexToWheel(WheelToIndex(w.wheel)), w.back);
    }
    // An index outside 0..6 on the way back gives 3 as well, the same value unlisted wheel steps
    // reach.
    QCOMPARE(IndexToWheel(7), 3);
    QCOMPARE(IndexToWheel(-1), 3);

    // The match is case-sensitive: "a4" and "b5" are not found and both give index 1, the A4
    // entry, as the empty text does.
    struct {
      const char* size;
      int index;
    } papers[] = {{"A3", 0}, {"A4", 1}, {"A4Small", 2}, {"A5", 3}, {"B4", 4}, {"B5", 5}, {"a4", 1}, {"b5", 1}, {"", 1}};
    for (const auto& p : papers) QCOMPARE(PaperSizeToIndex(p.size), p.index);
    QCOMPARE(IndexToPaperSize(5), std::string("B5"));
    // An index past the six sizes gives "A4", the same entry unknown text falls to.
    QCOMPARE(IndexToPaperSize(6), std::string("A4"));

    QCOMPARE(OrientationToIndex(SJ("縦")), 0);
    QCOMPARE(OrientationToIndex(SJ("横")), 1);
    // Only the two Shift_JIS orientation words match; any other text gives index 0.
    QCOMPARE(OrientationToIndex("yoko"), 0);
    QCOMPARE(IndexToOrientation(1), SJ("横"));
    QCOMPARE(IndexToOrientation(0), SJ("縦"));
    QCOMPARE(IndexToOrientation(-1), SJ("縦"));

    // The sizes 8 to 50 fill indexes 0 to 42, so index = size - 8: 8 gives 0 and 50 gives 42.
    // Sizes outside the list, such as 7 or 51, give index 2, which is size 10.
    QCOMPARE(FontSizeToIndex(8), 0);
    QCOMPARE(FontSizeToIndex(50), 42);
    QCOMPARE(FontSizeToIndex(7), 2);
    QCOMPARE(FontSizeToIndex(51), 2);
    QCOMPARE(IndexToFontSize(42), 50);
    // Index 43 is past the 43 entries and gives 10, the same size the out-of-list sizes reach.
    QCOMPARE(IndexToFontSize(43), 10);
  }

  // The wrap width is held to 20..1000: "5" becomes 20, "5000" and "1001" become 1000, and "abc",
  // "", "7.9", "9mm" and "-5" become 20. The margin keeps the leading signed integer with no
  // range, so "9mm" gives 9, "-5" stays -5, and text with no leading digits gives 0.
  void FieldCorrectionsOnExit() {
    struct {
      const char* typed;
      const char* wrap;
      const char* margin;
    } cases[] = {
        {"5", "20", "5"},   {"5000", "1000", "5000"}, {"abc", "20", "0"},       {"", "20", "0"},    {"80", "80", "80"},
        {"19", "20", "19"}, {"20", "20", "20"},       {"1000", "1000", "1000"}, {"7.9", "20", "7"}, {"9mm", "20", "9"},
        {"-5", "20", "-5"}, {"100x", "100x", "100"},  {"1001", "1000", "1001"},
    };
    for (const auto& c : cases) {
      QCOMPARE(WrapByteTextOnExit(c.typed), std::string(c.wrap));
      QCOMPARE(MarginTextOnExit(c.typed), std::string(c.margin));
    }
  }

  // Names are matched regardless of ASCII letter case, and the returned Name is the installed
  // spelling: "ipagothic" finds "IPAGothic" at index 1.
  void FontChoice() {
    const std::vector<std::string> fonts = {"DejaVu Sans Mono", "IPAGothic", SJ("xア")};
    QCOMPARE(ChooseFont(fonts, "ipagothic").Index, 1);
    QCOMPARE(ChooseFont(fonts, "ipagothic").Name, std::string("IPAGothic"));
    // A trail byte that looks like a lower-case letter is not folded.
    QCOMPARE(ChooseFont(fonts, "X\x83\x61").Index, -1);
    // The plain ASCII X folds to the installed lower-case x in front of the same Shift_JIS
    // character, so that entry is found.
    QCOMPARE(ChooseFont(fonts, SJ("Xア")).Index, 2);
    // A name that is not installed, or none, gives the fallback font: its
    // entry when it is installed, else none.
    const std::vector<std::string> withFallback = {"DejaVu Sans Mono", SJ("ＭＳ ゴシック"), "IPAGothic"};
    // An unknown name and an empty one behave alike. Name is always the fallback font, and Index
    // is -1 when that font is not in the list.
    for (const std::string& stored : {std::string("Consolas"), std::string()}) {
      QCOMPARE(ChooseFont(fonts, stored).Index, -1);
      QCOMPARE(ChooseFont(fonts, stored).Name, SJ("ＭＳ ゴシック"));
      QCOMPARE(ChooseFont(withFallback, stored).Index, 1);
      QCOMPARE(ChooseFont(withFallback, stored).Name, SJ("ＭＳ ゴシック"));
    }
  }

  // Fields read from a record and written back leave it unchanged. Values outside a field's range
  // are corrected on the way into the record.
  void ExchangeKeepsRecordAndHoldsRanges() {
    TINIRec rec = defaults_;
    rec.CONF_InpFontType = "DejaVu Sans Mono";
    rec.CONF_DspFontType = SJ("ＭＳ ゴシック");
    TConfigFields fields = ConfigFieldsFromRec(rec);
    TINIRec back = rec;
    ConfigFieldsToRec(fields, back);
    QVERIFY(back == rec);

    fields.Inp.WrapByte = "5000";
    // Worked values: wrap 5000 becomes 1000, wrap 3 becomes 20, size index 99 becomes font size
    // 10, and an empty font type becomes the fallback font.
    fields.Dsp.WrapByte = "3";
    fields.Inp.FontSizeIndex = 99;
    fields.Dsp.FontType.clear();
    ConfigFieldsToRec(fields, back);
    QCOMPARE(back.CONF_InpWrapByte, 1000);
    QCOMPARE(back.CONF_DspWrapByte, 20);
    QCOMPARE(back.CONF_InpFontSize, 10);
    QCOMPARE(back.CONF_DspFontType, SJ("ＭＳ ゴシック"));
  }

  void OpensOnTheOptions() {
    INIRec.CONF_InpLeftBar = true;
    INIRec.CONF_InpWrapByte = 120;
    INIRec.CONF_DspFontSize = 14;
    INIRec.CONF_InpColorBack = 0x00123456;
    INIRec.CONF_PrtSize = "B5";
    INIRec.CONF_PrtMuki = SJ("横");
    INIRec.CONF_MarginLeft = 25;
    INIRec.CONF_LibPath = SJ("/home/利用者/ライブラリ");
    // Wheel value 0 is list index 6, which is shown as the one-page entry checked below.
    INIRec.CONF_Wheel = 0;
    TFrmConfig dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("環境設定"));
    // The dialog always opens on its first tab, whatever page was shown when it last closed.
    QCOMPARE(Control<QTabWidget>(&dialog, "TSOther")->currentIndex(), 0);
    QVERIFY(Control<QCheckBox>(&dialog, "ChkInpLeftBar")->isChecked());
    QCOMPARE(Control<QLineEdit>(&dialog, "MemInpWrapByte")->text(), QStringLiteral("120"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbDspFontSize")->currentText(), QStringLiteral("14"));
    // 43 entries cover the font sizes 8 through 50.
    QCOMPARE(Control<QComboBox>(&dialog, "CmbInpFontSize")->count(), 43);
    QCOMPARE(Control<TColorSample>(&dialog, "TxtInpBack")->Color(), 0x00123456);
    // This colour was left at its loaded default, and the sample shows clNone for it.
    QCOMPARE(Control<TColorSample>(&dialog, "TxtDspInt")->Color(), clNone);
    QCOMPARE(Control<QComboBox>(&dialog, "CmbPrtSize")->currentText(), QStringLiteral("B5"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbPrtMuki")->currentText(), QStringLiteral("横"));
    QCOMPARE(Control<QLineEdit>(&dialog, "MemMarginLeft")->text(), QStringLiteral("25"));
    QCOMPARE(Control<QLineEdit>(&dialog, "EdtLibPath")->text(), QStringLiteral("/home/利用者/ライブラリ"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbWheel")->currentText(), QStringLiteral("1ページ"));
  }

  // One control from each group is changed, then OK is pressed. The whole record is compared, so a
  // stray change anywhere also fails the test.
  void OkStoresOneChangeOfEachGroup() {
    const TINIRec before = INIRec;
    TFrmConfig dialog(nullptr);
    dialog.show();
    // Input pane: display and colours.
    Control<QCheckBox>(&dialog, "ChkInpWordWrap")->click();
    auto* wrap = Control<QLineEdit>(&dialog, "MemInpWrapByte");
    TypeInto(wrap, QStringLiteral("132"));
    LeaveField(wrap);
    Control<QComboBox>(&dialog, "CmbInpFontSize")->setCurrentIndex(FontSizeToIndex(16));
    // Each queued colour answers the next colour button pressed; a button with nothing queued
    // counts as a cancelled colour dialog.
    prompts_.QueueColor(QColor(0x12, 0x34, 0x56));
    Control<QPushButton>(&dialog, "BtnInpComment")->click();
    Control<QCheckBox>(&dialog, "BtnInpBoldReserve")->click();
    // Reference panes.
    Control<QCheckBox>(&dialog, "ChkDspTopBar")->click();
    Control<QPushButton>(&dialog, "BtnDspBack")->click();  // no answer queued: cancelled, nothing changes
    prompts_.QueueColor(QColor(Qt::red));
    Control<QPushButton>(&dialog, "BtnDspInt")->click();
    Control<QCheckBox>(&dialog, "BtnDspBoldInt")->click();
    // Printing.
    Control<QCheckBox>(&dialog, "ChkPrtFoot")->click();
    // Index 2 of the paper list is "A4Small", and index 4 of the wheel list below is 12.
    Control<QComboBox>(&dialog, "CmbPrtSize")->setCurrentIndex(2);
    Control<QComboBox>(&dialog, "CmbPrtMuki")->setCurrentIndex(1);
    auto* margin = Control<QLineEdit>(&dialog, "MemMarginDown");
    TypeInto(margin, QStringLiteral("7.9"));
    LeaveField(margin);
    // Leaving the margin field truncates "7.9" to "7" at once, before OK is pressed.
    QCOMPARE(margin->text(), QStringLiteral("7"));
    // Other.
    TypeInto(Control<QLineEdit>(&dialog, "EdtLibPath"), QStringLiteral("/srv/算式"));
    Control<QComboBox>(&dialog, "CmbWheel")->setCurrentIndex(4);

    Control<QPushButton>(&dialog, "BtnOK")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    TINIRec expected = before;
    expected.CONF_InpWordWrap = !before.CONF_InpWordWrap;
    expected.CONF_InpWrapByte = 132;
    expected.CONF_InpFontSize = 16;
    expected.CONF_InpFontType = SJ("ＭＳ ゴシック");  // nothing was stored: the fallback font is stored
    expected.CONF_DspFontType = SJ("ＭＳ ゴシック");
    // QColor(0x12, 0x34, 0x56) is stored with red in the low byte, so it becomes 0x00563412.
    expected.CONF_InpColorComment = 0x00563412;
    expected.CONF_InpBoldReserve = !before.CONF_InpBoldReserve;
    expected.CONF_DspTopBar = !before.CONF_DspTopBar;
    expected.CONF_DspColorInt = clRed;
    expected.CONF_DspBoldInt = !before.CONF_DspBoldInt;
    expected.CONF_PrtFoot = !before.CONF_PrtFoot;
    expected.CONF_PrtSize = "A4Small";
    expected.CONF_PrtMuki = SJ("横");
    expected.CONF_MarginDown = 7;
    expected.CONF_LibPath = SJ("/srv/算式");
    expected.CONF_Wheel = 12;
    QVERIFY(INIRec == expected);
    // Three colour dialogs were opened: the comment colour, the cancelled back colour and the
    // integer colour.
    QCOMPARE(int(prompts_.Colors().size()), 3);
    QCOMPARE(prompts_.Colors()[0].Initial, QColor(0, 0x80, 0));  // clGreen, the comment colour
  }

  // The queued yellow is taken by BtnInpBack, so cleanup's pending-answer check also passes.
  // Nothing done before Cancel reaches INIRec.
  void CancelChangesNothing() {
    const TINIRec before = INIRec;
    TFrmConfig dialog(nullptr);
    dialog.show();
    prompts_.QueueColor(QColor(Qt::yellow));
    Control<QPushButton>(&dialog, "BtnInpBack")->click();
    Control<QPushButton>(&dialog, "BtnDspDefStr")->click();
    Control<QCheckBox>(&dialog, "ChkInpLeftBar")->click();
    TypeInto(Control<QLineEdit>(&dialog, "MemMarginUp"), QStringLiteral("99"));
    Control<QPushButton>(&dialog, "BtnCancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(INIRec == before);
  }

  // The stored values the lists do not offer open on the fallback entries, and OK then writes
  // those fallbacks back.
  void ValuesItDoesNotOfferFallBack() {
    INIRec.CONF_Wheel = 2;
    INIRec.CONF_PrtSize = "a4";
    INIRec.CONF_PrtMuki = "x";
    INIRec.CONF_InpFontSize = 7;
    INIRec.CONF_DspFontSize = 51;
    // Width 5 is never typed or left, yet OK still stores it corrected to 20.
    INIRec.CONF_InpWrapByte = 5;
    TFrmConfig dialog(nullptr);
    QCOMPARE(Control<QComboBox>(&dialog, "CmbWheel")->currentText(), QStringLiteral("3行"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbPrtSize")->currentText(), QStringLiteral("A4"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbPrtMuki")->currentText(), QStringLiteral("縦"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbInpFontSize")->currentText(), QStringLiteral("10"));
    QCOMPARE(Control<QComboBox>(&dialog, "CmbDspFontSize")->currentText(), QStringLiteral("10"));
    Control<QPushButton>(&dialog, "BtnOK")->click();
    QCOMPARE(INIRec.CONF_Wheel, 3);
    QCOMPARE(INIRec.CONF_PrtSize, std::string("A4"));
    QCOMPARE(INIRec.CONF_PrtMuki, SJ("縦"));
    QCOMPARE(INIRec.CONF_InpFontSize, 10);
    QCOMPARE(INIRec.CONF_DspFontSize, 10);
    // A width the field was never left with still reaches the options in range.
    QCOMPARE(INIRec.CONF_InpWrapByte, 20);
  }

  // Each time the field is left, its text is rewritten to the corrected width; "300" is in range
  // and stays as typed.
  void WrapFieldIsHeldInRangeWhenLeft() {
    TFrmConfig dialog(nullptr);
    auto* wrap = Control<QLineEdit>(&dialog, "MemDspWrapByte");
    const struct {
      QString typed;
      QString shown;
    } cases[] = {{"5", "20"}, {"5000", "1000"}, {"abc", "20"}, {"300", "300"}};
    for (const auto& c : cases) {
      TypeInto(wrap, c.typed);
      LeaveField(wrap);
      QCOMPARE(wrap->text(), c.shown);
    }
    // Entering the field selects all of its text.
    EnterField(wrap);
    QCOMPARE(wrap->selectedText(), QStringLiteral("300"));
  }

  // With word wrap off, the width field, the mode left-bar box and both width labels are disabled.
  void WordWrapEnablesItsControls() {
    INIRec.CONF_InpWordWrap = true;
    INIRec.CONF_DspWordWrap = false;
    INIRec.CONF_InpWrapByte = 90;
    TFrmConfig dialog(nullptr);
    QVERIFY(Control<QLineEdit>(&dialog, "MemInpWrapByte")->isEnabled());
    QVERIFY(!Control<QLineEdit>(&dialog, "MemDspWrapByte")->isEnabled());
    QVERIFY(!Control<QCheckBox>(&dialog, "ChkDspModeLeftBar")->isEnabled());
    QVERIFY(!Control<QLabel>(&dialog, "LblDspWrapByte1")->isEnabled());
    QVERIFY(!Control<QLabel>(&dialog, "LblDspWrapByte2")->isEnabled());
    Control<QCheckBox>(&dialog, "ChkInpWordWrap")->click();
    QVERIFY(!Control<QLineEdit>(&dialog, "MemInpWrapByte")->isEnabled());
    QVERIFY(!Control<QCheckBox>(&dialog, "ChkInpModeLeftBar")->isEnabled());
    // A box checked while it is disabled is still stored by OK, and the width 90 kept while its
    // field was disabled is stored unchanged.
    Control<QCheckBox>(&dialog, "ChkInpModeLeftBar")->setChecked(true);
    Control<QPushButton>(&dialog, "BtnOK")->click();
    QCOMPARE(INIRec.CONF_InpWordWrap, false);
    QCOMPARE(INIRec.CONF_InpWrapByte, 90);
    QCOMPARE(INIRec.CONF_InpModeLeftBar, true);
  }

  // The default buttons reset the integer colour to clNone and the input back colour to clWhite.
  void DefaultColourButtons() {
    INIRec.CONF_DspColorInt = clRed;
    INIRec.CONF_InpColorBack = clBlack;
    TFrmConfig dialog(nullptr);
    Control<QPushButton>(&dialog, "BtnDspDefInt")->click();
    Control<QPushButton>(&dialog, "BtnInpDefBack")->click();
    QCOMPARE(Control<TColorSample>(&dialog, "TxtDspInt")->Color(), clNone);
    QCOMPARE(Control<TColorSample>(&dialog, "TxtInpBack")->Color(), clWhite);
    Control<QPushButton>(&dialog, "BtnOK")->click();
    QCOMPARE(INIRec.CONF_DspColorInt, clNone);
    QCOMPARE(INIRec.CONF_InpColorBack, clWhite);
  }

  // A stored font that is not installed opens on the fallback font, as an
  // empty one does, and OK stores the fallback.
  void FontThatIsNotInstalledSelectsTheFallback() {
    INIRec.CONF_InpFontType = "No Such Mono";
    INIRec.CONF_DspFontType.clear();
    TFrmConfig dialog(nullptr);
    for (const char* name : {"CmbInpFontType", "CmbDspFontType"}) {
      auto* list = Control<QComboBox>(&dialog, name);
      // The item's data holds the bare font name, and its shown text only begins with that name.
      QCOMPARE(list->currentData().toString(), QStringLiteral("ＭＳ ゴシック"));
      QVERIFY(list->currentText().startsWith(QStringLiteral("ＭＳ ゴシック")));
      // The stored name that is not installed is not added to the list.
      QCOMPARE(list->findText(QStringLiteral("No Such Mono"), Qt::MatchStartsWith), -1);
    }
    Control<QPushButton>(&dialog, "BtnOK")->click();
    QCOMPARE(INIRec.CONF_InpFontType, SJ("ＭＳ ゴシック"));
    QCOMPARE(INIRec.CONF_DspFontType, SJ("ＭＳ ゴシック"));
  }

  // The last installed fixed-pitch font, lower-cased and converted to CP932, is used as the stored
  // name. The test is skipped when no such font exists.
  void InstalledFontIsSelected() {
    QStringList fonts;
    forms::GetFixedPitchFonts(fonts);
    if (fonts.isEmpty()) QSKIP("no fixed-pitch font installed");
    std::string stored;
    QVERIFY(forms::ToCp932(fonts.last().toLower(), stored));
    INIRec.CONF_DspFontType = stored;
    TFrmConfig dialog(nullptr);
    QCOMPARE(Control<QComboBox>(&dialog, "CmbDspFontType")->currentText(), fonts.last());
    Control<QPushButton>(&dialog, "BtnOK")->click();
    // OK stores the installed spelling, not the lower-cased name that was stored before.
    QCOMPARE(forms::FromCp932(INIRec.CONF_DspFontType), fonts.last());
  }

  // A cancelled browse leaves the path as it was. The folder dialog opens on the current path with
  // its title and Folder kind.
  void LibraryFolderBrowser() {
    INIRec.CONF_LibPath = "/start";
    TFrmConfig dialog(nullptr);
    auto* path = Control<QLineEdit>(&dialog, "EdtLibPath");
    prompts_.QueueFile(std::nullopt);
    Control<QPushButton>(&dialog, "BtnLibPath")->click();
    QCOMPARE(path->text(), QStringLiteral("/start"));
    QCOMPARE(prompts_.Files().back().Folder, QStringLiteral("/start"));
    QCOMPARE(prompts_.Files().back().Title, QStringLiteral("フォルダを選択してください。"));
    QVERIFY(prompts_.Files().back().Kind == forms::TFileDialogKind::Folder);
    prompts_.QueueFile(QStringLiteral("/data/ライブラリ"));
    Control<QPushButton>(&dialog, "BtnLibPath")->click();
    QCOMPARE(path->text(), QStringLiteral("/data/ライブラリ"));
    // A folder name the options could not keep is refused with a message.
    prompts_.QueueFile(QStringLiteral("/data/\U0001F600"));
    // This answer closes the error box that refuses the path.
    prompts_.QueueMessage(QMessageBox::Ok);
    Control<QPushButton>(&dialog, "BtnLibPath")->click();
    QCOMPARE(path->text(), QStringLiteral("/data/ライブラリ"));
    QCOMPARE(prompts_.Messages().back().Caption, QStringLiteral("エラー"));
    Control<QPushButton>(&dialog, "BtnOK")->click();
    QCOMPARE(INIRec.CONF_LibPath, SJ("/data/ライブラリ"));
  }

  // Inserting a character that Shift_JIS cannot hold is undone and reported with a message that
  // names Shift_JIS.
  void CharactersOutsideCodePage932AreRefusedWhereTyped() {
    TFrmConfig dialog(nullptr);
    auto* path = Control<QLineEdit>(&dialog, "EdtLibPath");
    TypeInto(path, QStringLiteral("/a"));
    prompts_.QueueMessage(QMessageBox::Ok);
    path->insert(QStringLiteral("\U0001F600"));
    QCOMPARE(path->text(), QStringLiteral("/a"));
    QVERIFY(prompts_.Messages().back().Text.contains(QStringLiteral("Shift_JIS")));
  }

  // Neither Return in a field nor Escape closes the dialog, and no button is a default or
  // auto-default button.
  void EnterAndEscapeDoNotClose() {
    TFrmConfig dialog(nullptr);
    dialog.show();
    auto* wrap = Control<QLineEdit>(&dialog, "MemInpWrapByte");
    QTest::keyClick(wrap, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      QVERIFY(!button->isDefault() && !button->autoDefault());
    // Enter on a focused button presses it.
    auto* ok = Control<QPushButton>(&dialog, "BtnOK");
    // With focus on OK, Return presses that button and accepts the dialog.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  // The four pages call help with ids 10074 to 10077, in page order.
  void HelpOfEachPage() {
    THelpRecorder help;
    TFrmConfig dialog(nullptr);
    auto* pages = Control<QTabWidget>(&dialog, "TSOther");
    for (int page = 0; page < 4; ++page) {
      pages->setCurrentIndex(page);
      Control<QPushButton>(&dialog, "BtnHelp")->click();
    }
    QCOMPARE(help.MapIds(), (QStringList{"10074", "10075", "10076", "10077"}));
  }

  // ExecConfig runs the dialog modally over the main window and returns its result: Accepted when
  // OK is pressed, Rejected when the run ends without it.
  void ExecConfigCentresAndReturnsTheResult() {
    QWidget main;
    main.setGeometry(100, 100, 900, 700);
    main.show();
    TFrmConfig dialog(&main);
    const int result = RunModal([&] { return dialog.ExecConfig(&main); },
                                [](QWidget* d) { Control<QPushButton>(d, "BtnOK")->click(); });
    QCOMPARE(result, int(QDialog::Accepted));
    TFrmConfig second(&main);
    QCOMPARE(RunModal([&] { return second.ExecConfig(&main); }, [](QWidget*) {}), int(QDialog::Rejected));
  }
};

// The test main comes from the project's support header; the moc include below builds the Q_OBJECT
// slots.
TABULO_QTEST_MAIN(UnitConfigTest)
#include "UnitConfigTest.moc"
