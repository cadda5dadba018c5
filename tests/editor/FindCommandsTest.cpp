// The Edit and Find commands and the variable list on the real main window,
// offscreen: find and find again with the option bits, replace with each
// answer, the error search, the edit commands and their menu states.
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>

#include "tests/editor/MainWindowParts.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "documents/LibINI.h"
#include "documents/LibTabulo.h"
#include "editor/dialogs/HReplfm.h"
#include "editor/dialogs/HSchfm.h"
#include "editor/dialogs/SearchDialogParts.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitAutoComp.h"
#include "editor/main/UnitMain.h"
#include "editor/core/PaneSearch.h"
#include "editor/core/UnitMainFindRules.h"
#include "tests/support/FakePrompts.h"
#include "forms/QtCp932.h"

using namespace editor;

namespace {

struct FindInput {
  QString text;
  bool forward = true, matchCase = false, wholeWord = false, noZenHan = false, ignoreBreaks = false;
};

// Fills the find part of a search dialog by widget object name. A forward search checks
// GrpDirectionItem1 and a backward one checks GrpDirectionItem0; the four option boxes are always
// set, so nothing left over from an earlier search carries into this one.
void SetOptions(QDialog& d, const FindInput& in, bool replace) {
  auto set = [&](const char* name, bool on) { d.findChild<QAbstractButton*>(name)->setChecked(on); };
  set(in.forward ? "GrpDirectionItem1" : "GrpDirectionItem0", true);
  set("chkMatchCase", in.matchCase);
  set("chkWholeWord", in.wholeWord);
  set("chkNoMatchZenkaku", in.noZenHan);
  set("chkIncludeCRLF", in.ignoreBreaks);
  // Selecting all before inserting replaces whatever the combo's edit already holds, such as the
  // pane's selection the dialog opens with, so the field ends up holding exactly in.text.
  auto* find = d.findChild<QComboBox*>("CmbFindItem");
  find->lineEdit()->selectAll();
  find->lineEdit()->insert(in.text);
  (void)replace;
}

// Fake prompts that look at the window whenever a message is shown.
class TWatchingPrompts : public forms::TFakePrompts {
 public:
  // Runs before the fake answer is returned, so a test can inspect the window at the moment the
  // box would appear.
  std::function<void(const forms::TMessageRequest&)> OnMessage;
  QMessageBox::StandardButton Message(QWidget* parent, const forms::TMessageRequest& request) override {
    if (OnMessage) OnMessage(request);
    return TFakePrompts::Message(parent, request);
  }
};

// Counts the window's evaluations of the note (each gives the reference pane
// its text) and remembers the input of the last one (at first the note as it
// stands, evaluated when it was set).
struct TEvaluations {
  // The count starts at zero and input starts as the note's current text. The connection counts
  // each Change of the reference pane and records the note text seen then. The lambda captures
  // this, so the object must stay where it was built while connected.
  explicit TEvaluations(TFrmMain& w)
      : input(w.MemInp->Text()), connection(QObject::connect(w.MemDsp, &TEditor::Change, w.MemDsp, [this, &w] {
          ++count;
          input = w.MemInp->Text();
        })) {}
  // Disconnecting is needed because the lambda holds this and the window; a later Change would
  // otherwise write into a destroyed object.
  ~TEvaluations() { QObject::disconnect(connection); }
  std::string input;
  QMetaObject::Connection connection;
  int count = 0;
};

// What a replace command leaves behind: the text, the selection, each undo
// step back (text and caret), and what the user was shown.
struct TReplaceOutcome {
  std::string text;
  int selStart = 0, selLength = 0;
  std::vector<std::pair<std::string, int>> undo;
  QStringList shown;
  bool operator==(const TReplaceOutcome&) const = default;
};

// Messages are collected from index firstMessage on, as "Caption: Text". The pane is then undone
// until CanUndo is false, recording text and caret after each step. This uses up the pane's undo
// history, so call it only after everything else about the pane has been checked.
TReplaceOutcome Outcome(TEditor& pane, const forms::TFakePrompts& prompts, size_t firstMessage) {
  TReplaceOutcome o{pane.Text(), pane.SelStart(), pane.SelLength(), {}, {}};
  for (size_t i = firstMessage; i < prompts.Messages().size(); ++i)
    o.shown << prompts.Messages()[i].Caption + ": " + prompts.Messages()[i].Text;
  while (pane.CanUndo()) {
    pane.Undo();
    o.undo.emplace_back(pane.Text(), pane.SelStart());
  }
  return o;
}

}  // namespace

