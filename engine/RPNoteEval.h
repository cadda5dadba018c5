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
#include <memory>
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
  // of an assignment is a name again, and can be assigned to: Origin is the
  // name's token, whose copy the engine's result item is and whose text is
  // the name (none for a name an engine operation left).
  struct TValue {
    long double Value = 0;
    TRPNoteToken* Token = nullptr;
    const TRPNoteToken* Origin = nullptr;
    int32_t RoundMode = -1;
    int32_t RoundDigits = 0;
    uint8_t State = 0;
    int8_t Kind = rkNumber;
    std::string_view Name() const { return Token ? Token->Text : Origin ? Origin->Text : std::string_view(); }
  };
  struct TMachine;
  friend struct TMachine;

  TRPBasicOp OpOf(const TRPFunc* func) const {
    if (!own_) return TRPBasicOp::Other;
    for (size_t slot = OpSlot(func);; slot = (slot + 1) % kOpSlots) {
      if (ops_[slot].Func == func) return ops_[slot].Op;
      if (!ops_[slot].Func) return TRPBasicOp::Other;
    }
  }
  void Operate(TRPNoteToken* op);
  // A name not yet looked up takes its variable's value.
  void Resolve(TValue& v) {
    if (v.Kind == rkIdent && v.State == 0) Lookup(v);
  }
  void Lookup(TValue& v);
  // Room for Depth entries, the ones there kept.
  void Reserve(size_t depth) {
    if (depth > room_) Grow(depth);
  }
  void Grow(size_t depth);
  // A + - * /, comparison or sign on the stack: the operands taken and
  // resolved, the kernel's result in their place.
  void Basic(TRPBasicOp op);
  void Assign();
  void EngineOperation(TRPNoteToken* op);
  // What the engine left in the names among the first N items of the stack
  // goes back to them and to their tokens.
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
  // The stack: Depth entries of Room, which a statement's pushes never pass
  // (there are no more than its tokens); an engine operation makes room for
  // what it leaves.
  std::unique_ptr<TValue[]> stack_;
  size_t depth_ = 0;
  size_t room_ = 0;
  size_t tokens_ = 0;  // the tokens of the statement
  std::vector<TValue> next_;
  bool results_ = false;              // the engine made result items for this statement
  TRPNoteToken* raisedBy_ = nullptr;  // the token a failing operation named
  TRPItems unnamed_;                  // the variable without a name, which the engine does not keep
  // Sorts List by name; Order is the positions the sorted list takes from
  // the list as it was. The Order of the last note is tried first: a note
  // evaluated again mostly assigns the same names in the same order, and
  // checking an order costs far less than finding one.
  void SortByName(TRPItems& list, std::vector<uint32_t>& order);
  std::vector<uint32_t> varOrder_;
  std::vector<uint32_t> pctOrder_;
  std::vector<TRPItem*> work_;
  std::vector<TRPItem> items_;
  TRPItem opItem_;
};
