// The operator and function table: every entry sorted by name, found by name, and calling a derived engine's overrides.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/EngineTestUtil.h"
#include "engine/LibRPCore.h"

namespace {

// Each entry must compare strictly below the next, which also rules out duplicate names among the
// 61 entries. Every entry starts out shown, with no display text.
TEST(RPCoreTest, TableHoldsEveryEntrySortedByName) {
  TRPCore engine;
  ASSERT_EQ(engine.Funcs.Count(), 61);
  for (int i = 1; i < engine.Funcs.Count(); ++i)
    EXPECT_LT(RPCompareText(engine.Funcs.Get(i - 1)->Name, engine.Funcs.Get(i)->Name), 0) << i;
  for (int i = 0; i < engine.Funcs.Count(); ++i) {
    EXPECT_TRUE(engine.Funcs.Get(i)->Disp);
    EXPECT_EQ(engine.Funcs.Get(i)->DispText, "");
  }
}

TEST(RPCoreTest, EntriesByName) {
  struct Case {
    const char* name;  // UTF-8
    int32_t kind;
    int32_t priority;
    const char* pair;
    TRPProc proc;
  };
  // Priorities rise from assignment (0) to brackets (10). "--" is the unary minus, separate from
  // the binary "-", and the empty name is the number entry. Each bracket names its partner.
  const Case cases[] = {
      {"=", rkLet, 0, "", &TRPCore::OpLet},       {"]", rkClose, 1, "[", nullptr},
      {",", rkComma, 2, "", &TRPCore::OpComma},   {"-", rkBinary, 3, "", &TRPCore::OpSub},
      {"==", rkCompare, 4, "", &TRPCore::OpEq},   {"!=", rkCompare, 4, "", &TRPCore::OpNe},
      {"<>", rkCompare, 4, "", &TRPCore::OpNe},   {"|", rkCompare, 4, "", &TRPCore::OpOr},
      {"×", rkBinary, 5, "", &TRPCore::OpMul},    {"÷", rkBinary, 5, "", &TRPCore::OpDiv},
      {"mod", rkBinary, 5, "", &TRPCore::OpMod},  {"^", rkBinary, 6, "", &TRPCore::OpPower},
      {"--", rkUnary, 7, "", &TRPCore::OpMinus},  {"√", rkFunction, 8, "", &TRPCore::FnSqrt},
      {"3√", rkFunction, 8, "", &TRPCore::FnCbr}, {"rounddown", rkFunction, 8, "", &TRPCore::FnRoundDown},
      {"if", rkFunction, 8, "", &TRPCore::FnIf},  {"", rkNumber, 9, "", nullptr},
      {"π", rkConst, 9, "", &TRPCore::FnPai},     {"{", rkOpen, 10, "}", nullptr},
  };
  TRPCore engine;
  for (const Case& c : cases) {
    // Names pass through SJ before lookup, because the table is searched by those bytes.
    TRPFunc* f = engine.Funcs.Find(SJ(c.name));
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->Kind, c.kind) << c.name;
    EXPECT_EQ(f->Priority, c.priority) << c.name;
    EXPECT_EQ(f->Pair, c.pair) << c.name;
    // Proc is a member-function pointer and must point at the base member itself, even where a
    // derived class overrides it.
    EXPECT_TRUE(f->Proc == c.proc) << c.name;
  }
  // The two-byte names are the exact code page 932 bytes.
  EXPECT_NE(engine.Funcs.Find("\x81\x7E"), nullptr);   // ×
  EXPECT_NE(engine.Funcs.Find("\x81\x80"), nullptr);   // ÷
  EXPECT_NE(engine.Funcs.Find("3\x81\xE3"), nullptr);  // 3√
  EXPECT_NE(engine.Funcs.Find("\x83\xCE"), nullptr);   // π
}

// An engine that replaces two operations, as the engine object of the
// program does; the table built by the base must call the replacements.
class CountingEngine : public TRPCore {
 public:
  // Count how often the table's entries reached each override.
  int adds = 0;
  int lets = 0;
  void OpAdd(TRPItem* Op) override {
    ++adds;
    // The base operation still runs, so the line's value stays the same as in the base engine.
    TRPCore::OpAdd(Op);
  }
  void OpLet(TRPItem* Op) override {
    ++lets;
    TRPCore::OpLet(Op);
  }
};

TEST(RPCoreTest, TableEntriesReachTheOverridesOfADerivedEngine) {
  CountingEngine engine;
  ParsedNote note(engine, "1 + 2 = x");
  ASSERT_EQ(note.Lines.Count(), 1);
  long double value = 0;
  // CalcLine returns 0 on success. Evaluating "1 + 2 = x" must reach OpAdd once and OpLet once.
  EXPECT_EQ(engine.CalcLine(note.Items, *note.Lines.GetLinks(0), value), 0);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(engine.adds, 1);
  EXPECT_EQ(engine.lets, 1);
}

}  // namespace
