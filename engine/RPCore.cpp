// TRPCore's creation and its table of operators and functions, by folded name, kind, priority and member to call.
#include "engine/LibRPCore.h"
#include "engine/RPValueMemo.h"
#include "platform/SysText.h"

// Builds the engine's single table of operators, brackets, functions and constants against which
// tokens are matched. The constructor creates the memo store, then fills the table through
// InitFuncs, so a derived engine finds the whole table in place before its own constructor body
// runs. Each entry joins a folded name to a kind and a priority, from 0 for assignment to 10 for
// opening brackets, and a bracket also names its partner. The table is sorted once, after every
// row is in, so engines built this way list the same entries in the same order.
TRPCore::TRPCore() : memos_(std::make_unique<TRPCoreMemos>()) { InitFuncs(); }

TRPCore::~TRPCore() = default;

void TRPCore::InitFuncs() {
  // Pair is the partner bracket of a bracket row and empty otherwise. Proc is null for the
  // brackets and the operand entry, which have no member to call.
  struct Row {
    std::string Name;
    int32_t Kind;
    int32_t Priority;
    const char* Pair;
    TRPProc Proc;
  };
  // The names are folded texts: what a token reads after half-width and
  // lower-case folding. The members are taken by name, so each entry calls
  // the override of the engine object it runs on.
  const Row rows[] = {
      {"=", rkLet, 0, "", &TRPCore::OpLet},
      {")", rkClose, 1, "(", nullptr},
      {"}", rkClose, 1, "{", nullptr},
      {"]", rkClose, 1, "[", nullptr},
      {",", rkComma, 2, "", &TRPCore::OpComma},
      {"+", rkBinary, 3, "", &TRPCore::OpAdd},
      {"-", rkBinary, 3, "", &TRPCore::OpSub},
      {"==", rkCompare, 4, "", &TRPCore::OpEq},
      {"<", rkCompare, 4, "", &TRPCore::OpLt},
      {">", rkCompare, 4, "", &TRPCore::OpGt},
      {"<=", rkCompare, 4, "", &TRPCore::OpLe},
      {">=", rkCompare, 4, "", &TRPCore::OpGe},
      {"<>", rkCompare, 4, "", &TRPCore::OpNe},
      {"!=", rkCompare, 4, "", &TRPCore::OpNe},
      {"&", rkCompare, 4, "", &TRPCore::OpAnd},
      {"|", rkCompare, 4, "", &TRPCore::OpOr},
      {"*", rkBinary, 5, "", &TRPCore::OpMul},
      {JText("×"), rkBinary, 5, "", &TRPCore::OpMul},
      {"/", rkBinary, 5, "", &TRPCore::OpDiv},
      {JText("÷"), rkBinary, 5, "", &TRPCore::OpDiv},
      {"mod", rkBinary, 5, "", &TRPCore::OpMod},
      {"^", rkBinary, 6, "", &TRPCore::OpPower},
      {"++", rkUnary, 7, "", &TRPCore::OpPlus},
      {"--", rkUnary, 7, "", &TRPCore::OpMinus},
      {"sqrt", rkFunction, 8, "", &TRPCore::FnSqrt},
      {JText("√"), rkFunction, 8, "", &TRPCore::FnSqrt},
      {"cbr", rkFunction, 8, "", &TRPCore::FnCbr},
      {JText("3√"), rkFunction, 8, "", &TRPCore::FnCbr},
      {"log", rkFunction, 8, "", &TRPCore::FnLog},
      {"ln", rkFunction, 8, "", &TRPCore::FnLn},
      {"exp", rkFunction, 8, "", &TRPCore::FnExp},
      {"sin", rkFunction, 8, "", &TRPCore::FnSin},
      {"cos", rkFunction, 8, "", &TRPCore::FnCos},
      {"tan", rkFunction, 8, "", &TRPCore::FnTan},
      {"arcsin", rkFunction, 8, "", &TRPCore::FnArcSin},
      {"arccos", rkFunction, 8, "", &TRPCore::FnArcCos},
      {"arctan", rkFunction, 8, "", &TRPCore::FnArcTan},
      {"sinh", rkFunction, 8, "", &TRPCore::FnSinh},
      {"cosh", rkFunction, 8, "", &TRPCore::FnCosh},
      {"tanh", rkFunction, 8, "", &TRPCore::FnTanh},
      {"arcsinh", rkFunction, 8, "", &TRPCore::FnArcSinh},
      {"arccosh", rkFunction, 8, "", &TRPCore::FnArcCosh},
      {"arctanh", rkFunction, 8, "", &TRPCore::FnArcTanh},
      {"deg", rkFunction, 8, "", &TRPCore::FnDeg},
      {"rad", rkFunction, 8, "", &TRPCore::FnRad},
      {"grad", rkFunction, 8, "", &TRPCore::FnGrad},
      {"int", rkFunction, 8, "", &TRPCore::FnInt},
      {"fix", rkFunction, 8, "", &TRPCore::FnFix},
      {"frac", rkFunction, 8, "", &TRPCore::FnFrac},
      {"fact", rkFunction, 8, "", &TRPCore::FnFact},
      {"round", rkFunction, 8, "", &TRPCore::FnRound},
      {"roundup", rkFunction, 8, "", &TRPCore::FnRoundUp},
      {"rounddown", rkFunction, 8, "", &TRPCore::FnRoundDown},
      {"abs", rkFunction, 8, "", &TRPCore::FnAbs},
      {"if", rkFunction, 8, "", &TRPCore::FnIf},
      {"", rkNumber, 9, "", nullptr},  // the operand entry
      {"pai", rkConst, 9, "", &TRPCore::FnPai},
      {JText("π"), rkConst, 9, "", &TRPCore::FnPai},
      {"(", rkOpen, 10, ")", nullptr},
      {"{", rkOpen, 10, "}", nullptr},
      {"[", rkOpen, 10, "]", nullptr},
  };
  // Every row passes the same empty text and true for the two literal arguments. Rows differ only
  // by name, priority, pair, kind and member.
  for (const Row& row : rows)
    TRPFuncs::SetFunc(Funcs.NewFunc(), row.Name, row.Priority, row.Pair, "", true, row.Kind, row.Proc);
  // Sorting after all rows gives each engine the same index order. MakeOnePassState relies on this
  // when it pairs one engine's entries with another's by index.
  Funcs.Sort();
}
