// Statement evaluation: codes, values and error tokens, assignment, rounding on reads, failures as codes.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "tests/engine/EngineTestUtil.h"
#include "engine/LibRPCore.h"

namespace {

struct Outcome {
  int32_t code;
  long double value;
};

// Evaluates the statements of a parsed note in order, stopping at the first failure.
Outcome Evaluate(TRPCore& engine, ParsedNote& note) {
  Outcome out{0, 0};
  for (int i = 0; i < note.Lines.Count() && out.code == 0; ++i)
    out.code = engine.CalcLine(note.Items, *note.Lines.GetLinks(i), out.value);
  return out;
}

const TRPItem* Variable(TRPCore& engine, const char* name) { return engine.VarTable.Find(name); }

TEST(RPEvaluatorTest, StatementCodesValuesAndErrorTokens) {
  struct Case {
    const char* note;
    int32_t code;
    long double value;
    const char* errorToken;  // as typed; null when no error
  };
  const Case cases[] = {
      {"2 * 3 = x", 0, 6, nullptr},
      {"1 + 2", 0, 3, nullptr},
      {"(1 + 2) * 3 = x", 0, 9, nullptr},
      {"--3 = x", 0, 3, nullptr},
      {"2 - -3 = x", 0, 5, nullptr},
      {"1 = 1", 0, 1, nullptr},
      {"1 = 2", 0, 0, nullptr},
      {"$", 0, 0, nullptr},
      // One or two items: nothing to compute.
      {"5", -3, 0, "5"},
      {"-5", -3, 0, "5"},
      {"x", -3, 0, "x"},
      {"1 / 0 = x", -8, 0, "0"},
      {"undefined + 1 = x", -5, 0, "undefined"},
      {"1, 2 =", -10, 0, "2"},
      {"(1 + 2 = x", -7, 3, "("},
      {"1 + 2) = x", -6, 0, ")"},
      {"1, 2 = x", -3, 0, "="},
      {"* 2 = x", -3, 0, "*"},
      {"1.5.2 + 1 = x", -3, 0, "1.5.2"},
      // A failing operand that is an intermediate result is no token: the
      // operator is reported.
      {"1 / (1 - 1) = x", -8, 0, "/"},
      {"1e4000 * 1e4000 = x", -9, 0, "*"},
  };
  for (const Case& c : cases) {
    TRPCore engine;
    ParsedNote note(engine, c.note);
    Outcome out = Evaluate(engine, note);
    if (note.ParseCode != 0) out.code = note.ParseCode;
    EXPECT_EQ(out.code, c.code) << c.note;
    if (c.code == 0 || c.code == -7) {
      EXPECT_EQ(out.value, c.value) << c.note;
    }
    if (c.errorToken) {
      ASSERT_NE(note.Items.ErrItem, nullptr) << c.note;
      EXPECT_EQ(U8(note.Items.ErrItem->OrgText), c.errorToken) << c.note;
      EXPECT_EQ(note.Items.ErrCode, c.code) << c.note;
    } else {
      EXPECT_EQ(note.Items.ErrItem, nullptr) << c.note;
    }
  }
}

TEST(RPEvaluatorTest, ConversionFailuresOfHandChangedTokens) {
  // The tokenizer makes neither; the evaluator still refuses them.
  TRPCore engine;
  ParsedNote bad(engine, "5 + 1 = x");
  FindToken(bad.Items, "5")->Text = "5x";
  EXPECT_EQ(Evaluate(engine, bad).code, -12);
  EXPECT_EQ(bad.Items.ErrItem, FindToken(bad.Items, "5"));

  ParsedNote reserved(engine, "a + 1 = x");
  TRPItem* a = FindToken(reserved.Items, "a");
  a->Kind = rkReserved;
  EXPECT_EQ(Evaluate(engine, reserved).code, -11);
  EXPECT_EQ(reserved.Items.ErrItem, a);
}

TEST(RPEvaluatorTest, AssignmentStoresTheValueInTargetAndTable) {
  TRPCore engine;
  ParsedNote note(engine, "5 = x\nx + 1 = x\n1 = a = b");
  Outcome out = Evaluate(engine, note);
  ASSERT_EQ(out.code, 0);
  EXPECT_EQ(out.value, 1);
  // One entry per name, sorted, each the result item of the last assignment.
  const auto entries = engine.VarTable.SortedEntries();
  ASSERT_EQ(entries.size(), 3u);
  auto entry = entries.begin();
  EXPECT_EQ(entry->second->Text, "a");
  EXPECT_EQ((++entry)->second->Text, "b");
  const TRPItem* x = Variable(engine, "x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Value, 6);
  EXPECT_EQ(x->Kind, rkIdent);
  EXPECT_EQ(x->State, 1);
  EXPECT_GE(engine.Results.IndexOf(x), 0);
  EXPECT_EQ(Variable(engine, "b")->Value, 1);

  // The tokens of the targets keep the values they received, for the reference text.
  const TRPLinks& second = *note.Lines.GetLinks(1);
  const TRPItem* target = second.GetItem(3);
  EXPECT_EQ(target->Value, 6);
  EXPECT_EQ(target->State, 1);
  // The operand token was looked up again, not reused from the first statement.
  EXPECT_EQ(second.GetItem(0)->Value, 5);
  EXPECT_EQ(second.GetItem(0)->State, 2);
  // The table refers to a copy of the target token, position included.
  EXPECT_NE(x, target);
  EXPECT_EQ(x->OrgText, target->OrgText);
  EXPECT_EQ(x->Line, target->Line);
  EXPECT_EQ(x->Col, target->Col);
  EXPECT_EQ(x->Func, target->Func);
}

TEST(RPEvaluatorTest, FailedStatementKeepsWhatItAssigned) {
  TRPCore engine;
  ParsedNote note(engine, "1, 2 = x");
  EXPECT_EQ(Evaluate(engine, note).code, -3);
  ASSERT_NE(Variable(engine, "x"), nullptr);
  EXPECT_EQ(Variable(engine, "x")->Value, 2);
}

TEST(RPEvaluatorTest, VariablesAreReadThroughTheirRounding) {
  struct Case {
    int32_t mode;
    int32_t digits;
    long double stored;
    long double read;
  };
  const Case cases[] = {
      {0, 1, 2.25L, 2.3L},  {1, 1, 2.25L, 2.2L}, {0, -1, 25, 30}, {-1, 1, 2.25L, 2.25L},  // no rounding
      {3, 1, 2.25L, 2.25L},  // an unknown mode rounds nothing
  };
  for (const Case& c : cases) {
    TRPCore engine;
    TRPItem* var = engine.Results.NewItem();
    var->Text = "a";
    var->Kind = rkIdent;
    var->RoundMode = c.mode;
    var->RoundDigits = c.digits;
    var->Value = c.stored;
    engine.VarTable.Put(var);
    ParsedNote note(engine, "a = b");
    ASSERT_EQ(Evaluate(engine, note).code, 0);
    const TRPItem* a = FindToken(note.Items, "a");
    EXPECT_EQ(a->Value, c.read) << c.mode << " " << c.digits;
    EXPECT_EQ(a->State, 2);
    EXPECT_EQ(a->RoundMode, c.mode);
    EXPECT_EQ(a->RoundDigits, c.digits);
    // The base assignment hands the value's rounding on to the target.
    const TRPItem* b = Variable(engine, "b");
    EXPECT_EQ(b->Value, c.read);
    EXPECT_EQ(b->RoundMode, c.mode);
    EXPECT_EQ(b->RoundDigits, c.digits);
    // The stored value is not changed by reading it.
    EXPECT_EQ(var->Value, c.stored);
  }
}

TEST(RPEvaluatorTest, SuccessKeepsAnEarlierError) {
  TRPCore engine;
  ParsedNote note(engine, "z + 1 = x\n2 = y");
  TRPLinks& failing = *note.Lines.GetLinks(0);
  TRPLinks& fine = *note.Lines.GetLinks(1);
  long double value;
  EXPECT_EQ(engine.CalcLine(note.Items, failing, value), -5);
  EXPECT_EQ(engine.CalcLine(note.Items, fine, value), 0);
  EXPECT_EQ(note.Items.ErrCode, -5);
  EXPECT_EQ(note.Items.ErrItem, FindToken(note.Items, "z"));
}

// An engine whose "+" raises what the test asks for, naming the right operand.
class ThrowingEngine : public TRPCore {
 public:
  std::function<void(ThrowingEngine&, TRPItem*)> raise;
  void OpAdd(TRPItem* Op) override {
    TRPItem* right = Stack.Pop();
    raise(*this, right);
  }
};

TEST(RPEvaluatorTest, FailuresOfOperationsBecomeCodes) {
  struct Case {
    const char* name;
    std::function<void(ThrowingEngine&, TRPItem*)> raise;
    int32_t code;
  };
  const Case cases[] = {
      {"format", [](ThrowingEngine& e, TRPItem* i) { e.RaiseError(ERPFormat(), i); }, -3},
      {"not defined", [](ThrowingEngine& e, TRPItem* i) { e.RaiseError(ERPNotRef(), i); }, -5},
      {"not a target", [](ThrowingEngine& e, TRPItem* i) { e.RaiseError(ERPNotLet(), i); }, -10},
      {"digits", [](ThrowingEngine& e, TRPItem* i) { e.RaiseError(ERPKAfure(), i); }, -15},
      {"zero divide", [](ThrowingEngine& e, TRPItem* i) { e.RaiseError(EZeroDivide(), i); }, -8},
      {"math", [](ThrowingEngine& e, TRPItem* i) { e.RaiseError(EMathError("range"), i); }, -9},
      {"list", [](ThrowingEngine& e, TRPItem* i) { e.RaiseError(EListError("index"), i); }, -4},
      {"integer division", [](ThrowingEngine& e, TRPItem* i) { e.RaiseError(EDivByZero(), i); }, -1},
      {"other", [](ThrowingEngine& e, TRPItem* i) { e.RaiseError(std::runtime_error("x"), i); }, -1},
  };
  for (const Case& c : cases) {
    ThrowingEngine engine;
    engine.raise = c.raise;
    ParsedNote note(engine, "1 + 2 = x");
    EXPECT_EQ(Evaluate(engine, note).code, c.code) << c.name;
    // The item handed to RaiseError is the error token.
    EXPECT_EQ(note.Items.ErrItem, FindToken(note.Items, "2")) << c.name;
    EXPECT_EQ(engine.ErrItems.Top(), FindToken(note.Items, "2")) << c.name;
  }
}

TEST(RPEvaluatorTest, NewResultIsABlankNumberAtTheOperator) {
  TRPCore engine;
  TRPItem op;
  op.Line = 3;
  op.Col = 7;
  op.Value = 9;
  op.RoundMode = 2;
  TRPItem* r = engine.NewResult(&op);
  EXPECT_EQ(engine.Results.Count(), 1);
  EXPECT_EQ(r->Line, 3);
  EXPECT_EQ(r->Col, 7);
  EXPECT_EQ(r->Kind, rkNumber);
  EXPECT_EQ(r->RoundMode, -1);
  EXPECT_EQ(r->Value, 0);
  EXPECT_EQ(r->State, 0);
}

TEST(RPEvaluatorTest, AssignmentWithoutTargetOrValueIsMalformed) {
  // Called directly, as a derived engine's statement might reach it.
  TRPCore engine;
  TRPItem let;
  EXPECT_THROW(engine.OpLet(&let), ERPFormat);
  TRPItem value;
  engine.Stack.Push(&value);
  EXPECT_THROW(engine.OpLet(&let), ERPFormat);
  EXPECT_EQ(engine.ErrItems.Count(), 0);
}

}  // namespace