// Drives the real main window through its actions, looked up by object name. Search dialogs go
// through one runner installed in initTestCase, which applies dialogAct_.
class TestFindCommands : public QObject {
  Q_OBJECT

  std::unique_ptr<TFrmMain> w_;
  // Owned here; scoped_ routes the program's prompts to it while scoped_ exists, so scoped_ must
  // be destroyed first, as cleanup does.
  std::unique_ptr<TWatchingPrompts> prompts_;
  std::unique_ptr<forms::TScopedPrompts> scoped_;
  // What the next dialog does; null: closed without a choice.
  std::function<void(QDialog&)> dialogAct_;
  // Counts dialogs the runner has run since the last init; tests reset it to count only the
  // dialogs of later commands.
  int dialogs_ = 0;

  // The UTF-8 text is converted with SJ before it is set. The empty check fails the test if the
  // conversion or SetText produced nothing.
  void SetNote(const char* utf8) {
    w_->MemInp->SetText(SJ(utf8));
    QCOMPARE(w_->MemInp->Text().empty(), false);
  }
  // Panes hold CP932 bytes; converting lets the selection be compared with QString literals.
  QString Sel(TEditor* pane) const { return forms::FromCp932(pane->SelText()); }
  // Counts every message captioned 情報 since init, which is the caption of the not-found box.
  // Callers compare against totals, not against increments.
  int NotFoundBoxes() const {
    int n = 0;
    for (const auto& m : prompts_->Messages()) n += m.Caption == QStringLiteral("情報");
    return n;
  }
  // dialogAct_ stays set after the command, so a later MIFind in the same test repeats this input
  // unless it is replaced or cleared.
  void Find(const FindInput& in) {
    dialogAct_ = [in](QDialog& d) {
      SetOptions(d, in, false);
      d.findChild<QPushButton*>("btnOK")->click();
    };
    Action(w_.get(), "MIFind")->trigger();
  }
  // button names the dialog button to press, for example btnOK for one replacement or btnAll for
  // all of them; confirm sets the box that asks before each hit.
  void Replace(const FindInput& in, const QString& with, const char* button, bool confirm) {
    dialogAct_ = [=](QDialog& d) {
      SetOptions(d, in, true);
      auto* rep = d.findChild<QComboBox*>("CmbRepItem");
      rep->lineEdit()->selectAll();
      rep->lineEdit()->insert(with);
      d.findChild<QAbstractButton*>("chkReplaceConfirm")->setChecked(confirm);
      d.findChild<QPushButton*>(button)->click();
    };
    Action(w_.get(), "MIReplace")->trigger();
  }

 private slots:
  // Installed once for every test. The result is set to Rejected first, so a dialog the act leaves
  // open counts as cancelled. The dialog is shown so that clicks and isVisible behave as on
  // screen.
  void initTestCase() {
    SetSearchDialogRunner([this](QDialog& dialog) {
      ++dialogs_;
      dialog.setResult(QDialog::Rejected);
      dialog.show();
      if (dialogAct_) dialogAct_(dialog);
      // A dialog still visible after the act was not closed by any button, so it is rejected to
      // end it the way closing without a choice would.
      if (dialog.isVisible()) dialog.reject();
      return dialog.result();
    });
  }

