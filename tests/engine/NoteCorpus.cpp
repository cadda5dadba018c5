// The recording's corpus: operators, functions, failing notes, settings groups, generated notes, values.
#include "tests/engine/NoteCorpus.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/LibConv.h"
#include "tests/engine/NoteMaker.h"
#include "tests/support/TestSupport.h"

namespace {

// Settings records: the default one in each arithmetic mode.
TINIDoc Mode(bool binary) {
  // Only SisuFlg is set; every other field keeps the default of a fresh TINIDoc, so the two
  // records differ in the arithmetic mode alone.
  TINIDoc d;
  d.SisuFlg = binary;
  return d;
}

// Appends one TRecNote built from copies of the settings and text; by default a note has a width
// of 1000 and no items, print or answer-only flag. The note is moved into the vector, so the local
// n is not used afterwards.
void Add(TRecording& r, const TINIDoc& settings, const std::string& text, bool items = false, bool print = false,
         int32_t width = 1000, bool answerOnly = false) {
  TRecNote n;
  n.Settings = settings;
  n.Text = text;
  n.Items = items;
  n.Print = print;
  n.Width = width;
  n.AnswerOnly = answerOnly;
  r.Notes.push_back(std::move(n));
}

// The same text is added twice, first with the decimal record and then with the binary one, so
// each note's two entries sit next to each other in the recording.
void InBothModes(TRecording& r, const std::string& text, bool items = false) {
  for (bool binary : {false, true}) Add(r, Mode(binary), text, items);
}

// Every binary operator and comparison on operands of every kind, written as
// numbers and as variables.
void Operators(TRecording& r) {
  // 17 operators times 16 by 16 operand pairs, in two written forms and both modes, gives 17 × 256
  // × 2 × 2 = 17408 notes.
  static const char* const ops[] = {
      "+", "-", "*", "×", "/", "÷", "mod", "^", "==", "<", ">", "<=", ">=", "<>", "!=", "&", "|"};
  static const char* const operands[] = {"0",     "1",   "-1",  "2",    "0.5",   "7",     "-7",
                                         "2.5",   "0.1", "0.2", "1e18", "-1e18", "1e-18", "123456789.123456789",
                                         "1e300", "3e-5"};
  for (const char* op : ops) {
    for (const char* a : operands) {
      for (const char* b : operands) {
        // Only the operator passes through SJ; the operands are plain ASCII.
        const std::string o = SJ(op);
        InBothModes(r, std::string(a) + " " + o + " " + b + " = r");
        // The second form stores the operands in x and y on their own lines, joined by "\r\n", so
        // the operator is applied to variables rather than to literals.
        InBothModes(r, std::string(a) + " = x\r\n" + b + " = y\r\nx " + o + " y = r");
      }
    }
  }
  // Each form reads x, which the note first sets to one of the 16 operands: 12 × 16 × 2 = 384
  // notes.
  static const char* const unary[] = {"-x = r",     "+x = r",       "--x = r",   "-+x = r",
                                      "2 ^ -x = r", "-x ^ 2 = r",   "-(-x) = r", "1 - -x = r",
                                      "x * -1 = r", "-x mod 3 = r", "2^x^2 = r", "(1 + x) * (x - 1) = r"};
  for (const char* form : unary)
    for (const char* x : operands) InBothModes(r, std::string(x) + " = x\r\n" + form);
}

// Every function of the table, by each of its names, on typical, boundary
// and failing arguments, with and without brackets.
void Functions(TRecording& r) {
  // The list includes full-width and mixed-case spellings next to the plain names, so each
  // spelling is recorded separately.
  static const char* const functions[] = {"sqrt",    "√",       "cbr",     "3√",     "log",    "ln",   "exp",   "sin",
                                          "cos",     "tan",     "arcsin",  "arccos", "arctan", "sinh", "cosh",  "tanh",
                                          "arcsinh", "arccosh", "arctanh", "deg",    "rad",    "grad", "int",   "fix",
                                          "frac",    "fact",    "abs",     "SQRT",   "ＳＩＮ", "Log",  "ＡＢＳ"};
  // The empty argument, "1, 2", "x", "-x" and "1e4000" give calls with no argument, two arguments,
  // a variable and an out-of-range literal.
  static const char* const args[] = {
      "0",  "1",    "-1",  "0.5",   "-0.5",  "2",   "10",  "1e18", "1e-18", "3.14159265358979",     "-2.5", "89.99",
      "90", "180",  "360", "1e300", "12000", "170", "171", "1754", "1755",  "0.999999999999999999", "π",    "x",
      "",   "1, 2", "-x",  "1e4000"};
  for (const char* f : functions) {
    for (const char* a : args) {
      const std::string fn = SJ(f), arg = SJ(a);
      // x is set to -3.5 first, so the "x" and "-x" arguments have a value to read.
      InBothModes(r, "-3.5 = x\r\n" + fn + "(" + arg + ") = r");
      // The form without brackets is skipped for the empty argument and for any argument that
      // contains a comma.
      if (*a && std::strchr(a, ',') == nullptr) InBothModes(r, fn + " " + arg + " = r");
    }
    InBothModes(r, SJ(f) + " = r");
    // Square brackets are mixed with round ones in the same expression.
    InBothModes(r, SJ(f) + "(4) * " + SJ(f) + "[0.25] + 1 = r");
  }
  // Each value is combined with every digit count below, with a single argument, with three
  // arguments, and with no argument at all.
  static const char* const rounded[] = {"1.5",      "2.5",   "-2.5",       "1.25",    "1.35",
                                        "-1.35",    "0.125", "123456.789", "1e18",    "9.99999999999999999e17",
                                        "0.000015", "1e-19", "0",          "-0.0005", "5e307"};
  // "x" reads the 2 stored on the note's first line; "0.5", "-0.5" and "1e10" are digit counts
  // that are not whole or do not fit.
  static const char* const digits[] = {"-20", "-19", "-18", "-3", "-1", "0",   "1",    "2", "3",
                                       "15",  "17",  "18",  "19", "20", "0.5", "-0.5", "x", "1e10"};
  for (const char* f : {"round", "roundup", "rounddown", "ROUND"}) {
    for (const char* v : rounded) {
      for (const char* d : digits) InBothModes(r, "2 = x\r\n" + std::string(f) + "(" + v + ", " + d + ") = r");
      InBothModes(r, std::string(f) + "(" + v + ") = r");
      InBothModes(r, std::string(f) + "(" + v + ", 1, 2) = r");
    }
    InBothModes(r, std::string(f) + "() = r");
  }
  static const char* const conditions[] = {"1", "0", "-1", "0.5", "1 == 1", "1 < 0", "2 >= 2", "1 & 0", "0 | 1", "x"};
  for (const char* c : conditions) InBothModes(r, "if(" + std::string(c) + ", 10, 20) = r");
  // Wrong argument counts, a missing bracket, and branches that divide by zero, both taken and not
  // taken.
  for (const char* call : {"if(1, 2) = r", "if(1) = r", "if(1, 2, 3, 4) = r", "if() = r", "if(0, 1 / 0, 2) = r",
                           "if(1, 2, 1 / 0) = r", "if(1, if(0, 2, 3), 4) = r", "if 1, 2, 3 = r"})
    InBothModes(r, call);
  for (const char* c : {"pai = r", "π = r", "2 * pai = r", "pai(1) = r", "PAI * π = r", "1 = %p\r\n%p * 2 = %q",
                        "%p = r", "π = π", "$ r = pai ^ 2", "ｐａｉ = r"})
    InBothModes(r, SJ(c));
}

// Notes that fail at each step: the tokens, the statements, the evaluation,
// the hidden parts; with their tokens and statements recorded.
const char* const kFailing[] = {
    "1.2.3 = a",
    "1e = a",
    "12a = a",
    "1e4000 = a",
    "1,5 = a",
    "(1 + 2 = a",
    "1 + 2) = a",
    "[1 + 2} = a",
    "((1) = a",
    "1 + = a",
    "= a",
    "1 = ",
    "1 = 2",
    "1 = a = b",
    "$ = 1",
    "$ a",
    "$ a = ",
    "$ 1 = 2",
    "1 2 = a",
    "b = a",
    "1 / 0 = a",
    "1 / (1 - 1) = a",
    "1 mod 0 = a",
    "sqrt(-1) = a",
    "log(0) = a",
    "ln(-1) = a",
    "arcsin(2) = a",
    "fact(-1) = a",
    "10 ^ 5000 = a",
    "1e300 * 1e300 * 1e300 * 1e300 * 1e300 * 1e300 * 1e300 * 1e300 * 1e300 * 1e300 * 1e300 = a",
    "123456789012345678901234567890 = a",
    "99999999999999999999 * 99999999999999999999 = a",
    "round(1, 2, 3) = a",
    "round() = a",
    "π = a\r\n1 = π",
    "sqrt = a",
    "1 == = a",
    "\"unterminated 1 = a",
    "# unterminated 1 = a",
    "@ 1 = a",
    "1 = a @",
    "@ @ = a",
    "<p> 1 = a",
    "1 = a <p>",
    ", = a",
    "1, 2 = a",
    "if(1, 2, 3 = a",
    "round(1, 2 = a",
    "abs(1 2) = a",
    "int(, 1) = a",
    "1 = a\r\n2 = b\r\na + c = d\r\n3 = e",
    "1 = a\r\n(2 = b\r\n3 = c",
    "1 = a\r\n2 = b\r\n1 / 0 = c\r\n1.2.3 = d",
    "1 = a\r\nround(a, 1 / 0) = b\r\nif(a, abs(1 / 0), 1) = c",
    "1 = a\r\nint(fix(frac(abs(round(roundup(rounddown(a, 1), 1)))))) = b",
    "1 = a\r\nif(round(a, abs(int())), 1, 2) = b",
    "1 = a\r\nround(a, if(a, 1, 2), 3) = b",
    "1 = a\r\nabs(a, 1) = b",
    "1 = a\r\nif(a) = b\r\nround(a) = c",
    "1 = a\r\nint a = b\r\nabs -a = c\r\nfix = d",
    "1 = a\r\nround(if(a, 1.25, 2.5), if(a, 1, 0)) = b",
    "\t1\t=\ta",
    "  1  =  a  ",
    "１２３ = ａ",
    "1 = ｶﾅ\r\nｶﾅ * 2 = 長さ",
    "1 = a\r\n\r\n\r\n1 / 0 = b",
    "# コメント # 1 = a # もう一つ",
    "“注記” 1 = a",
    "\"note\" 1 + 1 = a \"more\"",
    "1 = a\r2 = b\n3 = c\r\n",
    "$ a = 1\r\n$ b = a * 2\r\n$ a = b + 1",
    "1 = a\r\na + 1 = a\r\na * a = a",
    "1 = %a\r\n%a + 1 = %b\r\n%b = c",
    "1 = A\r\na + 1 = b\r\nA + 1 = c",
    "1 = v_2\r\nv_2 = x1\r\nx1 = total\r\ntotal = ABC",
    "@ 1 + 1 = a @\r\n@ a * 2 = b @ 3 = c",
    "if(1 < 2, 1, 0) = a\r\nif(1 > 2 | 1 == 1, 1, 0) = b\r\n1 <> 2 = c\r\n1 != 1 = d",
};

void Failing(TRecording& r) {
  // Every NoDisp flag is set, so this record hides all eight functions at once.
  TINIDoc hidden;
  for (bool* b : {&hidden.NoDispIF, &hidden.NoDispROUND, &hidden.NoDispROUNDUP, &hidden.NoDispROUNDDOWN,
                  &hidden.NoDispINT, &hidden.NoDispFIX, &hidden.NoDispFRAC, &hidden.NoDispABS})
    *b = true;
  // Each failing text gives five notes: both modes with items, the hidden record with items, the
  // hidden record in print mode at width 12, and the binary record with only the answer.
  for (const char* text : kFailing) {
    const std::string t = SJ(text);
    InBothModes(r, t, true);
    Add(r, hidden, t, true);
    Add(r, hidden, t, false, true, 12);
    Add(r, Mode(true), t, false, false, 1000, true);
  }
}

// Notes that show every settings group at work.
const char* const kShowcase[] = {
    "120.5 = a\r\n3 = b\r\na / b = c\r\na * b * 1.08 = d\r\n-a / 7 = e\r\n1e18 / 3 = f\r\n1 / 3e10 = g\r\n"
    "123456789.987654321 = h\r\n0.1 + 0.2 = i\r\n2 ^ 0.5 = j\r\n-0.00005 = k\r\n1e20 = l\r\n0 = m\r\n"
    "1234567890123456.7 = n\r\n1e15 = o\r\n-9.999999999999995e15 = p\r\n0.0001 = q\r\n0.00009999 = s",
    "1.005 = a\r\n2.675 = b\r\n-1.5 = c\r\n0.5 = d\r\n12345.6789 = e\r\na + b + c + d + e = f\r\n"
    "a * 1000 = g\r\ne / 1000 = h\r\n-e * 1e10 = i\r\n999999.9999995 = j",
    "$ x = 10\r\nsqrt(x) + √(x) + cbr(x) + 3√(x) = a\r\nx + 1 - 2 * 3 / 4 = b\r\nx × 2 ÷ 4 = c\r\n"
    "pai * x = d\r\nπ = e\r\nx == 10 = f",
    "2.5 = x\r\nif(x > 2, round(x, 0), roundup(x, 0)) = a\r\nrounddown(x * 3.3, 1) = b\r\nint(x) + fix(-x) + "
    "frac(x) = c\r\nabs(-x) = d\r\nround(if(x < 3, x, 0), 1) + abs(int(x)) = e\r\n[frac(x)] * {2} = f",
    "# 計算 # 1 = a\r\n“小計” a + 1 = b\r\n\"説明\" b * 2 = c\r\n<p>\r\n@ c + 1 = d @\r\n$ e = d * 10\r\n"
    "<p>\r\n1 = %p\r\n%p + e = f\r\n長い変数名の値 = g\r\n1234567.891 = g",
    "100 = base\r\nbase * 0.08 = tax\r\nround(base + tax, 0) = total\r\nroundup(total / 3, 2) = part\r\n"
    "rounddown(part * 3, -1) = approx\r\ntotal - approx = rest\r\nrest mod 7 = m\r\n2 ^ 10 = k",
};

void SettingsGroups(TRecording& r) {
  std::vector<TINIDoc> records;
  for (bool binary : {false, true}) {
    const TINIDoc base = Mode(binary);
    records.push_back(base);
    // Automatic rounding, out-of-range modes and digit counts included.
    for (int32_t type : {0, 1, 2, 3, -1})
      for (int32_t clm : {-7, -6, -3, -1, 0, 1, 2, 5, 10, 15, 16, 20}) {
        // Each record enables CalFlg with one of five types and twelve column counts, 60 records
        // per mode, including values outside the usual ranges.
        TINIDoc d = base;
        d.CalFlg = true;
        d.CalType = type;
        d.CalClm = clm;
        records.push_back(d);
      }
    // Without CalFlg these values of CalType and CalClm are still recorded, so notes can show
    // whether the fields act on their own.
    TINIDoc off = base;  // the rounding fields without CalFlg
    off.CalType = 1;
    off.CalClm = 2;
    records.push_back(off);
    // Display of values.
    for (int32_t clm : {-1, 0, 1, 3, 5, 15, 18, 21, 30}) {
      TINIDoc d = base;
      d.UmeZeroFlg = true;
      d.UmeZeroClm = clm;
      records.push_back(d);
      // push_back has already copied d, so the second record is the same one with grouping added.
      d.KanmaFlg = true;
      records.push_back(d);
    }
    for (int32_t cnt : {-1, 0, 1, 5, 10, 20, 24, 30}) {
      TINIDoc d = base;
      d.StrFixedFlg = true;
      d.StrFixedCnt = cnt;
      records.push_back(d);
      // Flags build up: fixed width alone, then with StrRightFlg, then with KanmaFlg as well,
      // giving three records for each count.
      d.StrRightFlg = true;
      records.push_back(d);
      d.KanmaFlg = true;
      records.push_back(d);
    }
    TINIDoc grouping = base;
    grouping.KanmaFlg = true;
    records.push_back(grouping);
    TINIDoc right = base;
    right.StrRightFlg = true;
    records.push_back(right);
    // Display replacements, one at a time and all together.
    for (int which = 0; which < 9; ++which)
      for (const char* with : {"x", "×", "plus", "＝", "√", " "}) {
        TINIDoc d = base;
        std::string* fields[] = {&d.ReplaceAdd, &d.ReplaceSub, &d.ReplaceMul, &d.ReplaceDiv,
                                 &d.ReplaceEql, &d.ReplacePai, &d.ReplaceSqr, &d.ReplaceCbr};
        for (int k = 0; k < 8; ++k)
          if (k == which || which == 8) *fields[k] = SJ(with);
        records.push_back(d);
      }
    // Hidden functions, one at a time and all together.
    for (int which = 0; which < 9; ++which) {
      TINIDoc d = base;
      bool* flags[] = {&d.NoDispIF,  &d.NoDispROUND, &d.NoDispROUNDUP, &d.NoDispROUNDDOWN,
                       &d.NoDispINT, &d.NoDispFIX,   &d.NoDispFRAC,    &d.NoDispABS};
      for (int k = 0; k < 8; ++k)
        if (k == which || which == 8) *flags[k] = true;
      records.push_back(d);
    }
  }
  // Per mode there are 1 + 60 + 1 + 18 + 24 + 1 + 1 + 54 + 9 = 169 records, so 338 records times 6
  // showcase texts gives 2028 notes.
  for (const TINIDoc& d : records)
    for (const char* text : kShowcase) Add(r, d, SJ(text));
  // Print mode and line widths, and the answer alone.
  for (bool binary : {false, true})
    for (const char* text : kShowcase) {
      // Ten widths, including -1 and 0, each with and without print. Items is asked for only at
      // width 8.
      for (int32_t width : {-1, 0, 1, 2, 3, 5, 8, 13, 40, 1000})
        for (bool print : {false, true}) Add(r, Mode(binary), SJ(text), width == 8, print, width);
      Add(r, Mode(binary), SJ(text), false, false, 1000, true);
    }
  // Random settings records over the same notes.
  for (int n = 0; n < 600; ++n) {
    // The seeds run from 900000 to 900599, so the records are the same on every run. n % 6 cycles
    // through the showcase texts, and every tenth note records items.
    NoteMaker maker(900000u + static_cast<uint64_t>(n));
    const TINIDoc d = maker.Settings();
    Add(r, d, SJ(kShowcase[n % std::size(kShowcase)]), n % 10 == 0, maker.OneIn(2),
        maker.OneIn(3) ? 2 + maker.Below(40) : 1000, maker.OneIn(8));
  }
}

// Generated notes under generated settings, and long ones in both modes.
void RandomNotes(TRecording& r) {
  for (int n = 0; n < 2000; ++n) {
    // The seeds start at 1000003, apart from the 900000 block above, so these notes do not repeat
    // those settings.
    NoteMaker maker(1000003u + static_cast<uint64_t>(n));
    const TINIDoc d = maker.Settings();
    const std::string text = maker.Note(1 + maker.Below(25));
    // The draws are taken in separate statements, so each seed yields its settings, text, print
    // flag, width and answer flag in a fixed order.
    const bool print = maker.OneIn(2);
    const int width = maker.OneIn(3) ? 2 + maker.Below(40) : 1000;
    Add(r, d, text, n % 16 == 0, print, width, maker.OneIn(8));
  }
  // One maker seeded with 7 serves all four iterations, so each call continues its sequence.
  // SisuFlg is overwritten after Settings() so that both modes are covered for the 200-line and
  // 2000-line notes.
  NoteMaker maker(7);
  for (int lines : {200, 2000}) {
    for (bool binary : {false, true}) {
      TINIDoc d = maker.Settings();
      d.SisuFlg = binary;
      Add(r, d, maker.Chain(lines));
      Add(r, d, maker.Note(lines), false, maker.OneIn(2));
    }
  }
}

// This builds an x87 80-bit extended value: the 64-bit significand with its explicit integer bit
// goes in bytes 0 to 7, and the sign and 15-bit exponent go in bytes 8 and 9. This assumes a
// little-endian long double of at least 10 bytes.
long double FromBits(uint64_t mantissa, uint16_t signExp) {
  // Zeroing first leaves any padding bytes past the tenth at zero.
  long double v = 0;
  std::memcpy(&v, &mantissa, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &signExp, 2);
  return v;
}

// Every kind of value the texts and the rounding meet.
std::vector<long double> Values() {
  // Signed zeros, infinities, NaN, the extreme normal and subnormal values, and values near the
  // 15- and 18-digit rounding boundaries.
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     std::numeric_limits<long double>::infinity(),
                                     -std::numeric_limits<long double>::infinity(),
                                     std::numeric_limits<long double>::quiet_NaN(),
                                     std::numeric_limits<long double>::max(),
                                     -std::numeric_limits<long double>::max(),
                                     std::numeric_limits<long double>::min(),
                                     std::numeric_limits<long double>::denorm_min(),
                                     1e18L,
                                     999999999999999999.5L,
                                     999999999999999.5L,
                                     0.00009999999999999995L,
                                     1e15L,
                                     1e-5L};
  // The fixed seed makes the value list the same on every run.
  XorShift64 next(0xA0761D6478BD642Full);
  // Texts of 1 to 20 significant digits around the 15th and 18th digit's
  // ties ("...5", "...49", "...50"), at every magnitude from 1e-8 to 1e20.
  for (int n = 0; n < 2500; ++n) {
    std::string t = next() % 3 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(next() % 20);
    std::string d;
    for (int k = 0; k < digits; ++k) d += static_cast<char>('0' + next() % 10);
    // This sets the 15th digit to 5 and keeps either 15 or 16 digits. For example,
    // "123456789012345678" becomes "123456789012345" or "1234567890123456".
    if (next() % 2 && digits > 15) d[14] = '5', d.resize(15 + next() % 2);
    if (next() % 3 == 0 && digits > 17) d[17] = '5', d.resize(18);
    // The last digit becomes a run of four nines, which pushes the value just below a carry.
    if (next() % 4 == 0) d.replace(d.size() - 1, 1, "9999");
    // The exponent is k - 8 - size with k in 0..28, so the value is below 10^(k-8). For example,
    // "25" with k = 10 gives "25e0", which is below 100.
    t += d + "e" + std::to_string(static_cast<int>(next() % 29) - 8 - static_cast<int>(d.size()));
    long double v;
    // Only texts that IsFloatStr accepts are kept.
    if (IsFloatStr(t, v)) values.push_back(v);
  }
  // Random bit patterns from subnormal to the largest values, and note-like
  // short decimals with their quotients and products.
  for (int n = 0; n < 1800; ++n) {
    const uint64_t m = next();
    // Every fifth pattern takes any exponent below 0x7FFF. The rest stay within 16383 - 80 to
    // 16383 + 79, about 2^-80 to 2^79.
    const uint16_t exponent = static_cast<uint16_t>(n % 5 == 0 ? next() % 0x7FFF : 16383 - 80 + next() % 160);
    // A zero exponent needs a clear integer bit, so the significand is shifted right. Any other
    // exponent gets bit 63 set, which makes a normal value. The sign bit is added at random.
    values.push_back(FromBits(exponent == 0 ? m >> 1 : m | uint64_t{1} << 63,
                              static_cast<uint16_t>(exponent | (next() % 2 ? 0x8000 : 0))));
    // a is a two-decimal value from -10000 to 9999.99, and b is a multiple of 1/8 from 0.125 to
    // 124.875.
    const long double a = static_cast<long double>(static_cast<int64_t>(next() % 2000000) - 1000000) / 100;
    const long double b = static_cast<long double>(1 + next() % 999) / 8;
    values.push_back(a / b);
    values.push_back(a * b * 1.08L);
  }
  return values;
}

