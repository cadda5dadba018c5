// The find and replace dialogs, offscreen: what they hand back, their keys,
// and their histories and settings kept through the options store.
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>

#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "documents/LibINI.h"
#include "editor/dialogs/HReplfm.h"
#include "editor/dialogs/HSchfm.h"
#include "editor/dialogs/SearchDialogParts.h"
#include "editor/core/PaneSearch.h"
#include "tests/support/FakePrompts.h"
#include "forms/QtCp932.h"

using namespace editor;

namespace {

// Runs a dialog shown without a modal loop: `act` plays the user's part and
// ends it (a button, a key); a dialog still open afterwards counts as closed
// by its close box.
class ScopedRunner {
 public:
  // The runner installed here replaces the dialog's modal run for as long as this object lives,
  // and the runner it displaces is kept so the destructor can put it back.
  explicit ScopedRunner(std::function<void(QDialog&)> act) {
    previous_ = SetSearchDialogRunner([act = std::move(act)](QDialog& dialog) {
      // The result starts as Rejected, so an act that never presses OK reads as a cancel.
      dialog.setResult(QDialog::Rejected);
      dialog.show();
      act(dialog);
      // A dialog still showing after the act is rejected the way a close box would end it, so no
      // later test finds it open.
      if (dialog.isVisible()) dialog.reject();
      return dialog.result();
    });
  }
  // Puts back whichever runner was in place before, so each runner's effect ends with its scope.
  ~ScopedRunner() { SetSearchDialogRunner(std::move(previous_)); }

 private:
  TSearchDialogRunner previous_;
};

// What the user types over the field's text (any characters; key clicks take Latin-1 only).
void Type(QComboBox* combo, const QString& text) {
  // Selecting everything first makes the insert replace the field's whole text instead of adding
  // to it.
  combo->lineEdit()->selectAll();
  combo->lineEdit()->insert(text);
}

// Entries come back in the drop-down's order, index 0 first, which is where the most recent
// history entry stands.
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// The options as a fresh start would read them after a save.
void SaveAndReload() {
  std::string error;
  // QVERIFY here returns from this helper only, so a failed save is reported but the calling test
  // goes on.
  QVERIFY(SaveOptions(INIRec, error));
  // Clearing the record before loading means every value read afterwards comes from the saved
  // store, not from what stayed in memory.
  INIRec = TINIRec();
  LoadOptions(INIRec);
}

}  // namespace