  // Calls cleanup first because table-driven tests call init and cleanup for each case as well as
  // the framework's own calls. The prompts are installed before the window is built, and the test
  // waits for activation so focus and caret positions are real.
  void init() {
    cleanup();
    prompts_ = std::make_unique<TWatchingPrompts>();
    scoped_ = std::make_unique<forms::TScopedPrompts>(*prompts_);
    w_ = std::make_unique<TFrmMain>();
    w_->ShowInpOnly();
    w_->ShowDivS();
    w_->show();
    w_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    w_->MemInp->setFocus();
    dialogAct_ = nullptr;
    dialogs_ = 0;
  }
  // The window is destroyed before the prompts, so anything it shows while closing still goes to
  // the fake prompts.
  void cleanup() {
    if (w_) w_->MemInp->SetModified(false);  // no save question at closing
    w_.reset();
    scoped_.reset();
    prompts_.reset();
  }

  // Each case searches the same two-line note and records the selection after Find and after each
  // find-again. For example "whole words" with "abc" stops at "abc" and "ABC" but not at "ａｂｃ" or
  // "abcd", then reports not found.
  void FindWithEachOptionBit() {
    struct Case {
      const char* name;
      FindInput in;
      QStringList hits;  // the selections of find, then of each F3 (or F4) until nothing more
    };
    // Line 1: "abc ABC ａｂｃ abcd"; line 2: "a b" over a line break "c".
    const Case cases[] = {
        {"case ignored", {"abc"}, {"abc", "ABC", "abc"}},
        {"case kept", {"ABC", true, true}, {"ABC"}},
        {"whole words", {"abc", true, false, true}, {"abc", "ABC"}},
        {"full and half width equal", {"abc", true, false, false, true}, {"abc", "ABC", "ａｂｃ", "abc"}},
        {"full-width pattern", {"ＡＢＣ", true, false, false, true}, {"abc", "ABC", "ａｂｃ", "abc"}},
        {"line breaks and blanks skipped", {"abc", true, true, false, false, true}, {"abc", "abc", "a b\r\nc"}},
        {"backward from the end", {"abc", false}, {"abc", "ABC", "abc"}},
    };
    for (const Case& c : cases) {
      init();
      SetNote("abc ABC ａｂｃ abcd\r\na b\r\nc");
      // A backward search starts with the caret at the end of the note and continues with MIPrev.
      if (!c.in.forward) w_->MemInp->SetSelStart(static_cast<int>(w_->MemInp->Text().size()));
      Find(c.in);
      QStringList hits;
      // The limit of ten is only a stop in case no not-found box ever appears; the hit is recorded
      // before the next search runs.
      for (int i = 0; i < 10 && NotFoundBoxes() == 0; ++i) {
        hits << Sel(w_->MemInp);
        (c.in.forward ? Action(w_.get(), "MINextFind") : Action(w_.get(), "MIPrev"))->trigger();
      }
      QVERIFY2(hits == c.hits, qPrintable(QString::fromUtf8(c.name) + ": " + hits.join('|')));
      // The last message must be the not-found box naming the searched text with an information
      // icon.
      const forms::TMessageRequest& box = prompts_->Messages().back();
      QCOMPARE(box.Text, QStringLiteral("検索文字列 %1\r\nは見つかりませんでした。").arg(c.in.text));
      QCOMPARE(box.Icon, QMessageBox::Information);
      cleanup();
    }
  }

  // Find-again before any search selects nothing. A cancelled dialog clears the search text, so
  // find-again still does nothing. dialogs_ of 1 shows that find-again opened no dialog itself.
  void FindAgainNeedsASearchAndKeepsTheDirection() {
    SetNote("x1 x2 x3");
    Action(w_.get(), "MINextFind")->trigger();  // before any search
    QCOMPARE(w_->MemInp->SelLength(), 0);
    dialogAct_ = nullptr;  // cancelled: the search text is gone
    Action(w_.get(), "MIFind")->trigger();
    Action(w_.get(), "MINextFind")->trigger();
    QCOMPARE(w_->MemInp->SelLength(), 0);
    QCOMPARE(dialogs_, 1);

    // In "x1 x2 x3" the x's stand at 0, 3 and 6. MIPrev from 3 reaches 0, a second MIPrev finds
    // nothing, and MINextFind from 0 reaches 3 again, with that single not-found box as the only
    // message.
    Find({"x"});
    QCOMPARE(w_->MemInp->SelStart(), 0);
    Action(w_.get(), "MINextFind")->trigger();
    QCOMPARE(w_->MemInp->SelStart(), 3);
    Action(w_.get(), "MIPrev")->trigger();  // toward the start
    QCOMPARE(w_->MemInp->SelStart(), 0);
    Action(w_.get(), "MIPrev")->trigger();
    QCOMPARE(NotFoundBoxes(), 1);
    Action(w_.get(), "MINextFind")->trigger();  // forward again
    QCOMPARE(w_->MemInp->SelStart(), 3);
    QVERIFY(prompts_->Messages().size() == 1);
  }

