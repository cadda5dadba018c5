#include "engine/LibTabuloCalc.h"

#include <functional>
#include <vector>

#include "engine/RPErrors.h"
#include "engine/RPNoteStream.h"
#include "foundation/LineSplit.h"

TRPSF* CalcEngine = nullptr;
TRPItems* CalcItems = nullptr;
TRPLines* CalcLines = nullptr;

namespace {

constexpr std::string_view kPageBreakLine = "<p>";

// Calls Take(page, line) with each line of a print-mode reference text and
// the number of its page (from 1) while it answers true; a page break line
// moves to the next page and is given to none. The number of pages when
// Take never stopped the walk.
template <class Take>
int64_t ForEachPageLine(std::string_view refText, Take take) {
  int64_t page = 1;
  ForEachLine(refText, [&](std::string_view line) {
    if (line != kPageBreakLine) return take(page, line);
    ++page;
    return true;
  });
  return page;
}

}  // namespace

std::vector<std::string> ReferencePages(std::string_view refText) {
  std::vector<std::string> pages(1);
  const int64_t count = ForEachPageLine(refText, [&pages](int64_t page, std::string_view line) {
    pages.resize(static_cast<size_t>(page));
    pages.back() += line;
    pages.back() += "\r\n";
    return true;
  });
  pages.resize(static_cast<size_t>(count));
  return pages;
}

std::string SelectPage(std::string_view refText, int32_t page) {
  std::string out;
  ForEachPageLine(refText, [&](int64_t current, std::string_view line) {
    if (current > page) return false;
    if (current == page) {
      out += line;
      out += "\r\n";
    }
    return true;
  });
  return out;
}

void CreateCalcEngine() {
  FreeCalcEngine();
  CalcEngine = new TRPSF;
  CalcItems = new TRPItems;
  CalcLines = new TRPLines;
}

void FreeCalcEngine() {
  delete CalcEngine;
  CalcEngine = nullptr;
  delete CalcItems;
  CalcItems = nullptr;
  delete CalcLines;
  CalcLines = nullptr;
}

namespace {

// First line of a statement's items, or -1 for an empty statement.
int32_t FirstLine(const TRPLinks& statement) {
  int32_t first = -1;
  for (int i = 0; i < statement.Count(); ++i) {
    const int32_t line = statement.GetItem(i)->Line;
    if (first < 0 || line < first) first = line;
  }
  return first;
}

// EvaluateNote; LinesDone (when given) is called with a line number once the
// items of every line before it are final, so that the reference text of
// those lines can be built while their items are at hand.
bool Evaluate(std::string_view text, std::string& errorText, const std::function<void(int32_t line)>& linesDone) {
  bool ok = true;
  errorText.clear();
  TRPSF& engine = *CalcEngine;
  TRPItems& items = *CalcItems;
  TRPLines& lines = *CalcLines;
  engine.DropPending();
  // Every step runs; a failed step's message replaces any earlier one.
  auto step = [&](int32_t code) {
    std::string message = TRPCore::ErrorMessage(&items, code, true);
    if (!message.empty()) {
      ok = false;
      errorText = std::move(message);
    }
  };
  engine.Vars.Clear();
  engine.PctVars.Clear();
  // Views, not copies: Text outlives the tokenizing.
  step(engine.TokenizeAndParse(SplitLines(text), items, lines));
  // Evaluation and the marking of hidden parts, statement by statement while
  // its items are at hand. Marking changes nothing the evaluation reads, and
  // each statement is marked after its own evaluation, as when every
  // statement is marked after the whole evaluation. Marking still ends at
  // the first statement it fails on, and its failure is the one recorded
  // last, whenever the evaluation fails.
  int32_t markCode = 0;
  int marked = 0;  // statements marked so far
  TRPItem* markError = nullptr;
  // Statement i is done with: a statement changes only items from its own
  // first line on, so every line before the next statement's is final.
  auto done = [&](int i) {
    if (!linesDone || i + 1 >= lines.Count()) return;
    const int32_t line = FirstLine(*lines.GetLinks(i + 1));
    if (line >= 0) linesDone(line);
  };
  auto mark = [&](int i) {
    marked = i + 1;
    if (markCode == 0) {
      markCode = engine.MarkLine(items, *lines.GetLinks(i));
      if (markCode != 0) markError = items.ErrItem;
    }
    done(i);
  };
  long double value;
  step(engine.Calc(items, lines, value, mark));
  for (int i = marked; i < lines.Count() && markCode == 0; ++i) mark(i);
  if (markCode != 0) {
    items.Current = markError;
    items.SetError(markCode);
  }
  step(markCode);
  return ok;
}

}  // namespace

