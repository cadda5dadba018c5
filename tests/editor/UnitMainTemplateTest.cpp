// The main window's template and library menus, making a library, the
// support page, and the settings applied to the engine and the panes.
#include <QDesktopServices>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "documents/LibTabulo.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "engine/LibTabuloCalc.h"
#include "forms/AppSetup.h"
#include "tests/support/FakePrompts.h"
#include "forms/QtColor.h"
#include "forms/QtCp932.h"
#include "tests/editor/MainWindowParts.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"

using editor::TEditor;
using editor::TFrmMain;

namespace {

// Converts CP932 bytes to a QString, so paths built as std::string can be compared with what the
// window hands to its prompts.
QString Q(const std::string& sjis) { return forms::FromCp932(sjis); }

// The menu as lines: "+title" for a submenu, "title" for an item, indented by depth.
void Describe(const QMenu* menu, int depth, QStringList& lines) {
  // Walks the menu depth first, so each submenu's items follow its own line, indented two spaces
  // more.
  for (QAction* action : menu->actions()) {
    const QString indent(depth * 2, QLatin1Char(' '));
    if (QMenu* submenu = action->menu()) {
      lines << indent + QLatin1Char('+') + action->text();
      Describe(submenu, depth + 1, lines);
    } else {
      lines << indent + action->text();
    }
  }
}

// Depth-first search for the first action whose text is exactly the given text, ampersand escapes
// included; returns nullptr when none matches, and the callers dereference the result directly.
QAction* FindItem(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
    if (action->menu())
      if (QAction* found = FindItem(action->menu(), text)) return found;
  }
  return nullptr;
}

// Answers the next modal dialog once it shows.
void WhenModal(std::function<void(QWidget*)> answer, int tries = 300) {
  // Polls every 10 ms, up to 301 times in all, about three seconds; if no modal widget appears by
  // then, the answer is never called. It has to be armed before the trigger, because the trigger
  // blocks in the dialog's own loop until the dialog closes.
  QTimer::singleShot(10, [answer, tries] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      answer(dialog);
    else if (tries > 0)
      WhenModal(answer, tries - 1);
  });
}

void Press(QWidget* dialog, const char* button) {
  // Finds the button by object name; when there is none, nothing is clicked and the dialog stays
  // open.
  QPushButton* pressed = dialog->findChild<QPushButton*>(QLatin1String(button));
  if (pressed) pressed->click();
}

void WriteLibrary(const std::string& path, const std::string& text) {
  std::string errorText;
  // qFatal stops the whole test run, since every later check depends on this file.
  if (!WriteLibraryFile(path, "1.0.4.0", text, errorText)) qFatal("cannot write %s", path.c_str());
}

}  // namespace

class TestUnitMainTemplate : public QObject {
  Q_OBJECT

  std::unique_ptr<forms::TFakePrompts> prompts_;
  std::unique_ptr<forms::TScopedPrompts> scoped_;
  std::unique_ptr<TFrmMain> window_;
  QList<QUrl> opened_;

  // Only valid between init and cleanup, which make and drop the window for every test slot.
  TFrmMain& W() { return *window_; }

 public slots:
  // A public slot because QDesktopServices::setUrlHandler calls it by name; it records the URL
  // instead of opening a browser.
  void OpenUrl(const QUrl& url) { opened_ << url; }

 private slots:
  // As the program sets itself up: the font substitutions among it.
  void initTestCase() { forms::SetUpApplication(*QCoreApplication::instance()); }
  // The prompts are installed before the window is made, so the window only ever meets the fake
  // ones.
  void init() {
    prompts_ = std::make_unique<forms::TFakePrompts>();
    scoped_ = std::make_unique<forms::TScopedPrompts>(*prompts_);
    window_ = std::make_unique<TFrmMain>();
  }
  void cleanup() {
    // The window goes first, while the fake prompts are still installed for anything it asks
    // during teardown.
    window_.reset();
    scoped_.reset();
    prompts_.reset();
  }