  // With the reference pane focused, find selects there and leaves the input pane's selection
  // empty.
  void FindWorksOnTheFocusedPaneReplaceOnlyOnTheInputPane() {
    SetNote("1 = a\r\na = b");
    w_->MemDsp->setFocus();
    w_->MemDsp->SetSelStart(0);
    Find({"b"});
    QCOMPARE(Sel(w_->MemDsp), QStringLiteral("b"));
    QCOMPARE(w_->MemInp->SelLength(), 0);
    // Reset so the check below counts only dialogs opened by replace and error search, which must
    // open none while the reference pane is active.
    dialogs_ = 0;
    Action(w_.get(), "MIReplace")->trigger();
    Action(w_.get(), "MIErrFind")->trigger();
    QCOMPARE(dialogs_, 0);
    // The dialog opens with the pane's selection.
    QString shown;
    // The act only reads the combo and presses nothing, so the runner rejects the dialog.
    dialogAct_ = [&](QDialog& d) { shown = d.findChild<QComboBox*>("CmbFindItem")->currentText(); };
    Action(w_.get(), "MIFind")->trigger();
    QCOMPARE(shown, QStringLiteral("b"));
  }

  // Each case replaces "a" in "a a a" with "X". The queued answers are taken by successive
  // confirmation boxes, and NoButton stands for a box closed without a choice. asked is the number
  // of 確認 boxes expected.
  void ReplaceOneAllAndEachAnswer() {
    struct Case {
      const char* name;
      const char* button;
      bool confirm;
      std::vector<QMessageBox::StandardButton> answers;
      const char* result;
      int asked;
    };
    using B = QMessageBox;
    const Case cases[] = {
        {"OK: the first hit", "btnOK", false, {}, "X a a", 0},
        {"all", "btnAll", false, {}, "X X X", 0},
        {"OK, confirmed No", "btnOK", true, {B::No}, "a a a", 1},
        {"OK, confirmed Yes", "btnOK", true, {B::Yes}, "X a a", 1},
        {"all, Yes No Yes", "btnAll", true, {B::Yes, B::No, B::Yes}, "X a X", 3},
        {"all, Cancel at the second", "btnAll", true, {B::Yes, B::Cancel}, "X a a", 2},
        {"all, All at the first", "btnAll", true, {B::YesToAll}, "X X X", 1},
        {"all, closed at the first", "btnAll", true, {B::NoButton}, "a a a", 1},
    };
    for (const Case& c : cases) {
      init();
      SetNote("a a a");
      for (auto a : c.answers) prompts_->QueueMessage(a);
      Replace({"a"}, "X", c.button, c.confirm);
      // The expected text gains a trailing "\r\n" because the pane's text ends with a line break
      // after SetText, as the other comparisons show.
      QCOMPARE(forms::FromCp932(w_->MemInp->Text()), QString::fromUtf8(c.result) + "\r\n");
      int asked = 0;
      for (const auto& m : prompts_->Messages()) asked += m.Caption == QStringLiteral("確認");
      QCOMPARE(asked, c.asked);
      // Only cases that replace nothing are checked here, because then the caret still stands at
      // the first hit the question was asked about.
      if (c.asked > 0 && QByteArray(c.result) == "a a a") {
        const forms::TMessageRequest& q = prompts_->Messages().front();
        QCOMPARE(q.Text, QStringLiteral(" a   を\r\n X   に 置き換えますか？"));
        QCOMPARE(q.Buttons, B::Yes | B::No | B::Cancel | B::YesToAll);
        QCOMPARE(q.ButtonTexts.size(), 4);
        QCOMPARE(q.ButtonTexts[3].second, QStringLiteral("すべて(&A)"));
        // Above the caret's row, or below it at the top of the screen (the
        // caret still stands at the hit, which was not replaced).
        QVERIFY(q.Place);
        const QPoint caret = w_->MemInp->mapToGlobal(w_->MemInp->CaretPos());
        // Box 200x100 with frame margins 1, 20, 1, 1 gives an outer height of 121. x is the
        // caret's x + 2 + the left margin. With caret y 300 and row 16, 300-121-16 = 163 ≥ 0, so
        // the box goes above, at 163 + 20 = 183.
        const QPoint at = q.Place(QSize(200, 100), QMargins(1, 20, 1, 1));
        QCOMPARE(at.x(), caret.x() + 2 + 1);
        const int row = w_->MemInp->RowHeight();
        QCOMPARE(at.y(), (caret.y() - 121 - row >= 0 ? caret.y() - 121 - row : caret.y() + row) + 20);
      }
      // Modified must be set exactly when some replacement was made.
      QVERIFY(w_->MemInp->Modified() == (QByteArray(c.result) != "a a a"));
      cleanup();
    }
  }

