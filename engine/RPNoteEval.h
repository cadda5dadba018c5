#pragma once
// The evaluation of one statement for the one-pass evaluator of whole notes:
// the statement's tokens in reverse-Polish order, evaluated as the note's
// engine object evaluates a statement of its items, leaving in the tokens
// what the engine leaves in items (the values of names and targets, the
// condition in an "if"). Names, numbers, assignments, + - * /, signs and
// comparisons are worked here, on a stack of values; every other operation
// is the engine's own, run on items made for the moment. The statement loop,
// the lookup of names, the rounding rule of assignments and the basic
// operations are the evaluation kernel's, as in the engine's own steps.
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/LibRPCore.h"
#include "engine/LibRPSF.h"
#include "engine/RPEvalKernel.h"
#include "engine/RPTokenRefs.h"

// A token of the lines at hand, with the fields of TRPItem that the steps use.
struct TRPNoteToken {
  std::string_view Text;     // folded: in the note where folding changes nothing, else in the stream's buffer
  std::string_view OrgText;  // as typed; in the note
  long double Value = 0;
  int32_t Col = 0;
  int32_t Line = 0;
  int32_t RoundMode = -1;
  int32_t RoundDigits = 0;
  TRPFunc* Func = nullptr;
  uint8_t State = 0;
  int8_t Kind = rkBlank;
  int8_t Mark = rmNone;
  bool Folded = false;  // Text lies in the stream's buffer
  // The run of one-byte blanks right before the token in the note, which is
  // no token of its own, and whether it is hidden.
  uint32_t GapLength : 31 = 0;
  uint32_t GapHidden : 1 = 0;
};

// What TRPNoteEval::Evaluate gives for a statement the engine must evaluate itself.
constexpr int32_t kRPNoteUnsure = INT32_MIN;

class TRPNoteEval {
 public:
  // Something the engine would do that is not worked here: the note is left
  // to the engine's full steps.
  struct EUnsure {};

  explicit TRPNoteEval(TRPSF& engine);
  TRPNoteEval(const TRPNoteEval&) = delete;
  TRPNoteEval& operator=(const TRPNoteEval&) = delete;

  // Starts a note: the engine's variable table, stack, results and saved
  // variables are emptied; the arithmetic mode is read from its settings.
  // Each variable the note assigns is kept in the engine's Vars or PctVars
  // as the engine's evaluation stores it, the lists unsorted until End.
  void Begin();
  // Sorts the variables of the note by name, as the engine keeps them.
  void End();
  // Evaluates Statement: 0, or the code the engine's evaluation of it fails
  // with, ErrorToken then being the token the engine pins the failure to;
  // kRPNoteUnsure when the engine must evaluate the note itself.
  int32_t Evaluate(const TRPTokenRefs<TRPNoteToken>& statement, TRPNoteToken*& errorToken);

 private:
  // An entry of the stack: a number or name (Token) or a result. The result
  // of an assignment is a name again (Name), and can be assigned to; Origin
  // is the name's token, whose copy the engine's result item is.
  struct TValue {
    TRPNoteToken* Token = nullptr;
    long double Value = 0;
    int32_t RoundMode = -1;
    int32_t RoundDigits = 0;
    uint8_t State = 0;
    int8_t Kind = rkNumber;
    std::string_view Name;
    const TRPNoteToken* Origin = nullptr;
  };
  struct TMachine;
  friend struct TMachine;

  TRPBasicOp OpOf(const TRPFunc* func) const;
  void Operate(TRPNoteToken* op);
  void Resolve(TValue& v);
  // A + - * /, comparison or sign on the stack: the operands taken and
  // resolved, the kernel's result in their place.
  void Basic(TRPBasicOp op);
  void Assign();
  void EngineOperation(TRPNoteToken* op);
  // What the engine left in the first N items of the stack goes back to it
  // and to their tokens.
  void KeepResolved(size_t n);
  // Raises E as the engine raises it naming Token (a number or name of the
  // note; null for a result).
  template <class E>
  [[noreturn]] void Raise(TRPNoteToken* token) {
    raisedBy_ = token;
    throw E();
  }

  TRPSF& engine_;
  bool own_ = false;  // the engine's operations are the note engine's own
  bool binary_ = false;
  // The kernel's operation of each entry of the engine's table, by entry.
  struct TOpSlot {
    const TRPFunc* Func = nullptr;
    TRPBasicOp Op{};
  };
  static constexpr size_t kOpSlots = 256;  // well above the table's entries
  static size_t OpSlot(const TRPFunc* func) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(func) >> 4) * 0x9E3779B97F4A7C15ull >> 56);
  }
  TOpSlot ops_[kOpSlots];
  std::vector<TValue> stack_;
  std::vector<TValue> next_;
  bool results_ = false;              // the engine made result items for this statement
  TRPNoteToken* raisedBy_ = nullptr;  // the token a failing operation named
  TRPItems unnamed_;                  // the variable without a name, which the engine does not keep
  std::vector<TRPItem> items_;
  TRPItem opItem_;
};
