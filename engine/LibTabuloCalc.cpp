// CalcText: the one pass first, the full steps for notes it cannot finish; the process's engine objects.
#include "engine/LibTabuloCalc.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/RPErrors.h"
#include "engine/RPNoteStream.h"
#include "foundation/LineSplit.h"

TRPSF* CalcEngine = nullptr;
TCalcObject<TRPItems> CalcItems;
TCalcObject<TRPLines> CalcLines;

namespace {

// Makes the tokens and statements of a calculation taken in one pass, when
// that calculation is the last one.
void CompleteCalcState() {
  if (CalcEngine) CalcEngine->CompletePending();
}

}  // namespace

template <class T>
T* TCalcObject<T>::get() const {
  CompleteCalcState();
  return object_;
}

template class TCalcObject<TRPItems>;
template class TCalcObject<TRPLines>;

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

// The tokens and statements of the last calculation as they stand, for the
// steps that make them (reaching them through CalcItems and CalcLines would
// make what is pending first).
struct TCalcState {
  static TRPItems& Items() { return *CalcItems.object_; }
  static TRPLines& Lines() { return *CalcLines.object_; }
};

namespace {

// The note of the last calculation when it was taken in one pass, with what
// that calculation read of the settings: its tokens and statements are made
// from it when they are first reached.
struct TOnePassNote {
  std::string Text;
  TINIDoc Doc;
  int32_t RoundMode = -1;
  int32_t RoundDigits = 0;
  std::vector<bool> Shown;  // TRPFunc::Disp of each entry of the operator table
  // The identifiers of its statements in their order, every one met, as
  // where they stand in Text; kept by CalcText only (the editor's variable
  // list asks for them).
  std::vector<TRPNoteStream::TSpan> Identifiers;
  bool HasIdentifiers = false;
};

std::unique_ptr<TOnePassNote> onePassNote;

}  // namespace

void CreateCalcEngine() {
  FreeCalcEngine();
  CalcEngine = new TRPSF;
  CalcItems.object_ = new TRPItems;
  CalcLines.object_ = new TRPLines;
}