  // The replacement contains the search text, so replace all must move past each inserted "aa" and
  // end with one not-found box. The backward, case-insensitive run must give the same text, and
  // the total of not-found boxes grows to 2.
  void ReplacementHoldingTheSearchTextEnds() {
    SetNote("a\r\nba");
    Replace({"a"}, "aa", "btnAll", false);
    QCOMPARE(w_->MemInp->Text(), std::string("aa\r\nbaa\r\n"));
    QCOMPARE(NotFoundBoxes(), 1);
    SetNote("a\r\nba");
    w_->MemInp->SetSelStart(static_cast<int>(w_->MemInp->Text().size()));
    Replace({"A", false}, "aa", "btnAll", false);
    QCOMPARE(w_->MemInp->Text(), std::string("aa\r\nbaa\r\n"));
    QCOMPARE(NotFoundBoxes(), 2);
  }

  // すべて置換 leaves what replacing the hits one by one, each evaluated,
  // leaves, but evaluates the note only before what it shows the user.
  void ReplaceAllEvaluatesOnceWithTheStepByStepOutcome() {
    // 70 hits: more than the undo steps kept (64). Each line refers to the
    // one before, so the reference text changes with every replacement.
    std::string note = "1 = a0\r\n";
    // Line i reads "a{i-1} + 1 = a{i}", and every seventh line ends in " # x". For example, i = 7
    // gives "a6 + 1 = a7 # x".
    for (int i = 1; i <= 70; ++i)
      note += "a" + std::to_string(i - 1) + " + 1 = a" + std::to_string(i) + (i % 7 ? "\r\n" : " # x\r\n");
    struct Case {
      const char* name;
      bool forward;
      std::vector<QMessageBox::StandardButton> answers;  // with confirmation
      int evaluations;                                   // before the closing box, and in all
    };
    const Case cases[] = {
        {"forward", true, {}, 1},
        {"backward", false, {}, 1},
        {"confirmed, Yes then All", true, {QMessageBox::Yes, QMessageBox::YesToAll}, 2},
        {"confirmed, No No then All, backward", false, {QMessageBox::No, QMessageBox::No, QMessageBox::YesToAll}, 1},
    };
    const std::string search = "+ 1", replacement = "+ 1 + 1";
    for (const Case& c : cases) {
      init();
      const bool confirm = !c.answers.empty();
      auto start = [&] {
        w_->MemInp->SetText(note);
        w_->MemInp->SetSelStart(c.forward ? 0 : static_cast<int>(w_->MemInp->Text().size()));
      };
      // Today's way, step by step: each replacement is evaluated as it is made.
      start();
      size_t first = prompts_->Messages().size();
      auto stepEvaluations = std::make_unique<TEvaluations>(*w_);
      // SearchForward is set only when searching forward; SearchReplaceAll is set in every case.
      const uint16_t options = (c.forward ? SearchForward : 0) | SearchReplaceAll;
      int hits = 0;
      // Each queued answer is matched with one search and one question. After No the hit stays
      // unreplaced; after Yes or YesToAll it is replaced, and the while loop then replaces the
      // remaining hits.
      for (QMessageBox::StandardButton answer : c.answers) {
        QVERIFY(w_->MemInp->Search(search, options));
        forms::TMessageRequest question;
        question.Caption = QStringLiteral("確認");
        question.Text = QStringLiteral(" + 1   を\r\n + 1 + 1   に 置き換えますか？");
        prompts_->QueueMessage(answer);
        forms::Prompts().Message(w_.get(), question);
        if (answer != QMessageBox::No) {
          ReplaceSelectedHit(*w_->MemInp, replacement, options);
          ++hits;
        }
      }
      while (w_->MemInp->Search(search, options)) {
        ReplaceSelectedHit(*w_->MemInp, replacement, options);
        ++hits;
      }
      // Shown after the last replacement so the step-by-step run leaves the same closing box as
      // the command.
      forms::MessageBox(w_.get(), QStringLiteral("検索文字列 + 1\r\nは見つかりませんでした。"), QStringLiteral("情報"),
                        QMessageBox::Information);
      QCOMPARE(stepEvaluations->count, hits);
      stepEvaluations.reset();
      // 70 hits minus at most the two No answers.
      QVERIFY(hits >= 68);
      // The counter is destroyed first so the undos Outcome performs are not counted.
      const TReplaceOutcome steps = Outcome(*w_->MemInp, *prompts_, first);

      // The command.
      start();
      first = prompts_->Messages().size();
      TEvaluations evaluations(*w_);
      QStringList stale;
      // Records the caption of any box shown while the last evaluation saw older text than the
      // note now holds.
      prompts_->OnMessage = [&](const forms::TMessageRequest& request) {
        if (evaluations.input != w_->MemInp->Text()) stale << request.Caption;
      };
      for (QMessageBox::StandardButton answer : c.answers) prompts_->QueueMessage(answer);
      Replace({"+ 1", c.forward}, "+ 1 + 1", "btnAll", confirm);
      prompts_->OnMessage = nullptr;
      QVERIFY2(stale.isEmpty(), qPrintable(QString::fromUtf8(c.name) + ": shown before evaluated " + stale.join(',')));
      // In "Yes then All", the first question needs no evaluation because nothing has changed yet.
      // After Yes, the second question needs one, and the closing box needs a second, giving 2. In
      // "No No then All", nothing changes until YesToAll, so only the closing box needs one.
      QVERIFY2(evaluations.count == c.evaluations,
               qPrintable(QString::fromUtf8(c.name) + ": " + QString::number(evaluations.count)));
      QCOMPARE(evaluations.input, w_->MemInp->Text());
      // The status panel must report a successful evaluation of the final note.
      QCOMPARE(w_->PanelText(3), QStringLiteral("解析処理(正常)"));
      QVERIFY(w_->MemInp->Modified());
      const TReplaceOutcome command = Outcome(*w_->MemInp, *prompts_, first);
      // Text, selection, every kept undo step and all messages must match the step-by-step run.
      QVERIFY2(command == steps, c.name);
      cleanup();
    }
  }