bool EvaluateNote(std::string_view text, std::string& errorText) { return Evaluate(text, errorText, {}); }

namespace {

// What makes the items, statements and variables of Text later, as the full
// steps would have made them now: the settings they read are kept as they are.
std::function<void()> PendingSteps(std::string_view text) {
  TRPSF& engine = *CalcEngine;
  std::vector<bool> disp;
  for (int i = 0; i < engine.Funcs.Count(); ++i) disp.push_back(engine.Funcs.Get(i)->Disp);
  return [note = std::string(text), doc = *engine.Doc, mode = engine.RoundMode, digits = engine.RoundDigits,
          disp = std::move(disp)]() mutable {
    TRPSF& e = *CalcEngine;
    struct TRestore {
      TRPSF& Engine;
      TINIDoc* Doc;
      int32_t Mode, Digits;
      std::vector<bool> Disp;
      ~TRestore() {
        Engine.Doc = Doc;
        Engine.RoundMode = Mode;
        Engine.RoundDigits = Digits;
        for (int i = 0; i < Engine.Funcs.Count(); ++i) Engine.Funcs.Get(i)->Disp = Disp[static_cast<size_t>(i)];
      }
    } restore{e, e.Doc, e.RoundMode, e.RoundDigits, {}};
    for (int i = 0; i < e.Funcs.Count(); ++i) restore.Disp.push_back(e.Funcs.Get(i)->Disp);
    e.Doc = &doc;
    e.RoundMode = mode;
    e.RoundDigits = digits;
    for (int i = 0; i < e.Funcs.Count(); ++i) e.Funcs.Get(i)->Disp = disp[static_cast<size_t>(i)];
    std::string errorText;
    Evaluate(note, errorText, {});
  };
}

// CalcText in one pass (TRPNoteStream): the reference text and the message at
// once, the items, statements and variables when asked for. False when the
// note needs the full steps; else Ok tells whether it evaluated.
bool CalcInOnePass(std::string_view text, std::string& result, std::string& errorText, bool& ok, bool printMode,
                   int width) {
  TRPSF& engine = *CalcEngine;
  engine.DropPending();
  TRPNoteStream& stream = engine.NoteStream();
  // Room for the reference text at once: it is about as long as the note.
  result.reserve(text.size() + text.size() / 2);
  stream.Begin(result, width, printMode);
  int32_t line = 0;
  if (!ForEachLine(text, [&](std::string_view view) { return stream.AddLine(view, line++); }) || !stream.Finish())
    return false;
  // Nothing of the last calculation stays in view until the new one's is made.
  engine.Vars.Clear();
  engine.PctVars.Clear();
  CalcItems->Clear();
  CalcLines->Clear();
  engine.SetPending(PendingSteps(text));
  ok = stream.Code() == 0;
  if (!ok) errorText = TRPCore::ErrorMessageAt(stream.Code(), stream.ErrorLine());
  return true;
}

}  // namespace

void CompleteCalcState() {
  if (CalcEngine) CalcEngine->CompletePending();
}

bool CalcText(std::string_view text, std::string& result, std::string& errorText, bool printMode, int width) {
  bool ok = false;
  result.clear();
  errorText.clear();
  if (!CalcEngine || !CalcItems || !CalcLines) {
    errorText = RPErrorText(RPERR_UNKNOWN);
    return false;
  }
  try {
    if (CalcInOnePass(text, result, errorText, ok, printMode, width)) return ok;
    result.clear();
    TRPDispBuilder display(*CalcEngine, *CalcItems, width, printMode, result);
    ok = Evaluate(text, errorText, [&display](int32_t line) { display.AddBefore(line); });
    display.AddAll();
  } catch (...) {
    // Nothing leaves the engine: an unexpected failure (out of memory) is
    // a failure of unknown kind, without a reference text.
    ok = false;
    result.clear();
    errorText = RPErrorText(RPERR_UNKNOWN);
  }
  return ok;
}
