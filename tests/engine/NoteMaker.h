/*
 * Generates pseudo-random calculation notes, fixed chain notes and settings records for engine
 * tests, all drawn from one XorShift64 stream seeded in the constructor. Note() decides once per
 * note whether the note is clean. That flag steers Number, Expr and Line for every line the note
 * builds, so these methods give the intended mix only when called through Note or after it. Expr
 * recurses within a depth budget, and Line wraps expressions in the statement forms the engine
 * reads: comments, quoted notes, $-definitions, @-parts and page tags. Chain draws no random
 * numbers at all, and Settings ignores the clean flag.
 */
#pragma once
// Random notes and settings records for testing the engine: the same seed
// gives the same note (a generator of its own, no library distribution). Most
// notes define their names first so that their evaluation gets far; the rest
// make deliberate mistakes of every kind. The recording keeps the notes it
// was made from, so its answers do not depend on this generator staying the
// same.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "documents/LibINI.h"
#include "tests/support/TestSupport.h"

class NoteMaker {
 public:
  // Seed 0 starts the generator at 1 rather than 0, and because the multiplier is odd, distinct
  // seeds give distinct start states.
  explicit NoteMaker(uint64_t seed) : rnd_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  // n must be positive; the remainder of the next draw gives a value from 0 to n-1. For example,
  // Below(6) chooses one of the six cases of Number.
  int Below(int n) { return static_cast<int>(rnd_() % static_cast<uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  // Picks one entry of a fixed array; N comes from the array's type, so the whole array is always
  // in reach.
  template <class T, size_t N>
  const T& Pick(const T (&list)[N]) {
    return list[Below(static_cast<int>(N))];
  }

  // Returns a number text in one of six equally likely shapes. Case 0 gives a plain integer below
  // 50 in a clean note, and otherwise one of the fixed texts, some of which, such as "1e",
  // "1.2.3", "12a" and "1,5", are not well-formed numbers.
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
        // The fraction loses its leading zeros: draws of 42 and 7 give "42.7", not "42.000007".
        std::string s = std::to_string(Below(100000)) + "." + std::to_string(Below(1000000));
        return s;
      }
      case 3: {
        // The mantissa is 1 to 9 with up to three fraction digits, and the exponent runs from -20
        // to 19. For example, draws of 2, 345 and 13 give "3.345e-7".
        std::string s =
            std::to_string(1 + Below(9)) + "." + std::to_string(Below(1000)) + "e" + std::to_string(Below(40) - 20);
        return s;
      }
      case 4: {
        std::string s;
        // Builds 1 to 22 digits with leading zeros allowed. The dot, inserted half the time at a
        // position from 0 to digits-1, can come first (".5") but never last.
        const int digits = 1 + Below(22);
        for (int i = 0; i < digits; ++i) s += static_cast<char>('0' + Below(10));
        if (OneIn(2)) s.insert(static_cast<size_t>(Below(digits)), ".");
        return s;
      }
      default:
        // Full-width digits, converted by SJ like every other non-ASCII literal here.
        return SJ(OneIn(2) ? "１２３" : "０．２５");
    }
  }

  // A note that defines its names first assigns a number to each of these, so a Name() leaf then
  // refers to a defined variable.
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

  // Nests operators at most depth levels deep. A leaf is forced at depth 0 and taken early one
  // time in four, so depth 3 yields anything from a single number to three nested levels.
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
          return !clean_ && OneIn(8) ? Name() + Number() : Number();  // an unknown name, or a joined token
      }
    }
    static const char* const binaries[] = {"+", "-",  "*", "/", "×",  "÷",  "mod", "^",  "+", "-", "*",
                                           "/", "==", "<", ">", "<=", ">=", "<>",  "!=", "&", "|"};
    // In an unclean note, one node in six becomes an error form (case 8 or 9); otherwise cases 0
    // to 3 make half of the nodes binary operations.
    switch (!clean_ && OneIn(6) ? 8 + Below(2) : Below(8)) {
      case 0:
      case 1:
      case 2:
      case 3:
        return Expr(depth - 1) + Blank() + SJ(Pick(binaries)) + Blank() + Expr(depth - 1);
      case 4: {
        const std::string fn = Function();
        // All three round functions start with "round". They get ordinary parentheses and a second
        // argument from -3 to 4, while other functions may get a mismatched "[" or "}" from Open
        // and Close.
        if (fn.rfind("round", 0) == 0) return fn + "(" + Expr(depth - 1) + ", " + std::to_string(Below(8) - 3) + ")";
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
        return Expr(depth - 1) + " / 0";
    }
  }

  // Returns one statement without its line end. A clean note draws only the eight listed forms,
  // never cases 7 to 9. An unclean note takes the default assignment two times in three, and
  // otherwise uses Below(14), where 10 to 13 also fall to the default.
  std::string Line() {
    static const int cleanLines[] = {0, 1, 2, 3, 4, 5, 6, 10};
    switch (clean_ ? Pick(cleanLines) : OneIn(3) ? Below(14) : 10) {
      case 0:
        return "";
      case 1:
        // A #...# comment whose text itself looks like a definition, followed by an ordinary
        // assignment.
        return SJ("# コメント $ a = 1 #") + Blank() + Expr(2) + " = " + Name();
      case 2:
        return SJ("“注記”") + " " + Expr(2) + " = " + Name();
      case 3:
        return "\"" + Name() + "\" " + Expr(2) + " = " + Name();
      case 4:
        return "$ " + Name() + " = " + Expr(3);
      case 5:
        // Either a page break tag or an unknown tag of the same shape.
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
        // Glues one to ten tokens together without spacing; for example, "(", "if" and "==" give
        // "(if==".
        const int n = 1 + Below(10);
        for (int i = 0; i < n; ++i) s += Pick(soup);
        return s;
      }
      default:
        return Expr(3) + Blank() + "=" + Blank() + Name();
    }
  }

  // Sets clean_, which every later Number, Expr and Line call reads until the next Note.
  std::string Note(int lines) {
    std::string text;
    // A third of the notes makes no deliberate mistake.
    clean_ = OneIn(3);
    // Most notes define their names first, so that evaluation gets far.
    if (clean_ || !OneIn(4))
      for (const char* name : kNames) text += Number() + " = " + SJ(name) + "\r\n";
    // Lines are joined by CRLF half the time and otherwise by LF or CR alone. The last line gets a
    // break only half the time, so a note may end mid-line.
    for (int i = 0; i < lines; ++i) {
      text += Line();
      if (i + 1 < lines || OneIn(2)) text += Pick({"\r\n", "\r\n", "\n", "\r"});
    }
    return text;
  }

  // The benchmark's kind of note: a long chain of variables without errors.
  std::string Chain(int lines) {
    // Each later line reads the two variables before it, so v_i refers only to names already
    // defined. A count of 2 or less gives just these two lines.
    std::string text = "120.5 = v0\r\n3 = v1\r\n";
    for (int i = 2; i < lines; ++i) {
      const std::string a = "v" + std::to_string(i - 1), b = "v" + std::to_string(i - 2), v = "v" + std::to_string(i);
      // The form cycles with i. For example, i = 2 gives "round(v1 * 1.08, 2) = v2", and i = 4
      // gives "$ v4 = sqrt(v3 + 1) * 2".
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

  // Draws each setting independently, including negative values: CalClm spans -3 to 6, UmeZeroClm
  // -1 to 20, and StrFixedCnt 0 to 24.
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
    // Three entries in eight are empty, so about 3 in 8 replacements come out blank.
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
  // Mostly a space; one time in eight nothing, which joins the tokens, and a tab in one of ten of
  // the remaining draws.
  std::string Blank() { return OneIn(8) ? "" : OneIn(10) ? "\t" : " "; }
  // Open and Close draw independently, so "[" may meet ")" and "(" may meet "}".
  std::string Open() { return OneIn(10) ? "[" : "("; }
  std::string Close() { return OneIn(12) ? "}" : ")"; }
  // Equal-chance pick from a braced list, used for the line ends in Note.
  std::string Pick(std::initializer_list<const char*> list) {
    return *(list.begin() + Below(static_cast<int>(list.size())));
  }

  XorShift64 rnd_;
  // Set only by Note. It stays false until the first Note, so Number, Expr and Line called before
  // then produce the unclean mix.
  bool clean_ = false;
};
