// The replace loop on a pane's model: answers, directions, that it ends, and where it evaluates the note.
#include <gtest/gtest.h>

#include <deque>

#include "tests/support/TestSupport.h"
#include "editor/core/PaneCore.h"
#include "editor/core/UnitMainFindRules.h"

namespace editor {
namespace {

// The loop's steps on a pane core, with scripted answers.
class PaneSteps : public TReplaceSteps {
 public:
  PaneSteps(std::string_view text, std::string search, std::string replacement)
      : search_(std::move(search)), replacement_(std::move(replacement)) {
    core_.SetText(text);
  }
  bool Find(uint16_t options) override {
    ++finds;
    if (finds > 1000) ADD_FAILURE() << "the loop does not end";
    return finds <= 1000 && core_.Search(search_, options);
  }
  void NotFound() override {
    ++notFound;
    Shown('N');
  }
  TReplaceAnswer Confirm() override {
    ++asked;
    Shown('?');
    TReplaceAnswer a = answers.empty() ? TReplaceAnswer::Cancel : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  void ReplaceOne(uint16_t options) override {
    ReplaceSelectedHit(*this, replacement_, options);
    changed_ = true;
    trace += 'R';
  }
  void Settle() override {
    if (!changed_) return;
    changed_ = false;
    trace += 'E';
  }
  // The user sees the reference pane of the text as it stands.
  void Shown(char what) {
    if (changed_) ADD_FAILURE() << "shown before the changed note was evaluated: " << trace;
    trace += what;
  }

  // What ReplaceSelectedHit needs of a pane.
  int SelStart() const { return core_.SelStart(); }
  void SetSelStart(int offset) { core_.SetSelStart(offset); }
  void SetSelText(std::string_view text) { core_.ReplaceSelection(text); }

  std::string Text() const { return core_.Text(); }
  PaneCore& Core() { return core_; }

  std::deque<TReplaceAnswer> answers;
  int finds = 0, asked = 0, notFound = 0;
  // R a replacement, E an evaluation, ? a question, N the "not found" box.
  std::string trace;

 private:
  PaneCore core_;
  bool changed_ = false;
  std::string search_, replacement_;
};

const uint16_t F = SearchForward;
using A = TReplaceAnswer;

TEST(Replace, AnswersAndModes) {
  struct Case {
    const char* name;
    uint16_t options;
    std::deque<A> answers;
    std::string result;
    int asked, notFound;
    std::string trace;  // the evaluations only before what the user is shown
  };
  const uint16_t ok = SearchReplace, all = SearchReplaceAll, confirm = SearchConfirm;
  const Case cases[] = {
      {"OK replaces the first hit only", F | ok, {}, "X a a\r\n", 0, 0, "R"},
      {"All replaces every hit, then not found", F | all, {}, "X X X\r\n", 0, 1, "RRREN"},
      {"OK, confirm, No: nothing, the command ends", F | ok | confirm, {A::No}, "a a a\r\n", 1, 0, "?"},
      {"OK, confirm, Yes: the first hit", F | ok | confirm, {A::Yes}, "X a a\r\n", 1, 0, "?R"},
      {"All, confirm, Yes No Yes", F | all | confirm, {A::Yes, A::No, A::Yes}, "X a X\r\n", 3, 1, "?RE??REN"},
      {"All, confirm, Cancel at the second", F | all | confirm, {A::Yes, A::Cancel}, "X a a\r\n", 2, 0, "?RE?"},
      {"All, confirm, answer All at the first", F | all | confirm, {A::All}, "X X X\r\n", 1, 1, "?RRREN"},
      {"OK, confirm, answer All goes on to the end", F | ok | confirm, {A::All}, "X X X\r\n", 1, 1, "?RRREN"},
      {"backward from the end", all, {}, "X X X\r\n", 0, 1, "RRREN"},
      {"All without a hit", F | all, {}, "a a a\r\n", 0, 1, "N"},
  };
  for (const Case& c : cases) {
    const bool noHit = c.trace == "N";
    PaneSteps steps("a a a", noHit ? "z" : "a", "X");
    if (!(c.options & F)) steps.Core().SetSelStart(static_cast<int>(steps.Text().size()));
    steps.answers = c.answers;
    uint16_t options = c.options;
    RunReplace(options, steps);
    EXPECT_EQ(steps.Text(), c.result) << c.name;
    EXPECT_EQ(steps.asked, c.asked) << c.name;
    EXPECT_EQ(steps.notFound, c.notFound) << c.name;
    EXPECT_EQ(steps.trace, c.trace) << c.name;
  }
}

TEST(Replace, AnswerAllLeavesItsBitsForLater) {
  PaneSteps steps("a a", "a", "b");
  steps.answers = {A::All};
  uint16_t options = F | SearchReplace | SearchConfirm;
  RunReplace(options, steps);
  EXPECT_EQ(options, F | SearchReplace | SearchReplaceAll);
}

TEST(Replace, ReplacementHoldingTheSearchTextEnds) {
  struct Case {
    const char* name;
    std::string text, search, replacement;
    uint16_t options;
    std::string result;
  };
  const Case cases[] = {
      {"a letter doubled, forward", "abca\r\na", "a", "aa", F, "aabcaa\r\naa\r\n"},
      {"a letter doubled, backward", "abca\r\na", "a", "aa", 0, "aabcaa\r\naa\r\n"},
      {"wrapped in itself, case ignored", "x X", "x", "[X]", F, "[X] [X]\r\n"},
      {"full-width to half-width and back", SJ("ＡＡ"), "A", SJ("ＡA"), F | SearchNoZenHan, SJ("ＡAＡA\r\n")},
  };
  for (const Case& c : cases) {
    PaneSteps steps(c.text, c.search, c.replacement);
    if (!(c.options & F)) steps.Core().SetSelStart(static_cast<int>(steps.Text().size()));
    uint16_t options = c.options | SearchReplaceAll;
    RunReplace(options, steps);
    EXPECT_EQ(U8(steps.Text()), U8(c.result)) << c.name;
    EXPECT_EQ(steps.notFound, 1) << c.name;
  }
}

TEST(Replace, ConfirmationStandsAboveTheCaretRowOrBelowItNearTheTop) {
  const TBounds screen{0, 0, 1000, 800};
  struct Case {
    const char* name;
    TPoint caret;
    TFrameMargins frame;
    TPoint client;  // where the dialog's client area goes
    TPoint outer;   // where its outer frame then stands
  };
  // A client area of 300 x 120, rows 16 pixels high; under a window manager
  // (openbox) a frame of 1 pixel on three sides and a title bar of 20.
  const TFrameMargins none{}, openbox{1, 20, 1, 1};
  const Case cases[] = {
      {"above the row", {100, 400}, none, {102, 264}, {102, 264}},
      {"top at exactly 0 stays above", {100, 136}, none, {102, 0}, {102, 0}},
      {"near the top: below the row", {100, 135}, none, {102, 151}, {102, 151}},
      {"near the right edge: moved left", {800, 400}, none, {696, 264}, {696, 264}},
      // The frame ends a row above the caret: 400 - 16 - (120 + 21) = 243.
      {"framed, above the row", {100, 400}, openbox, {103, 263}, {102, 243}},
      {"framed, top at exactly 0 stays above", {100, 157}, openbox, {103, 20}, {102, 0}},
      {"framed, near the top: below the row", {100, 156}, openbox, {103, 192}, {102, 172}},
      // The frame ends 4 pixels before the edge: 1000 - 4 - 302 = 694.
      {"framed, near the right edge: moved left", {800, 400}, openbox, {695, 263}, {694, 243}},
  };
  for (const Case& c : cases) {
    const TPoint at = ConfirmPosition(c.caret, 16, 300, 120, c.frame, screen);
    EXPECT_EQ(at, c.client) << c.name;
    EXPECT_EQ((TPoint{at.X - c.frame.Left, at.Y - c.frame.Top}), c.outer) << c.name;
  }
  // On a second screen below the first, its own top counts.
  EXPECT_EQ(ConfirmPosition({100, 850}, 16, 300, 120, none, {0, 800, 1000, 800}), (TPoint{102, 866}));
}

}  // namespace
}  // namespace editor