class TestSearchDialogs : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every slot, and the table-driven tests call it again per case; the histories are
  // cleared after loading so entries left in the store by an earlier run do not show.
  void init() {
    INIRec = TINIRec();
    LoadOptions(INIRec);
    INIRec.SCHFM_SearchItems.clear();
    INIRec.REPLFM_SearchItems.clear();
    INIRec.REPLFM_ReplaceItems.clear();
  }

  void FindHandsBackTextAndOptionBits() {
    struct Case {
      const char* name;
      std::function<void(TFrmSearch&)> set;
      uint16_t bits;
    };
    const Case cases[] = {
        {"defaults: forward", [](TFrmSearch&) {}, SearchForward},
        {"backward", [](TFrmSearch& f) { f.findChild<QAbstractButton*>("GrpDirectionItem0")->click(); }, 0},
        {"match case", [](TFrmSearch& f) { f.chkMatchCase->setChecked(true); }, SearchForward | SearchMatchCase},
        {"whole word", [](TFrmSearch& f) { f.chkWholeWord->setChecked(true); }, SearchForward | SearchWholeWord},
        {"widths equal", [](TFrmSearch& f) { f.chkNoMatchZenkaku->setChecked(true); }, SearchForward | SearchNoZenHan},
        {"line breaks and blanks", [](TFrmSearch& f) { f.chkIncludeCRLF->setChecked(true); },
         SearchForward | SearchIgnoreLineBreaks | SearchIgnoreSpaces},
    };
    for (const Case& c : cases) {
      // Each case starts from the stored defaults again, so a box checked and stored by the
      // previous case's OK does not show up checked in the next.
      init();
      ScopedRunner runner([&](QDialog& d) {
        auto& form = static_cast<TFrmSearch&>(d);
        Type(form.CmbFindItem, QStringLiteral("abc"));
        c.set(form);
        form.btnOK->click();
      });
      std::string text = "old";
      // Starting with every bit set shows the dialog writes the whole value rather than adding
      // bits: the backward case must come back as exactly 0.
      uint16_t bits = 0xFFFF;
      QVERIFY2(ExecSearchDialog(text, bits, ""), c.name);
      QCOMPARE(text, std::string("abc"));
      QCOMPARE(bits, c.bits);
    }
  }

  void CancelledOrEmptyFindGivesNothing() {
    {
      ScopedRunner runner([](QDialog& d) {
        auto& form = static_cast<TFrmSearch&>(d);
        Type(form.CmbFindItem, QStringLiteral("abc"));
        form.chkMatchCase->setChecked(true);
        // Escape in the text field cancels; even then the outputs are cleared, so "before" becomes
        // empty and 3 becomes 0.
        QTest::keyClick(form.CmbFindItem->lineEdit(), Qt::Key_Escape);
      });
      std::string text = "before";
      uint16_t bits = 3;
      QVERIFY(!ExecSearchDialog(text, bits, ""));
      QCOMPARE(text, std::string());
      QCOMPARE(bits, uint16_t(0));
      // Cancel stores nothing.
      QVERIFY(!INIRec.SCHFM_MatchCase);
      QVERIFY(INIRec.SCHFM_SearchItems.empty());
    }
    {
      // OK on an empty text stores the settings and gives nothing.
      ScopedRunner runner([](QDialog& d) {
        auto& form = static_cast<TFrmSearch&>(d);
        form.chkWholeWord->setChecked(true);
        form.btnOK->click();
      });
      std::string text;
      uint16_t bits = 0;
      QVERIFY(!ExecSearchDialog(text, bits, ""));
      QVERIFY(INIRec.SCHFM_WholeWord);
    }
  }

  void EnterPressesOkFromTheTextField() {
    ScopedRunner runner([](QDialog& d) {
      auto& form = static_cast<TFrmSearch&>(d);
      Type(form.CmbFindItem, QStringLiteral("xy"));
      // Return pressed inside the combo's line edit acts as the OK button, so the typed text is
      // handed back.
      QTest::keyClick(form.CmbFindItem->lineEdit(), Qt::Key_Return);
    });
    std::string text;
    uint16_t bits = 0;
    QVERIFY(ExecSearchDialog(text, bits, ""));
    QCOMPARE(text, std::string("xy"));
  }

  void HistoryOrderLimitAndQuotingThroughTheStore() {
    // Each call opens the find dialog, records what it shows on opening, types `typed` unless it
    // is null, presses OK, then saves and reloads, so the next call sees only what survived the
    // store.
    auto search = [](const QString& typed, QStringList* shownItems = nullptr, QString* shownText = nullptr,
                     const std::string& init = "") {
      ScopedRunner runner([&](QDialog& d) {
        auto& form = static_cast<TFrmSearch&>(d);
        if (shownItems) *shownItems = Items(form.CmbFindItem);
        if (shownText) *shownText = form.CmbFindItem->currentText();
        if (!typed.isNull()) Type(form.CmbFindItem, typed);
        form.btnOK->click();
      });
      std::string text;
      uint16_t bits = 0;
      ExecSearchDialog(text, bits, init);
      SaveAndReload();
    };
    // Eleven searches, t1 to t11, push the history one past its limit of ten.
    for (int i = 1; i <= 11; ++i) search(QStringLiteral("t%1").arg(i));
    QStringList items;
    QString shown;
    // Items are captured when the dialog opens, before t5 is added, so they still show t11 first
    // and t2 last.
    search(QStringLiteral("t5"), &items);
    QCOMPARE(items.size(), 10);
    QCOMPARE(items.first(), QStringLiteral("t11"));
    QCOMPARE(items.last(), QStringLiteral("t2"));  // t1 was pushed out
    // Items captured here show the previous call's t5 moved to the top; T5 itself is added after
    // the capture.
    search(QStringLiteral("T5"), &items);
    QCOMPARE(items.mid(0, 2), (QStringList{"t5", "t11"}));  // moved up, not twice
    // Texts needing quotes come back unchanged after a fresh start.
    const QStringList odd{QStringLiteral("a b"), QStringLiteral("x,y"), QStringLiteral("say \"hi\""),
                          QStringLiteral("全角　空白")};
    // A blank byte, a comma, double quotes, and an ideographic blank: each a case for the store's
    // quoting.
    for (const QString& t : odd) search(t);
    // A null text types nothing, so the field keeps whatever the dialog put in it on opening.
    search(QString(), &items, &shown);
    // T5 and t5 are both kept: entries that differ only in letter case count as different.
    QCOMPARE(items.mid(0, 6), (QStringList{odd[3], odd[2], odd[1], odd[0], "T5", "t5"}));
    QCOMPARE(shown, odd[3]);  // the most recent text stands in the field
    // The ideographic blank is no blank byte: that text needs no quotes.
    const std::string stored = U8(INIRec.SCHFM_SearchItems);
    // Entries are joined by commas; one holding a blank byte, a comma or a quote is wrapped in
    // double quotes, with inner quotes doubled, e.g. say "hi" is stored as "say ""hi""".
    QVERIFY2(stored.starts_with("全角　空白,\"say \"\"hi\"\"\",\"x,y\",\"a b\",T5,t5,"), stored.c_str());
    // With a selection the dialog opens with it instead.
    search(QString(), nullptr, &shown, SJ("選択"));
    QCOMPARE(shown, QStringLiteral("選択"));
  }

  void HistoryFieldAddsNothingAndCompletesWithCaseKept() {
    // Built directly rather than through ExecSearchDialog, so no runner and none of the OK
    // handling that adds to the history take part.
    TFrmSearch form;
    form.show();
    // NoInsert keeps the combo from adding the typed text itself on Return, and the completer
    // matches letter case exactly.
    QCOMPARE(form.CmbFindItem->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(form.CmbFindItem->completer()->caseSensitivity(), Qt::CaseSensitive);
    QTest::keyClicks(form.CmbFindItem->lineEdit(), "abc");
    QTest::keyClick(form.CmbFindItem->lineEdit(), Qt::Key_Return);
    // Only the dialog's OK put the text into the history.
    QCOMPARE(Items(form.CmbFindItem), QStringList{"abc"});
  }

  void FieldsRefuseCharactersOutsideCodePage932() {
    // The fake prompts collect the error box instead of showing it, for as long as the scoped
    // object lives.
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scoped(prompts);
    TFrmReplace form;
    form.show();
    QTest::keyClicks(form.CmbRepItem->lineEdit(), "ab");
    // A key event carrying a character code page 932 has no form for; keyClicks could not send it.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("😀"));
    QApplication::sendEvent(form.CmbRepItem->lineEdit(), &press);
    QCOMPARE(form.CmbRepItem->currentText(), QStringLiteral("ab"));
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QCOMPARE(prompts.Messages()[0].Caption, QStringLiteral("エラー"));
  }

  void ReplaceHandsBackTextsAndButtonBits() {
    struct Case {
      const char* name;
      const char* button;
      bool confirm;
      uint16_t bits;
    };
    const Case cases[] = {
        {"OK", "btnOK", true, SearchForward | SearchReplace | SearchConfirm},
        {"all", "btnAll", true, SearchForward | SearchReplaceAll | SearchConfirm},
        {"all without confirmation", "btnAll", false, SearchForward | SearchReplaceAll},
    };
    for (const Case& c : cases) {
      init();
      bool confirmShownChecked = false;
      // The confirm box's state is read on opening, before the act sets it for the case.
      ScopedRunner runner([&](QDialog& d) {
        auto& form = static_cast<TFrmReplace&>(d);
        confirmShownChecked = form.chkReplaceConfirm->isChecked();
        Type(form.CmbFindItem, QStringLiteral("a"));
        Type(form.CmbRepItem, QStringLiteral("b"));
        form.chkReplaceConfirm->setChecked(c.confirm);
        // The button is looked up by object name so the table can name it as a string.
        form.findChild<QPushButton*>(c.button)->click();
      });
      std::string search, replace;
      uint16_t bits = 0;
      QVERIFY2(ExecReplaceDialog(search, replace, bits, ""), c.name);
      QVERIFY(confirmShownChecked);  // every time, whatever was chosen before
      QCOMPARE(search, std::string("a"));
      QCOMPARE(replace, std::string("b"));
      QCOMPARE(bits, c.bits);
    }
  }

  void ReplaceWithoutReplacementGivesNothingButKeepsTheHistory() {
    ScopedRunner runner([](QDialog& d) {
      auto& form = static_cast<TFrmReplace&>(d);
      Type(form.CmbFindItem, QStringLiteral("a"));
      form.btnOK->click();
    });
    // Non-empty outputs and bits of 5 show that a refused replace clears all three.
    std::string search = "x", replace = "y";
    uint16_t bits = 5;
    QVERIFY(!ExecReplaceDialog(search, replace, bits, ""));
    QCOMPARE(search + replace, std::string());
    QCOMPARE(bits, uint16_t(0));
    QCOMPARE(INIRec.REPLFM_SearchItems, std::string("a"));
    QCOMPARE(INIRec.REPLFM_ReplaceItems, std::string());
  }

  void FindAndReplaceKeepSeparateSettings() {
    {
      // The find dialog stores its history and match case apart from the replace dialog's fields.
      ScopedRunner runner([](QDialog& d) {
        auto& form = static_cast<TFrmSearch&>(d);
        Type(form.CmbFindItem, QStringLiteral("only-find"));
        form.chkMatchCase->setChecked(true);
        form.btnOK->click();
      });
      std::string t;
      uint16_t b = 0;
      ExecSearchDialog(t, b, "");
    }
    SaveAndReload();
    QStringList items;
    // Starting at true proves the replace dialog really showed its box unchecked.
    bool matchCase = true;
    // The act presses nothing, so the runner rejects the dialog and ExecReplaceDialog gives false.
    ScopedRunner runner([&](QDialog& d) {
      auto& form = static_cast<TFrmReplace&>(d);
      items = Items(form.CmbFindItem);
      matchCase = form.chkMatchCase->isChecked();
    });
    std::string s, r;
    uint16_t b = 0;
    QVERIFY(!ExecReplaceDialog(s, r, b, ""));
    QVERIFY(items.isEmpty());
    QVERIFY(!matchCase);
  }
};

TABULO_QTEST_MAIN(TestSearchDialogs)
#include "SearchDialogsTest.moc"