  // Commands that change many lines at once give the pane one change, and
  // the note one evaluation; a library item or a data file inserted, or a
  // note opened, one as well.
  void EachCommandEvaluatesOnce() {
    const std::string folder = MakeTestDir("once");
    std::string lines, other;
    for (int i = 0; i < 40; ++i) {
      lines += std::to_string(i) + " = v" + std::to_string(i) + "\r\n";
      other += "2 * " + std::to_string(i) + " = w" + std::to_string(i) + "\r\n";
    }
    std::string errorText;
    // The library file and the data file get the same 40 lines, and each insert must change the
    // note.
    QVERIFY(WriteLibraryFile(folder + "/other.kql", "1.0.4.0", other, errorText));
    TINIDoc doc;
    // The data file is written with a document built from the current global settings.
    INIRecToINIDoc(INIRec, doc);
    QVERIFY(WriteDataFile(folder + "/other.kqd", doc, other, errorText));
    // Points the library at the test folder; it is cleared at the end so later tests do not see
    // it.
    INIRec.CONF_LibPath = folder;
    auto trigger = [this](const char* name) { Action(w_.get(), name)->trigger(); };
    auto paste = [&] {
      QApplication::clipboard()->setText(forms::FromCp932(other));
      trigger("MIPaste");
    };
    // Answers the next file prompt with the data file.
    auto chooseFile = [&] { prompts_->QueueFile(forms::FromCp932(folder + "/other.kqd")); };
    struct Case {
      const char* name;
      std::function<void()> run;
      int evaluations;  // one a command
    };
    // Cases that use the comma operator run their commands in sequence, and each command is
    // expected to give one evaluation.
    const Case cases[] = {
        {"indent", [&] { trigger("MIIndent"); }, 1},
        {"indent twice, unindent", [&] { trigger("MIIndent"), trigger("MIIndent"), trigger("MIUnIndent"); }, 3},
        {"paste", paste, 1},
        {"paste, undo, redo", [&] { paste(), trigger("MIUndo"), trigger("MIRedo"); }, 3},
        {"template item", [&] { Menu(w_.get(), "MITemp")->actions()[4]->menu()->actions()[0]->trigger(); }, 1},
        {"library item",
         [&] {
           for (QAction* item : Menu(w_.get(), "MILibrary")->actions())
             if (item->text() == QStringLiteral("other.kql")) item->trigger();
         },
         1},
        {"data file inserted", [&] { chooseFile(), trigger("MICursorRead"); }, 1},
        {"note opened", [&] { chooseFile(), trigger("MIOpen"); }, 1},
    };
    for (const Case& c : cases) {
      init();
      // Each init builds a new window, so the settings are applied to it again for every case.
      w_->ApplyConfig();
      w_->MemInp->SetText(lines);
      // Clearing Modified lets opening a note proceed without a save question, which the empty
      // message check at the end would catch. Selecting all makes indent and paste act on every
      // line.
      w_->MemInp->SetModified(false);
      w_->MemInp->SelectAll();
      TEvaluations evaluations(*w_);
      c.run();
      // The text must change, so a command that did nothing cannot pass with a matching count.
      QVERIFY2(w_->MemInp->Text() != lines, c.name);
      QVERIFY2(evaluations.count == c.evaluations,
               qPrintable(QString::fromUtf8(c.name) + ": " + QString::number(evaluations.count)));
      QCOMPARE(evaluations.input, w_->MemInp->Text());
      QVERIFY2(prompts_->Messages().empty(), c.name);
      cleanup();
    }
    INIRec.CONF_LibPath.clear();
  }