void FreeCalcEngine() {
  onePassNote.reset();
  delete CalcEngine;
  CalcEngine = nullptr;
  delete CalcItems.object_;
  CalcItems.object_ = nullptr;
  delete CalcLines.object_;
  CalcLines.object_ = nullptr;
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

// Forgets the calculation taken in one pass: a new one replaces it.
void DropOnePassNote() {
  if (CalcEngine) CalcEngine->DropPending();
  onePassNote.reset();
}

// EvaluateNote's steps on Engine into the tokens and statements of the
// process; LinesDone (when given) is called with a line number once the
// items of every line before it are final, so that the reference text of
// those lines can be built while their items are at hand. Without Variables
// the saved variables are neither known to the evaluation nor replaced by it.
bool EvaluateOn(TRPSF& engine, std::string_view text, std::string& errorText,
                const std::function<void(int32_t line)>& linesDone, bool variables) {
  bool ok = true;
  errorText.clear();
  // Reached directly: these are being made, not asked for.
  TRPItems& items = TCalcState::Items();
  TRPLines& lines = TCalcState::Lines();
  // Every step runs; a failed step's message replaces any earlier one.
  auto step = [&](int32_t code) {
    std::string message = TRPCore::ErrorMessage(&items, code, true);
    if (!message.empty()) {
      ok = false;
      errorText = std::move(message);
    }
  };
  if (variables) {
    engine.Vars.Clear();
    engine.PctVars.Clear();
  }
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
  step(variables ? engine.Calc(items, lines, value, mark) : engine.CalcStatements(items, lines, value, mark));
  for (int i = marked; i < lines.Count() && markCode == 0; ++i) mark(i);
  if (markCode != 0) {
    items.Current = markError;
    items.SetError(markCode);
  }
  step(markCode);
  return ok;
}

// EvaluateOn the engine of the process, replacing the last calculation.
bool Evaluate(std::string_view text, std::string& errorText, const std::function<void(int32_t line)>& linesDone) {
  DropOnePassNote();
  return EvaluateOn(*CalcEngine, text, errorText, linesDone, true);
}

// Makes the tokens and statements of the calculation taken in one pass by
// the full steps, on an engine object of its own set up with the settings
// that calculation read: the engine of the process, which already holds the
// calculation's variables, is left as it is. The tokens then name the
// process engine's entries of the operator table, which lists the same
// entries in the same order.
void MakeOnePassState() {
  const std::unique_ptr<TOnePassNote> note = std::move(onePassNote);
  TRPSF engine(note->Doc);
  // The calculation's function results are at hand: none is worked out again.
  engine.ShareFunctionResults(*CalcEngine);
  engine.RoundMode = note->RoundMode;
  engine.RoundDigits = note->RoundDigits;
  const int count = std::min(engine.Funcs.Count(), static_cast<int>(note->Shown.size()));
  for (int i = 0; i < count; ++i) engine.Funcs.Get(i)->Disp = note->Shown[static_cast<size_t>(i)];
  std::string errorText;
  EvaluateOn(engine, note->Text, errorText, {}, false);
  std::unordered_map<const TRPFunc*, TRPFunc*> entries;
  for (int i = 0; i < std::min(engine.Funcs.Count(), CalcEngine->Funcs.Count()); ++i)
    entries.emplace(engine.Funcs.Get(i), CalcEngine->Funcs.Get(i));
  TRPItems& items = TCalcState::Items();
  for (int i = 0; i < items.Count(); ++i) {
    TRPItem* item = items.Get(i);
    if (item->Func) item->Func = entries.at(item->Func);
  }
}

// CalcText (EvaluateNote when Result is null) in one pass (TRPNoteStream):
// the reference text, the message and the variables at once, the tokens and
// statements when they are reached. False when the note needs the full
// steps; else Ok tells whether it evaluated.
bool CalcInOnePass(std::string_view text, std::string* result, std::string& errorText, bool& ok, bool printMode,
                   int width) {
  DropOnePassNote();
  TRPSF& engine = *CalcEngine;
  TRPNoteStream& stream = engine.NoteStream();
  // The pass runs on the note's copy that is kept, so that the identifiers
  // can be kept as places in it.
  auto note = std::make_unique<TOnePassNote>();
  note->Text.assign(text);
  // Room for the reference text at once: it is about as long as the note.
  if (result) result->reserve(text.size() + text.size() / 2);
  // Each spelling once is what is asked for, but the evaluation runs after
  // every change, the list seldom: the spellings are told apart then.
  note->HasIdentifiers = result != nullptr;
  stream.Begin(result, width, printMode, note->Text.data(), note->HasIdentifiers ? &note->Identifiers : nullptr);
  int32_t line = 0;
  if (!ForEachLine(note->Text, [&](std::string_view view) { return stream.AddLine(view, line++); }) || !stream.Finish())
    return false;
  // Nothing of the last calculation stays in view until the new one's is
  // made, nor does the room its tokens took.
  CalcItems->Release();
  CalcLines->Release();
  note->Doc = *engine.Doc;
  note->RoundMode = engine.RoundMode;
  note->RoundDigits = engine.RoundDigits;
  for (int i = 0; i < engine.Funcs.Count(); ++i) note->Shown.push_back(engine.Funcs.Get(i)->Disp);
  onePassNote = std::move(note);
  engine.SetPending(MakeOnePassState);
  ok = stream.Code() == 0;
  if (!ok) errorText = TRPCore::ErrorMessageAt(stream.Code(), stream.ErrorLine());
  return true;
}

}  // namespace

bool EvaluateNote(std::string_view text, std::string& errorText) {
  errorText.clear();
  if (CalcEngine) CalcEngine->NoteEvaluationBegins();
  bool ok = false;
  if (CalcInOnePass(text, nullptr, errorText, ok, false, 1000)) return ok;
  return Evaluate(text, errorText, {});
}

void ForEachCalcIdentifier(const std::function<void(std::string_view orgText)>& take) {
  if (!CalcEngine) return;
  std::unordered_set<std::string_view> given;
  if (onePassNote && onePassNote->HasIdentifiers && CalcEngine->HasPending()) {
    const std::string& text = onePassNote->Text;
    given.reserve(onePassNote->Identifiers.size() / 2);
    for (const TRPNoteStream::TSpan& span : onePassNote->Identifiers) {
      const std::string_view name(text.data() + span.Offset, span.Length);
      if (given.insert(name).second) take(name);
    }
    return;
  }
  if (CalcLines == nullptr) return;
  const TRPLines& lines = *CalcLines;
  for (int i = 0; i < lines.Count(); ++i) {
    const TRPLinks& statement = *lines.GetLinks(i);
    for (int j = 0; j < statement.Count(); ++j) {
      const TRPItem* item = statement.GetItem(j);
      if (item->Kind == rkIdent && given.insert(item->OrgText).second) take(item->OrgText);
    }
  }
}

bool CalcText(std::string_view text, std::string& result, std::string& errorText, bool printMode, int width) {
  bool ok = false;
  result.clear();
  errorText.clear();
  if (!CalcEngine || CalcItems == nullptr || CalcLines == nullptr) {
    errorText = RPErrorText(RPERR_UNKNOWN);
    return false;
  }
  try {
    CalcEngine->NoteEvaluationBegins();
    if (CalcInOnePass(text, &result, errorText, ok, printMode, width)) return ok;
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