  void templateItemsInsertAtTheCaretOfTheFocusedInputPane() {
    const QList<QAction*> categories = Menu(&W(), "MITemp")->actions();
    // Eleven template categories; the fifth holds the item whose data is 47, which is found by its
    // data rather than by its position.
    QCOMPARE(categories.size(), 11);
    QCOMPARE(categories[4]->text(), QStringLiteral("端数処理関数"));
    QCOMPARE(categories[10]->text(), QStringLiteral("変数"));
    QAction* round = nullptr;
    for (QAction* item : categories[4]->menu()->actions())
      if (item->data().toInt() == 47) round = item;
    QVERIFY(round);
    QVERIFY(round->text().startsWith(QStringLiteral("round")));

    W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&W()));
    W().MemInp->SetText("x=12.345");
    W().MemInp->setFocus();
    // On "x=12.345", start 2 and length 6 select "12.345", which the template replaces, giving
    // "x=round(,)" with the pane's CRLF line end.
    W().MemInp->SetSelStart(2);
    W().MemInp->SetSelLength(6);
    round->trigger();
    QCOMPARE(W().MemInp->Text(), std::string("x=round(,)\r\n"));

    // With the reference pane focused nothing is inserted.
    W().MemDsp->setFocus();
    round->trigger();
    QCOMPARE(W().MemInp->Text(), std::string("x=round(,)\r\n"));
  }

  void theLibraryMenuMirrorsTheFolderSortedWithoutFollowingLinks() {
    const std::string lib = MakeTestDir("lib");
    // The folder holds an empty subfolder, a subfolder with "R&D.kql", two libraries whose names
    // differ in case, a non-library file and a link back to the folder itself.
    for (const char* folder : {"/x", "/sub"}) QCOMPARE(mkdir((lib + folder).c_str(), 0700), 0);
    WriteLibrary(lib + "/b.kql", "b=2\r\n");
    WriteLibrary(lib + "/A.KQL", "a=1\r\n");
    WriteLibrary(lib + "/sub/R&D.kql", "r=3\r\n");
    WriteWholeFile(lib + "/c.txt", "");
    QCOMPARE(symlink(lib.c_str(), (lib + "/loop").c_str()), 0);

    // ApplyConfig rebuilds the library menu from this path.
    INIRec.CONF_LibPath = lib;
    W().ApplyConfig();
    QStringList lines;
    Describe(Menu(&W(), "MILibrary"), 0, lines);
    // Subfolders come first, then files in order ignoring case (A before b); "c.txt" and the link
    // are left out, the empty folder still gets a submenu, and "&" is doubled so it shows instead
    // of marking a shortcut.
    QCOMPARE(lines, QStringList({"+sub", "  R&&D.kql", "+x", "A.KQL", "b.kql"}));

    W().MemInp->SetText("12");
    W().MemInp->SetSelStart(1);
    FindItem(Menu(&W(), "MILibrary"), QStringLiteral("b.kql"))->trigger();
    // In "12" with the caret at 1, the library text goes in before the caret, the caret stays at
    // 1, and the note is marked modified.
    QCOMPARE(W().MemInp->Text(), std::string("1b=2\r\n2\r\n"));
    QCOMPARE(W().MemInp->SelStart(), 1);
    QVERIFY(W().MemInp->Modified());
    FindItem(Menu(&W(), "MILibrary"), QStringLiteral("R&&D.kql"))->trigger();
    // The second insert at the same caret lands before the first one.
    QCOMPARE(W().MemInp->Text(), std::string("1r=3\r\nb=2\r\n2\r\n"));

    // A file gone since the menu was built inserts nothing and says nothing.
    QVERIFY(QFile::remove(Q(lib + "/A.KQL")));
    FindItem(Menu(&W(), "MILibrary"), QStringLiteral("A.KQL"))->trigger();
    QCOMPARE(W().MemInp->Text(), std::string("1r=3\r\nb=2\r\n2\r\n"));
    QCOMPARE(prompts_->Messages().size(), size_t(0));

    // Making a library into the library folder lists it at once; the note
    // itself stays as it was.
    prompts_->QueueFile(Q(lib + "/made.kql"));
    Action(&W(), "MIMakeLibrary")->trigger();
    const forms::TFileRequest& request = prompts_->Files().back();
    QCOMPARE(request.Title, QStringLiteral("算式ライブラリの作成"));
    QCOMPARE(request.Folder, Q(lib));
    QCOMPARE(request.Filter, QStringLiteral("*.kql (*.kql)"));
    QCOMPARE(request.DefaultSuffix, QStringLiteral("kql"));
    lines.clear();
    Describe(Menu(&W(), "MILibrary"), 0, lines);
    // The menu is read from disk again: made.kql is added and the removed A.KQL is gone.
    QCOMPARE(lines, QStringList({"+sub", "  R&&D.kql", "+x", "b.kql", "made.kql"}));
    std::string text, errorText;
    QVERIFY(ReadLibraryFile(lib + "/made.kql", text, errorText));
    // The library holds the whole input text, and the note keeps its modified state and its empty
    // file name.
    QCOMPARE(text, W().MemInp->Text());
    QVERIFY(W().MemInp->Modified());
    QCOMPARE(W().FileName(), std::string());

    // A library folder that does not exist empties the menu without a word.
    INIRec.CONF_LibPath = lib + "/gone";
    W().ApplyConfig();
    QVERIFY(Menu(&W(), "MILibrary")->actions().isEmpty());
    QCOMPARE(prompts_->Messages().size(), size_t(0));
  }

  void theSupportPageOpensInTheBrowser() {
    // Both schemes are routed to OpenUrl and unset right after, so no browser starts and later
    // tests open URLs normally. Only one valid URL with a host is required, not any particular
    // one.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OpenUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "OpenUrl");
    Action(&W(), "MIHomePage")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(opened_.size(), 1);
    QVERIFY(opened_[0].isValid() && !opened_[0].host().isEmpty());
  }

  void documentSettingsSetTheEngineAndRecalculate() {
    INIDoc.CalFlg = true;
    INIDoc.CalType = 1;
    INIDoc.CalClm = 2;
    W().MemInp->SetText("10/3=a");
    W().MemDsp->SetText("stale");
    // With CalFlg on, CalType and CalClm become the engine's rounding mode and digits, and
    // applying recalculates, so the reference pane no longer holds "stale" (which Text() returns
    // with a CRLF added).
    W().ApplyDocSettings();
    QCOMPARE(CalcEngine->RoundMode, 1);
    QCOMPARE(CalcEngine->RoundDigits, 2);
    QVERIFY(W().MemDsp->Text() != "stale\r\n");

    INIDoc.CalFlg = false;
    // With CalFlg off, the engine goes back to mode -1 and 0 digits.
    W().ApplyDocSettings();
    QCOMPARE(CalcEngine->RoundMode, -1);
    QCOMPARE(CalcEngine->RoundDigits, 0);
  }

  void theSettingsDialogsApplyWhatTheyConfirm() {
    W().MemInp->SetColor(QColor(1, 2, 3));
    // Armed before the trigger, as the dialog runs modally inside it.
    WhenModal([](QWidget* dialog) { Press(dialog, "BtnCancel"); });
    Action(&W(), "MIConfig")->trigger();
    QCOMPARE(W().MemInp->Color(), QColor(1, 2, 3));
    WhenModal([](QWidget* dialog) { Press(dialog, "BtnOK"); });
    Action(&W(), "MIConfig")->trigger();
    // OK applies the stored background colour; the old pane colour is passed as the second
    // argument of the conversion.
    QCOMPARE(W().MemInp->Color(), forms::ColorToQColor(INIRec.CONF_InpColorBack, QColor(1, 2, 3)));

    // Confirmed document settings mark the note modified and reach the engine.
    QVERIFY(!W().MemInp->Modified());
    INIDoc.CalFlg = true;
    INIDoc.CalType = 2;
    INIDoc.CalClm = 4;
    // Reset so that the cancelled dialog's lack of effect on the engine can be seen.
    CalcEngine->RoundMode = -1;
    WhenModal([](QWidget* dialog) { Press(dialog, "BtnCancel"); });
    Action(&W(), "MIOption")->trigger();
    QVERIFY(!W().MemInp->Modified());
    QCOMPARE(CalcEngine->RoundMode, -1);
    // A hand-over while the dialog is open would give these settings to
    // another note: it is not taken.
    const std::string other = MakeTestDir("settings") + "/other.kqd";
    std::string errorText;
    QVERIFY(WriteDataFile(other, TINIDoc(), "o=1\r\n", errorText));
    // Busy is cleared so that only the open dialog stands in the way of the hand-over. The file
    // name staying empty afterwards shows the hand-over was refused, while OK still applies the
    // settings to the current note.
    WhenModal([&](QWidget* dialog) {
      editor::Busy = 0;
      W().WMCopyData(other);
      Press(dialog, "BtnOK");
    });
    Action(&W(), "MIOption")->trigger();
    QCOMPARE(W().FileName(), std::string());
    QVERIFY(W().MemInp->Modified());
    QCOMPARE(W().PanelText(1), QStringLiteral("変更あり"));
    QCOMPARE(CalcEngine->RoundMode, 2);
    QCOMPARE(CalcEngine->RoundDigits, 4);
  }

  void environmentSettingsReachEachPane() {
    INIRec.CONF_InpLeftBar = true;
    INIRec.CONF_InpTopBar = false;
    INIRec.CONF_InpWordWrap = true;
    INIRec.CONF_InpWrapByte = 60;
    INIRec.CONF_InpModeLeftBar = true;
    INIRec.CONF_InpFontType = "IPAGothic";
    INIRec.CONF_InpFontSize = 14;
    INIRec.CONF_InpColorBack = clCream;
    INIRec.CONF_InpColorStr = clNavy;
    INIRec.CONF_InpColorInt = clRed;
    INIRec.CONF_InpColorComment = clTeal;
    INIRec.CONF_InpColorReserve = clPurple;
    INIRec.CONF_InpColorLeftBar = clSilver;
    INIRec.CONF_InpColorTopBar = clGray;
    INIRec.CONF_InpBoldInt = false;
    INIRec.CONF_InpBoldComment = true;
    INIRec.CONF_InpBoldReserve = true;
    INIRec.CONF_DspLeftBar = false;
    INIRec.CONF_DspTopBar = true;
    INIRec.CONF_DspFontType = "No Such Font";
    INIRec.CONF_DspFontSize = 51;
    INIRec.CONF_DspColorBack = clMoneyGreen;
    INIRec.CONF_DspColorInt = clBlue;
    INIRec.CONF_DspBoldInt = true;
    // Bold off for numbers keeps their other style flags.
    editor::TEditorView view = W().MemInp->View();
    // Bold and italic are set on numbers beforehand; with CONF_InpBoldInt false, only italic is
    // expected to remain.
    view.Colors.Int.Style = editor::fsBold | editor::fsItalic;
    W().MemInp->SetView(view);
    // The reference pane's Str colours are kept, to show that applying leaves them unchanged.
    const editor::TEditorColor dspComments = W().MemDsp->View().Colors.Str;

    W().ApplyConfig();
    const TEditor* inp = W().MemInp;
    QVERIFY(inp->Leftbar().Visible);
    QCOMPARE(inp->Leftbar().ShowNumberMode, editor::nmLine);
    QVERIFY(!inp->Ruler().Visible);
    QVERIFY(inp->WordWrap());
    QCOMPARE(inp->WrapOption().WrapByte, 60);
    QCOMPARE(inp->font().family(), QStringLiteral("IPAGothic"));
    QCOMPARE(inp->font().pointSize(), 14);
    QCOMPARE(inp->Color(), forms::ColorToQColor(clCream));
    QCOMPARE(inp->FontColor(), forms::ColorToQColor(clNavy));
    QCOMPARE(inp->View().Colors.Int.Color, forms::ColorToQColor(clRed));
    QCOMPARE(inp->View().Colors.Int.Style, int(editor::fsItalic));
    QCOMPARE(inp->View().Colors.Str.Color, forms::ColorToQColor(clTeal));
    QCOMPARE(inp->View().Colors.Str.Style & editor::fsBold, int(editor::fsBold));
    QCOMPARE(inp->View().Colors.Reserve.Color, forms::ColorToQColor(clPurple));
    QCOMPARE(inp->View().Colors.Reserve.Style & editor::fsBold, int(editor::fsBold));
    QCOMPARE(inp->Leftbar().BkColor, forms::ColorToQColor(clSilver));
    QCOMPARE(inp->Ruler().BkColor, forms::ColorToQColor(clGray));

    const TEditor* dsp = W().MemDsp;
    QVERIFY(!dsp->Leftbar().Visible);
    QVERIFY(dsp->Ruler().Visible);
    QCOMPARE(dsp->font().family(), QStringLiteral("ＭＳ ゴシック"));  // not installed: the default
    // The 51-point size is not kept either: the default 10 points is expected.
    QCOMPARE(dsp->font().pointSize(), 10);
    QCOMPARE(dsp->Color(), forms::ColorToQColor(clMoneyGreen));
    QCOMPARE(dsp->View().Colors.Int.Color, forms::ColorToQColor(clBlue));
    QCOMPARE(dsp->View().Colors.Int.Style & editor::fsBold, int(editor::fsBold));
    QCOMPARE(dsp->View().Colors.Str.Color, dspComments.Color);  // the reference pane has no comments
    // The substitution gives the default font a real face.
    QCOMPARE(QFontInfo(dsp->font()).family(), QStringLiteral("IPAGothic"));
  }
};

TABULO_QTEST_MAIN(TestUnitMainTemplate)
#include "UnitMainTemplateTest.moc"