  // The first note selects the failing token. A note without an error leaves the caret at 3,
  // selects nothing and shows no message.
  void ErrorSearchSelectsTheFailingToken() {
    SetNote("1 = a\r\na = b\r\nb + zz = c");
    Action(w_.get(), "MIErrFind")->trigger();
    QCOMPARE(Sel(w_->MemInp), QStringLiteral("zz"));
    SetNote("1 = a\r\na = b");
    w_->MemInp->SetSelStart(3);
    Action(w_.get(), "MIErrFind")->trigger();
    QCOMPARE(w_->MemInp->SelStart(), 3);
    QCOMPARE(w_->MemInp->SelLength(), 0);
    QVERIFY(prompts_->Messages().empty());
  }

  void EditCommandsLookAtTheirPane() {
    SetNote("ab");
    w_->MemInp->SelectAll();
    w_->MemDsp->setFocus();
    // Editing commands ignore the input pane while the reference pane has focus, but select all
    // works on the focused pane.
    Action(w_.get(), "MICut")->trigger();  // the reference pane is active: nothing
    QCOMPARE(w_->MemInp->Text(), std::string("ab\r\n"));
    Action(w_.get(), "MIAllSelect")->trigger();
    QVERIFY(w_->MemDsp->SelLength() > 0);
    // Overwrite mode belongs to the input pane and is toggled from either pane; panel 2 shows 上書き
    // or 挿入.
    Action(w_.get(), "MIOverWrite")->trigger();  // whatever pane is active
    QVERIFY(w_->MemInp->OverWrite());
    QCOMPARE(w_->PanelText(2), QStringLiteral("上書き"));
    Action(w_.get(), "MIOverWrite")->trigger();
    QCOMPARE(w_->PanelText(2), QStringLiteral("挿入"));

    w_->MemInp->setFocus();
    w_->MemInp->SetSelStart(0);
    w_->MemInp->SetSelLength(1);
    Action(w_.get(), "MICut")->trigger();
    QCOMPARE(w_->MemInp->Text(), std::string("b\r\n"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a"));
    // With nothing selected, cut changes nothing and the clipboard keeps "a", so the paste at
    // caret 0 gives "ab" again.
    Action(w_.get(), "MICut")->trigger();  // nothing selected
    QCOMPARE(w_->MemInp->Text(), std::string("b\r\n"));
    Action(w_.get(), "MIPaste")->trigger();
    QCOMPARE(w_->MemInp->Text(), std::string("ab\r\n"));
    Action(w_.get(), "MIUndo")->trigger();
    QCOMPARE(w_->MemInp->Text(), std::string("b\r\n"));
    Action(w_.get(), "MIRedo")->trigger();
    QCOMPARE(w_->MemInp->Text(), std::string("ab\r\n"));
    Action(w_.get(), "MIAllSelect")->trigger();
    Action(w_.get(), "MIIndent")->trigger();
    QVERIFY(w_->MemInp->Text() != std::string("ab\r\n"));
    Action(w_.get(), "MIUnIndent")->trigger();
    QCOMPARE(w_->MemInp->Text(), std::string("ab\r\n"));

    // The clipboard takes ownership of the QMimeData, so it is not deleted here. Image data alone
    // gives paste no text, and the note stays "ab".
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(image);
    w_->MemInp->SetSelStart(0);
    Action(w_.get(), "MIPaste")->trigger();  // no text on the clipboard
    QCOMPARE(w_->MemInp->Text(), std::string("ab\r\n"));
  }

  // SetSelText leaves one undo step and nothing to redo. Emitting aboutToShow updates the actions
  // as opening the menus would. The clipboard holds text, so paste's state depends only on the
  // pane.
  void MenuStatesFollowTheFocusedPane() {
    SetNote("1 = a");
    w_->MemInp->SetSelText("x");  // something to undo
    auto open = [this] {
      emit Menu(w_.get(), "MIMnuEdit")->aboutToShow();
      emit Menu(w_.get(), "MIMnuFind")->aboutToShow();
    };
    QApplication::clipboard()->setText(QStringLiteral("x"));
    w_->MemDsp->setFocus();
    w_->MemDsp->SetSelStart(0);
    open();
    // With the reference pane focused, every command that edits or targets the input pane is
    // disabled, while select all and the find commands stay enabled.
    for (const char* name : {"MIUndo", "MIRedo", "MICut", "MICopy", "MIPaste", "MIIndent", "MIUnIndent", "MIReplace",
                             "MIErrFind", "MIAutoComp", "MIOverWrite"})
      QVERIFY2(!Action(w_.get(), name)->isEnabled(), name);
    for (const char* name : {"MIAllSelect", "MIFind", "MINextFind", "MIPrev"})
      QVERIFY2(Action(w_.get(), name)->isEnabled(), name);

    w_->MemInp->setFocus();
    w_->MemInp->SetSelStart(0);
    w_->MemInp->SetSelLength(1);
    open();
    for (const char* name : {"MIUndo", "MICut", "MICopy", "MIPaste", "MIIndent", "MIUnIndent", "MIAllSelect", "MIFind",
                             "MINextFind", "MIPrev", "MIReplace", "MIErrFind", "MIAutoComp", "MIOverWrite"})
      QVERIFY2(Action(w_.get(), name)->isEnabled(), name);
    QVERIFY(!Action(w_.get(), "MIRedo")->isEnabled());
  }
};

TABULO_QTEST_MAIN(TestFindCommands)
#include "FindCommandsTest.moc"