void Numbers(TRecording& r) {
  // Each value is stored with an empty second member.
  for (long double v : Values()) r.Numbers.push_back({v, {}});
  const auto count = static_cast<uint32_t>(r.Numbers.size());
  // Every combination of the display settings, out-of-range ones included,
  // each with a sample of the values: all of them over the whole run.
  uint32_t combination = 0;
  // There are 32 flag patterns × 5 zero counts × 6 widths = 960 formats. The out-of-range counts
  // -2 and -3 are included.
  for (int bits = 0; bits < 32; ++bits)
    for (int32_t zeros : {0, 3, 18, 30, -2})
      for (int32_t width : {0, 7, 30, 100, 150, -3}) {
        TRecFormat f;
        f.Settings.SisuFlg = bits & 1;
        f.Settings.UmeZeroFlg = bits & 2;
        f.Settings.KanmaFlg = bits & 4;
        f.Settings.StrFixedFlg = bits & 8;
        f.Settings.StrRightFlg = bits & 16;
        f.Settings.UmeZeroClm = zeros;
        f.Settings.StrFixedCnt = width;
        // A format takes every 241st value, starting at combination % 241. Any 241 consecutive
        // formats therefore cover every index, and the 960 formats cover each value about four
        // times. For example, combination 241 starts again at index 0.
        for (uint32_t k = combination++ % 241; k < count; k += 241) f.Values.push_back(k);
        r.Formats.push_back(std::move(f));
      }
  // Beside the ordinary counts there are extremes such as 4931, ±5000 and the int16_t limits 32767
  // and -32768.
  const int16_t digitCounts[] = {-30, -19, -18, -17, -5, -2, -1, 0,  1,    2,    3,     5,     10,
                                 15,  17,  18,  19,  20, 26, 27, 28, 4931, 5000, -5000, 32767, -32768};
  XorShift64 next(0x1234567ull);
  for (uint32_t k = 0; k < count; ++k)
    for (int pick = 0; pick < 3; ++pick) {
      TRecRound x;
      x.Value = k;
      x.Digits = digitCounts[next() % std::size(digitCounts)];
      x.Mode = static_cast<int16_t>(next() % 4);  // 3: no rounding
      r.Rounds.push_back(x);
    }
}

}  // namespace

void BuildCorpus(TRecording& recording) {
  // The groups are appended in this order, which fixes where each kind of note sits in the
  // recording. The number values are built last.
  Operators(recording);
  Functions(recording);
  Failing(recording);
  SettingsGroups(recording);
  RandomNotes(recording);
  Numbers(recording);
}
