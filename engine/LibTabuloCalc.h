#pragma once
// The one door through which the editor and the add-in evaluate a whole note:
// the process-wide engine objects and CalcText. Only one CalcText may run at a
// time, and nothing may use the objects while it runs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LibRPCore.h"
#include "engine/LibRPSF.h"

// One of the engine objects of the last calculation. The one-pass evaluation
// makes the tokens and statements of a note only when they are first reached
// (through ->, * or get), so whoever reaches them finds them complete; a
// null test makes nothing.
template <class T>
class TCalcObject {
 public:
  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  friend bool operator==(const TCalcObject& object, std::nullptr_t) { return object.object_ == nullptr; }

 private:
  friend void CreateCalcEngine();
  friend void FreeCalcEngine();
  friend struct TCalcState;  // the evaluation, which makes them
  T* object_ = nullptr;
};

// Null before CreateCalcEngine and after FreeCalcEngine. Between two calls of
// CalcText they hold the tokens, statements, error item and variables (Vars
// and PctVars of the engine) of the last evaluated text.
extern TRPSF* CalcEngine;
extern TCalcObject<TRPItems> CalcItems;
extern TCalcObject<TRPLines> CalcLines;

// Creates the engine (with the display settings INIDoc holds now) and the
// empty token and statement lists.
void CreateCalcEngine();
void FreeCalcEngine();

// The steps of CalcText before the reference text is built, on the engine
// objects (which must exist): the saved variables are emptied, Text is
// tokenized, parsed, evaluated and its hidden parts are marked. False with the
// message of the last failing step, with its line number. The variables are
// at hand at once; the tokens and statements when they are reached.
bool EvaluateNote(std::string_view text, std::string& errorText);

// Each identifier of the statements of the last calculation, as typed, in
// the order of the statements and of their tokens in reverse-Polish order; a
// spelling already given is not given again. After a CalcText taken in one
// pass they come from what the pass kept, without the tokens being made;
// otherwise from CalcLines.
void ForEachCalcIdentifier(const std::function<void(std::string_view orgText)>& take);

// Evaluates the note Text (lines end with CR LF, LF or CR) into its reference
// text Result, each line followed by CR LF. ErrorText is the message of the
// last step that failed, with its line number, or empty. PrintMode keeps page
// breaks as lines of their own; Width is the greatest line length in bytes.
// Every step runs whatever the earlier ones gave; false when one failed.
bool CalcText(std::string_view text, std::string& result, std::string& errorText, bool printMode, int width);

// The pages of a print-mode reference text, in which every page break of the
// note is a line "<p>" of its own: one page more than there are such lines,
// each page holding its lines followed by CR LF (empty when it holds none).
// RefText is split as a note is; only a line that is exactly "<p>" separates
// pages, and it belongs to none.
std::vector<std::string> ReferencePages(std::string_view refText);
// Page `page` (counted from 1) of ReferencePages(refText), or the empty text
// when there is no such page.
std::string SelectPage(std::string_view refText, int32_t page);
