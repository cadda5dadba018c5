// The engine against a frozen copy of itself (tests/engine/frozen) on generated
// notes: every output the engine's callers can see must be the same bit for
// bit, in both arithmetic modes and under any settings record. The test runs a
// sample; TABULO_DIFF_NOTES (count) and TABULO_DIFF_SEED widen it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "documents/LibINI.h"
#include "engine/LibTabuloCalc.h"
#include "tests/engine/frozen/LibTabuloCalc.h"
#include "tests/support/TestSupport.h"

namespace {

class NoteMaker {
 public:
  // The seed is multiplied and then offset by one before it reaches the generator, so seed 0 still
  // starts it at 1, and neighbouring seeds such as n and n + 1 start far apart.
  explicit NoteMaker(uint64_t seed) : rnd_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  // Reduces the next generator output modulo n, giving 0 to n - 1 (Below(6) is 0..5). N must be
  // positive.
  int Below(int n) { return static_cast<int>(rnd_() % static_cast<uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  // The array's length N comes from its type, so a fixed list can be picked from without passing a
  // count.
  template <class T, size_t N>
  const T& Pick(const T (&list)[N]) {
    return list[Below(static_cast<int>(N))];
  }

  // Case 0 draws from the fixed list, which holds malformed or extreme tokens such as "1e",
  // "1.2.3", "12a", "1,5" and "1e4000". In a clean note it gives a small integer instead, so clean
  // notes stay free of deliberate errors.
  std::string Number() {
    static const char* const fixed[] = {
        "0",    "1",     "2",     "0.5",  ".5",    "10",     "100",        "1e18", "999999999999999999",
        "1e-5", "1E20",  "1.5e3", "3.14", "0.1",   "0.2",    "1e-20",      "1e",   "1.2.3",
        "00.7", "5e-19", "4e-19", "1e4",  "1e308", "1e4000", "0.00000001", "12a",  "1,5"};
    switch (Below(6)) {
      case 0:
        if (clean_) return std::to_string(Below(50));
        return Pick(fixed);
      case 1:
        return std::to_string(Below(1000));
      case 2: {
        // The fraction is not zero-padded: Below values 7 and 5 give "7.5", and 0 and 42 give
        // "0.42".
        std::string s = std::to_string(Below(100000)) + "." + std::to_string(Below(1000000));
        return s;
      }
      case 3: {
        // The mantissa digit is 1 to 9 and the exponent is -20 to 19, for example "3.141e-7".
        std::string s =
            std::to_string(1 + Below(9)) + "." + std::to_string(Below(1000)) + "e" + std::to_string(Below(40) - 20);
        return s;
      }
      case 4: {
        std::string s;
        // Gives 1 to 22 digits, leading zeros allowed. The point goes before a digit at position 0
        // to digits - 1, so it can lead (".123") but never trails.
        const int digits = 1 + Below(22);
        for (int i = 0; i < digits; ++i) s += static_cast<char>('0' + Below(10));
        if (OneIn(2)) s.insert(static_cast<size_t>(Below(digits)), ".");
        return s;
      }
      default:
        return SJ(OneIn(2) ? "１２３" : "０．２５");
    }
  }

  // Note defines every one of these names in its prelude, so references to them can resolve. The
  // names mix ASCII, full-width, '%' and kana forms.
  static constexpr const char* kNames[] = {"a",      "b",  "c",  "x1",   "total", "ABC",
                                           "ａｂｃ", "%p", "%Q", "長さ", "ｶﾅ",    "v_2"};
  std::string Name() { return SJ(Pick(kNames)); }

  std::string Function() {
    static const char* const functions[] = {
        "sqrt",   "√",      "cbr",  "3√",   "log",  "ln",      "exp",     "sin",     "cos",     "tan",      "arcsin",
        "arccos", "arctan", "sinh", "cosh", "tanh", "arcsinh", "arccosh", "arctanh", "deg",     "rad",      "grad",
        "int",    "fix",    "frac", "fact", "abs",  "SQRT",    "ＳＩＮ",  "round",   "roundup", "rounddown"};
    return SJ(Pick(functions));
  }

  // Depth bounds the tree, and at depth 0 or below a leaf is always returned. Each level becomes a
  // leaf one time in four. With "if" taking three operands, Expr(3) has at most 27 leaves.
  std::string Expr(int depth) {
    if (depth <= 0 || OneIn(4)) {
      switch (Below(8)) {
        case 0:
        case 1:
        case 2:
          return Number();
        case 3:
        case 4:
        case 5:
          return Name();
        case 6:
          return SJ(OneIn(2) ? "pai" : "π");
        default:
          // Only in unclean notes, one time in eight, does this join a name and a number with no
          // space between them.
          return !clean_ && OneIn(8) ? Name() + Number() : Number();  // an unknown name, or a joined token
      }
    }
    // The four basic operators appear twice in this 21-entry list, so each is drawn with chance
    // 2/21, against 1/21 for the others.
    static const char* const binaries[] = {"+", "-",  "*", "/", "×",  "÷",  "mod", "^",  "+", "-", "*",
                                           "/", "==", "<", ">", "<=", ">=", "<>",  "!=", "&", "|"};
    // Cases 8 and 9 build deliberately bad expressions. They occur only in unclean notes, one time
    // in six. Otherwise one of the eight well-formed shapes 0 to 7 is drawn.
    switch (!clean_ && OneIn(6) ? 8 + Below(2) : Below(8)) {
      case 0:
      case 1:
      case 2:
      case 3:
        return Expr(depth - 1) + Blank() + SJ(Pick(binaries)) + Blank() + Expr(depth - 1);
      case 4: {
        const std::string fn = Function();
        // rfind at position 0 tests for a prefix, so "round", "roundup" and "rounddown" get a
        // second argument, a digit count from -3 to 4.
        if (fn.rfind("round", 0) == 0) return fn + "(" + Expr(depth - 1) + ", " + std::to_string(Below(8) - 3) + ")";
        // Open and Close are drawn independently, so brackets sometimes mismatch, such as "[x)" or
        // "(x}".
        return fn + Open() + Expr(depth - 1) + Close();
      }
      case 5:
        return "if(" + Expr(depth - 1) + ", " + Expr(depth - 1) + ", " + Expr(depth - 1) + ")";
      case 6:
        return Open() + Expr(depth - 1) + Close();
      case 7:
        return (OneIn(2) ? "-" : "+") + Expr(depth - 1);
      case 8:
        return "round(" + Expr(depth - 1) + ")";  // too few arguments
      default:
        // Division by a literal zero tests the engines' error path.
        return Expr(depth - 1) + " / 0";
    }
  }

  std::string Line() {
    static const int cleanLines[] = {0, 1, 2, 3, 4, 5, 6, 10};
    // Clean notes pick only the shapes in cleanLines. Unclean notes pick any of 0 to 13 one time
    // in three, with 11 to 13 falling through to the default, and otherwise always use the default
    // shape.
    switch (clean_ ? Pick(cleanLines) : OneIn(3) ? Below(14) : 10) {
      case 0:
        return "";
      case 1:
        return SJ("# コメント $ a = 1 #") + Blank() + Expr(2) + " = " + Name();
      case 2:
        return SJ("“注記”") + " " + Expr(2) + " = " + Name();
      case 3:
        return "\"" + Name() + "\" " + Expr(2) + " = " + Name();
      case 4:
        // Here the name is on the left of '=', unlike the other line shapes, where it follows the
        // expression.
        return "$ " + Name() + " = " + Expr(3);
      case 5:
        return OneIn(2) ? "<p>" : "<x>";
      case 6:
        return "@ " + Expr(2) + " = " + Name() + " @";
      case 7:
        return Expr(3);  // a statement without an assignment
      case 8:
        return Expr(2) + " = " + Expr(1);  // assignment to anything
      case 9: {
        static const char* const soup[] = {"(", ")", "[", "]", "{",  "}",  ",", "=", "$",  "@", "#", "\"",  "+",
                                           "-", "*", "<", ">", "\t", "  ", "1", "a", "if", "!", "?", "<p>", "=="};
        std::string s;
        const int n = 1 + Below(10);
        // Pieces are concatenated with no spacing, so fragments like "((" or "<p>==" can arise.
        for (int i = 0; i < n; ++i) s += Pick(soup);
        return s;
      }
      default:
        return Expr(3) + Blank() + "=" + Blank() + Name();
    }
  }

  // Sets clean_ for the whole note before any line is generated, because Number, Expr and Line all
  // read it while the note is built.
  std::string Note(int lines) {
    std::string text;
    // A third of the notes makes no deliberate mistake.
    clean_ = OneIn(3);
    // Most notes define their names first, so that evaluation gets far.
    if (clean_ || !OneIn(4))
      for (const char* name : kNames) text += Number() + " = " + SJ(name) + "\r\n";
    for (int i = 0; i < lines; ++i) {
      text += Line();
      // Separates every line from the next. The last line is terminated only half the time. "\r\n"
      // is listed twice, so it is drawn with chance 2 in 4, against 1 in 4 each for "\n" and "\r".
      if (i + 1 < lines || OneIn(2)) text += Pick({"\r\n", "\r\n", "\n", "\r"});
    }
    return text;
  }

  // The benchmark's kind of note: a long chain of variables without errors.
  std::string Chain(int lines) {
    std::string text = "120.5 = v0\r\n3 = v1\r\n";
    for (int i = 2; i < lines; ++i) {
      const std::string a = "v" + std::to_string(i - 1), b = "v" + std::to_string(i - 2), v = "v" + std::to_string(i);
      // Cycles through six statement forms, each using the two previous variables. For example, i
      // = 2 gives "round(v1 * 1.08, 2) = v2".
      switch (i % 6) {
        case 0:
          text += a + " * 0.5 + 12.25 = " + v;
          break;
        case 1:
          text += "(" + a + " + " + b + ") / 2 + 1 = " + v;
          break;
        case 2:
          text += "round(" + a + " * 1.08, 2) = " + v;
          break;
        case 3:
          text += "if(" + a + " > 100, " + a + " - 10, " + a + " + 10) = " + v;
          break;
        case 4:
          text += "$ " + v + " = sqrt(" + a + " + 1) * 2";
          break;
        default:
          text += SJ("“小計” ") + a + " - " + b + " / 4 + 50 = " + v;
          break;
      }
      text += "\r\n";
    }
    return text;
  }

  // Every field is set, so no setting carries over from an earlier record. CalClm ranges over
  // -3..6, UmeZeroClm over -1..20 and StrFixedCnt over 0..24.
  TINIDoc Settings() {
    TINIDoc d;
    d.CalFlg = OneIn(2);
    d.CalType = Below(3);
    d.CalClm = Below(10) - 3;
    d.SisuFlg = OneIn(2);
    d.UmeZeroFlg = OneIn(3);
    d.UmeZeroClm = Below(22) - 1;
    d.KanmaFlg = OneIn(3);
    d.StrFixedFlg = OneIn(4);
    d.StrFixedCnt = Below(25);
    d.StrRightFlg = OneIn(2);
    // Three of the eight entries are empty, so an empty replacement is drawn with chance 3/8.
    static const char* const replacements[] = {"", "", "", "x", "×", "plus", "＝", "√"};
    for (std::string* s : {&d.ReplaceAdd, &d.ReplaceSub, &d.ReplaceMul, &d.ReplaceDiv, &d.ReplaceEql, &d.ReplacePai,
                           &d.ReplaceSqr, &d.ReplaceCbr})
      *s = SJ(Pick(replacements));
    for (bool* b : {&d.NoDispIF, &d.NoDispROUND, &d.NoDispROUNDUP, &d.NoDispROUNDDOWN, &d.NoDispINT, &d.NoDispFIX,
                    &d.NoDispFRAC, &d.NoDispABS})
      *b = OneIn(3);
    return d;
  }

 private:
  // Gives empty one time in 8. Otherwise it gives a tab one time in 10, else a single space.
  std::string Blank() { return OneIn(8) ? "" : OneIn(10) ? "\t" : " "; }
  std::string Open() { return OneIn(10) ? "[" : "("; }
  std::string Close() { return OneIn(12) ? "}" : ")"; }
  // Overload for brace lists, such as the line endings in Note, which the array form cannot take.
  std::string Pick(std::initializer_list<const char*> list) {
    return *(list.begin() + Below(static_cast<int>(list.size())));
  }

  XorShift64 rnd_;
  // Set by Note and read by Number, Expr and Line. Outside Note it keeps the value left by the
  // last note.
  bool clean_ = false;
};

// What a caller of the engine can see of one item.
template <class Item>
std::string ItemImage(const Item* item) {
  if (!item) return "(none)";
  // Copies the ten bytes of Value so that bits are compared rather than values. Two values that ==
  // treats alike, 0 and -0, then differ, and two NaNs with identical bits compare the same.
  char bits[10];
  std::memcpy(bits, &item->Value, sizeof bits);
  // The '\x01' separators keep field boundaries fixed, so "ab"+"c" cannot match "a"+"bc".
  std::string s = item->Text + '\x01' + item->OrgText + '\x01' + std::string(bits, sizeof bits) + '\x01';
  for (int32_t v : {item->Col, item->Line, item->RoundMode, item->RoundDigits, int32_t{item->State},
                    int32_t{item->Kind}, int32_t{item->Mark}})
    s += std::to_string(v) + ',';
  // The function is compared by name, because the two engines own different objects and their
  // addresses can never match.
  s += item->Func ? item->Func->Name : "-";
  return s;
}

// Every output of the last CalcText on the engine objects of one engine.
template <class Engine, class Items, class Lines>
std::string Outputs(Engine* engine, Items* items, Lines* lines) {
  std::string s = "items " + std::to_string(items->Count()) + "\n";
  // Maps each item's address to its position. ErrItem and the statement links can then be compared
  // as indexes, which both engines share, rather than as addresses, which they do not.
  std::unordered_map<const void*, int> index;
  for (int i = 0; i < items->Count(); ++i) {
    s += ItemImage(items->GetItem(i)) + "\n";
    index[items->GetItem(i)] = i;
  }
  const auto indexOf = [&index](const void* item) {
    auto it = index.find(item);
    // Gives -1 for a null item or one outside the item list.
    return it == index.end() ? -1 : it->second;
  };
  s += "error " + std::to_string(items->ErrCode) + " at " + std::to_string(indexOf(items->ErrItem)) + " " +
       ItemImage(items->ErrItem) + "\n";
  int32_t pos, len;
  const bool found = engine->GetErrorPos(*items, pos, len);
  s += "pos " + std::to_string(found) + " " + std::to_string(pos) + " " + std::to_string(len) + "\n";
  for (int i = 0; i < lines->Count(); ++i) {
    const auto& statement = *lines->GetLinks(i);
    s += "statement";
    for (int j = 0; j < statement.Count(); ++j) s += " " + std::to_string(indexOf(statement.GetItem(j)));
    s += "\n";
  }
  // Each variable's bits and text are recorded, and so is whether FindVar on its OrgText returns
  // that same entry.
  for (auto* list : {&engine->Vars, &engine->PctVars}) {
    s += "vars " + std::to_string(list->Count()) + "\n";
    for (int i = 0; i < list->Count(); ++i) {
      const auto* var = list->GetItem(i);
      const long double value = engine->ItemValue(var);
      char bits[10];
      std::memcpy(bits, &value, sizeof bits);
      s += ItemImage(var) + " | " + engine->ValueText(var) + " | " + std::string(bits, sizeof bits) + " | " +
           std::to_string(engine->FindVar(var->OrgText) == var) + "\n";
    }
  }
  return s;
}

struct NoteRun {
  bool ok;
  std::string result, error, outputs;
  // Only RunCurrent sets this, and the frozen engine's run leaves it false.
  bool onePass = false;
};

// Each run creates, evaluates and frees its own engine, so no state passes between notes or
// between the two engines. Outputs must run before FreeCalcEngine.
NoteRun RunCurrent(std::string_view text, bool print, int width, bool answerOnly) {
  CreateCalcEngine();
  CalcEngine->ApplyDocSettings();
  NoteRun r;
  r.ok = answerOnly ? EvaluateNote(text, r.error) : CalcText(text, r.result, r.error, print, width);
  // A note is evaluated in one pass when it can be, its items made afterwards.
  r.onePass = CalcEngine->HasPending();
  r.outputs = Outputs(CalcEngine, CalcItems.get(), CalcLines.get());
  FreeCalcEngine();
  return r;
}

NoteRun RunFrozen(std::string_view text, bool print, int width, bool answerOnly) {
  frozen::CreateCalcEngine();
  // The frozen engine has no ApplyDocSettings. The rounding settings are copied from INIDoc by
  // hand, so both engines see the same record. With CalFlg off, the mode is -1 and the digits 0.
  frozen::CalcEngine->ApplyDisplaySettings();
  frozen::CalcEngine->RoundMode = INIDoc.CalFlg ? INIDoc.CalType : -1;
  frozen::CalcEngine->RoundDigits = INIDoc.CalFlg ? INIDoc.CalClm : 0;
  NoteRun r;
  r.ok = answerOnly ? frozen::EvaluateNote(text, r.error) : frozen::CalcText(text, r.result, r.error, print, width);
  r.outputs = Outputs(frozen::CalcEngine, frozen::CalcItems, frozen::CalcLines);
  frozen::FreeCalcEngine();
  return r;
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  // Unset or empty gives the fallback. Text that atoi cannot read gives 0, and 0 notes runs
  // nothing.
  return v && *v ? std::atoi(v) : fallback;
}

class EngineDifferentialTest : public ::testing::Test {
 protected:
  // The tests overwrite the global INIDoc, so it is restored after each test.
  void SetUp() override { saved_ = INIDoc; }
  void TearDown() override { INIDoc = saved_; }

  // Both engines on Text under the current INIDoc; true when they agree.
  static bool Same(const std::string& text, bool print, int width, bool answerOnly, const std::string& what) {
    const NoteRun a = RunFrozen(text, print, width, answerOnly);
    const NoteRun b = RunCurrent(text, print, width, answerOnly);
    // Every note that evaluates goes through the one-pass evaluation.
    const bool same = a.ok == b.ok && a.result == b.result && a.error == b.error && a.outputs == b.outputs &&
                      (answerOnly || !b.ok || b.onePass);
    EXPECT_TRUE(same) << what << "\nnote:\n"
                      << U8(text) << "\nok " << a.ok << " / " << b.ok << "\nerror " << U8(a.error) << " / "
                      << U8(b.error) << "\nresult same " << (a.result == b.result) << ", outputs same "
                      << (a.outputs == b.outputs) << ", one pass " << b.onePass;
    return same;
  }

  TINIDoc saved_;
};

TEST_F(EngineDifferentialTest, RandomNotesUnderRandomSettings) {
  const int notes = EnvInt("TABULO_DIFF_NOTES", 400);
  const int seed = EnvInt("TABULO_DIFF_SEED", 1);
  int failures = 0;
  // Stops after three failing notes, so one fault does not flood the log.
  for (int n = 0; n < notes && failures < 3; ++n) {
    // Each note has its own maker, so note n does not depend on earlier notes. A failure reported
    // as note n of seed s can be replayed with those two values.
    NoteMaker maker(static_cast<uint64_t>(seed) * 1000003u + static_cast<uint64_t>(n));
    // The draws happen in a fixed order: settings, note, print, width, then answer-only.
    // Reordering them changes every case generated for a seed.
    INIDoc = maker.Settings();
    const std::string text = maker.Note(1 + maker.Below(25));
    const bool print = maker.OneIn(2);
    // One time in three the width is 2 to 41. Otherwise it is 1000.
    const int width = maker.OneIn(3) ? 2 + maker.Below(40) : 1000;
    const bool answerOnly = maker.OneIn(8);
    if (!Same(text, print, width, answerOnly, "note " + std::to_string(n) + " of seed " + std::to_string(seed)))
      ++failures;
  }
}

TEST_F(EngineDifferentialTest, LongNotesInBothModes) {
  // One maker is shared across the loops, so each of the four passes gets different settings and
  // notes.
  NoteMaker maker(7);
  for (int lines : {200, 2000}) {
    for (bool binary : {false, true}) {
      INIDoc = maker.Settings();
      // Overrides the drawn flag, so that both arithmetic modes run at each length.
      INIDoc.SisuFlg = binary;
      Same(maker.Chain(lines), false, 1000, false, "chain of " + std::to_string(lines));
      Same(maker.Note(lines), maker.OneIn(2), 1000, false, "random note of " + std::to_string(lines));
    }
  }
}

}  // namespace
