#pragma once
// The engine object the editor and the add-in use: TRPCore tied to a note's
// settings. It keeps the variables a calculation leaves behind, rounds assigned
// values automatically, does + - * / in the note's arithmetic mode (exact
// decimal or 80-bit binary) and writes values by the note's display settings.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "documents/LibINI.h"
#include "engine/LibRPCore.h"
#include "engine/RPEvalKernel.h"

struct TRPSFMemos;
struct TRPPatternDigits;
class TRPNoteStream;

class TRPSF : public TRPCore {
 public:
  // Settings is the record of the current note; the engine reads it at each
  // + - * / and at each value text, so it must outlive the engine.
  explicit TRPSF(TINIDoc& settings = INIDoc);
  ~TRPSF() override;

  void OpLet(TRPItem* op) override;
  void OpAdd(TRPItem* op) override;
  void OpSub(TRPItem* op) override;
  void OpMul(TRPItem* op) override;
  void OpDiv(TRPItem* op) override;
  std::string FormatValue(long double value) override;
  // FormatValue's text, valid until the next value text is made.
  std::string_view KeptValueText(long double value);
  // Writes the note's display replacements and hidden functions into the table.
  virtual void ApplyDisplaySettings();
  // Puts the whole settings record into effect before an evaluation: the
  // automatic rounding of assigned values (off unless CalFlg, then CalType
  // and CalClm) and the display settings. The editor and the add-in both
  // call it whenever the note's settings may have changed.
  void ApplyDocSettings();

  // Evaluates every statement of Lines; 0, or the code of the first failing
  // statement. The variables assigned so far are kept in Vars and PctVars.
  int32_t Calc(TRPItems& items, TRPLines& lines, long double& value);
  // The same, calling StatementDone with the index of each statement right
  // after it is evaluated, while its items are at hand.
  int32_t Calc(TRPItems& items, TRPLines& lines, long double& value, const std::function<void(int)>& statementDone);
  // Calc without the saved variables: those of the previous calculation are
  // not known to it, and Vars and PctVars are left as they are.
  int32_t CalcStatements(TRPItems& items, TRPLines& lines, long double& value,
                         const std::function<void(int)>& statementDone);
  // The variable of the last calculation named Name (folded as tokens are), or null.
  TRPItem* FindVar(std::string_view name);
  // Byte offset (with CR LF line ends) and byte length of the token that made
  // the last calculation fail; false, both -1, when there is none.
  bool GetErrorPos(const TRPItems& items, int32_t& pos, int32_t& len) const;

  // Stores the variables of VarTable into Target (Vars or PctVars).
  void SaveVars(TRPItems& target);
  // Exact decimal + - * / of two resolved operands (Op 0 add, 1 subtract,
  // 2 multiply, 3 divide).
  long double DecimalCalc(TRPItem* left, TRPItem* right, int op);
  // The evaluation kernel's basic operation Op on resolved values (A alone
  // for a sign), + - * / in the note's arithmetic mode; Named tells which
  // operand a failure names.
  long double BasicValue(TRPBasicOp op, long double a, long double b, TRPOperand& named) {
    if (Doc->SisuFlg || !RPIsArithmetic(op)) return RPBasicValue(op, a, b, named);
    if (op == TRPBasicOp::Div && b == 0) {
      named = TRPOperand::Right;
      throw EZeroDivide();
    }
    // Exact decimal arithmetic; its result is taken as it comes.
    return DecimalValue(a, b, static_cast<int>(op) - static_cast<int>(TRPBasicOp::Add), named);
  }
  // The rounding pair a variable takes when a value with the pair (Mode,
  // Digits) is assigned to it.
  std::pair<int32_t, int32_t> AssignedRounding(int32_t mode, int32_t digits) const {
    // Off: no rounding at all. On: the value's own rounding (a number's
    // written decimals, a variable, round()) wins over the note's.
    if (RoundMode < 0 || mode < 0) return {RoundMode, RoundDigits};
    return {mode, digits};
  }
  static void CopyItem(const TRPItem* source, TRPItem* dest);

  // The one-pass evaluator of whole notes on this engine object.
  TRPNoteStream& NoteStream();
  // A calculation whose items and statements are made only when they are
  // asked for (its variables are in Vars and PctVars already): Make makes
  // them. GetErrorPos makes them first; CompletePending makes them now;
  // DropPending forgets them (a new calculation replaces them).
  void SetPending(std::function<void()> make) { pending_ = std::move(make); }
  void DropPending() { pending_ = nullptr; }
  bool HasPending() const { return static_cast<bool>(pending_); }
  // Makes pending items now; a view of the last calculation, so it may be
  // asked for through a const engine.
  void CompletePending() const;

  TRPItems Vars;           // variables not starting with "%", sorted by folded name
  TRPItems PctVars;        // variables starting with "%"
  int32_t RoundMode = -1;  // automatic rounding of assigned values; -1 off
  int32_t RoundDigits = 0;
  TINIDoc* Doc;  // the note's settings

 private:
  int32_t RunStatements(TRPItems& items, TRPLines& lines, long double& value,
                        const std::function<void(int)>& statementDone, bool saved);
  // DecimalCalc on values.
  long double DecimalValue(long double a, long double b, int op, TRPOperand& named);
  auto SFBasic() {
    return [this](TRPBasicOp kind, long double a, long double b, TRPOperand& named) {
      return BasicValue(kind, a, b, named);
    };
  }

  // RPPatternDigits, remembered per value: a value is an operand many times.
  bool PatternDigitsCached(long double value, TRPPatternDigits& out);

  std::unique_ptr<TRPSFMemos> sfMemos_;
  std::unique_ptr<TRPNoteStream> stream_;
  mutable std::function<void()> pending_;
};

// RPFormatValueText by the display settings of Doc.
size_t RPFormatValueText(const TINIDoc& doc, long double value, char* out);
