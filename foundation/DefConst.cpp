// The rows of the formula language's element table (names, insert texts, help texts) and the data file version table.
#include "foundation/DefConst.h"

#include "platform/SysText.h"

namespace {

// The rows as written (UTF-8); they become code page 932 once, on first use.
struct RowText {
  // Every text field of a row is a UTF-8 literal; each one goes through JText only when
  // RPConstItems first builds the table.
  const char* name;
  const char* insert;
  // Copied unchanged into TRPConstItem::Kind: 1 marks a function row, 0 any other row.
  uint8_t kind;
  // Used as the menu caption, so a literal "&" must be written doubled here, while name and insert
  // keep the single "&".
  const char* display;
  const char* description;
  const char* usage;
  const char* category;
};

// The size is fixed by RPConstItemCount (61, the count of rows below). An extra row fails to
// compile, but a missing one would leave a trailing row of null pointers. So adding or removing a
// row means changing that constant too.
constexpr RowText kRows[RPConstItemCount] = {
    {"+", "+", 0, "+", "加算", "数値+数値", "演算記号"},
    {"＋", "＋", 0, "＋", "加算", "数値＋数値", "演算記号"},
    {"-", "-", 0, "-", "減算", "数値-数値", "演算記号"},
    {"－", "－", 0, "－", "減算", "数値－数値", "演算記号"},
    {"*", "*", 0, "*", "乗算", "数値*数値", "演算記号"},
    {"×", "×", 0, "×", "乗算", "数値×数値", "演算記号"},
    {"/", "/", 0, "/", "除算", "数値/数値", "演算記号"},
    {"÷", "÷", 0, "÷", "除算", "数値÷数値", "演算記号"},
    {"()", "()", 0, "()", "小括弧", "(算式)", "演算記号"},
    {"{}", "{}", 0, "{}", "中括弧", "{算式}", "演算記号"},
    {"[]", "[]", 0, "[]", "大括弧", "[算式]", "演算記号"},
    {"<", "<", 0, "<", "より小さい", "数値<数値", "比較演算子"},
    {">", ">", 0, ">", "より大きい", "数値>数値", "比較演算子"},
    {"<=", "<=", 0, "<=", "以下", "数値<=数値", "比較演算子"},
    {">=", ">=", 0, ">=", "以上", "数値>=数値", "比較演算子"},
    {"=", "=", 0, "=", "等号", "数値=数値", "比較演算子"},
    {"<>", "<>", 0, "<>", "不等号", "数値<>数値", "比較演算子"},
    {"!=", "!=", 0, "!=", "不等号", "数値!=数値", "比較演算子"},
    // A menu caption shows "&&" as one "&".
    {"&", "&", 0, "&&", "論理積(AND)", "(論理式)&&(論理式)", "比較演算子"},
    {"|", "|", 0, "|", "論理和(OR)", "(論理式)|(論理式)", "比較演算子"},
    {"^", "^", 0, "^", "べき乗", "数値^数値", "対数・指数関数・累乗根"},
    {"E", "E", 0, "E", "10の指数", "数値E整数", "対数・指数関数・累乗根"},
    {"sqrt", "sqrt()", 1, "sqrt", "平方根", "sqrt(数値)", "対数・指数関数・累乗根"},
    {"√", "√()", 1, "√", "平方根", "√(数値)", "対数・指数関数・累乗根"},
    {"cbr", "cbr()", 1, "cbr", "立方根", "cbr(数値)", "対数・指数関数・累乗根"},
    {"3√", "3√()", 1, "3√", "立方根", "3√(数値)", "対数・指数関数・累乗根"},
    {"log", "log()", 1, "log", "常用対数(底は10)", "log(数値)", "対数・指数関数・累乗根"},
    {"ln", "ln()", 1, "ln", "自然対数(底はe)", "ln(数値)", "対数・指数関数・累乗根"},
    {"exp", "exp()", 1, "exp", "自然対数(底はe)のX乗", "exp(数値)", "対数・指数関数・累乗根"},
    {"sin", "sin()", 1, "sin", "正弦", "sin(数値)", "三角関数"},
    {"cos", "cos()", 1, "cos", "余弦", "cos(数値)", "三角関数"},
    {"tan", "tan()", 1, "tan", "正接", "tan(数値)", "三角関数"},
    {"arcsin", "arcsin()", 1, "arcsin", "逆正弦", "arcsin(数値)", "三角関数"},
    {"arccos", "arccos()", 1, "arccos", "逆余弦", "arccos(数値)", "三角関数"},
    {"arctan", "arctan()", 1, "arctan", "逆正接", "arctan(数値)", "三角関数"},
    {"sinh", "sinh()", 1, "sinh", "双曲線正弦", "sinh(数値)", "三角関数"},
    {"cosh", "cosh()", 1, "cosh", "双曲線余弦", "cosh(数値)", "三角関数"},
    {"tanh", "tanh()", 1, "tanh", "双曲線正接", "tanh(数値)", "三角関数"},
    {"arcsinh", "arcsinh()", 1, "arcsinh", "逆双曲線正弦", "arcsinh(数値)", "三角関数"},
    {"arccosh", "arccosh()", 1, "arccosh", "逆双曲線余弦", "arccosh(数値)", "三角関数"},
    {"arctanh", "arctanh()", 1, "arctanh", "逆双曲線正接", "arctanh(数値)", "三角関数"},
    {"deg", "deg()", 1, "deg", "度単位", "deg(数値)", "三角関数"},
    {"rad", "rad()", 1, "rad", "ラジアン単位", "rad(数値)", "三角関数"},
    {"grad", "grad()", 1, "grad", "グラジアン単位", "grad(数値)", "三角関数"},
    {"int", "int()", 1, "int", "切り捨て", "int(数値)", "端数処理関数"},
    {"fix", "fix()", 1, "fix", "切り捨て", "fix(数値)", "端数処理関数"},
    {"frac", "frac()", 1, "frac", "少数部分を返す", "frac(数値)", "端数処理関数"},
    {"round", "round(,)", 1, "round", "四捨五入", "round(数値,桁)", "端数処理関数"},
    {"roundup", "roundup(,)", 1, "roundup", "切り上げ", "roundup(数値,桁)", "端数処理関数"},
    {"rounddown", "rounddown(,)", 1, "rounddown", "切り捨て", "rounddown(数値,桁)", "端数処理関数"},
    {"abs", "abs()", 1, "abs", "絶対値", "abs(数値)", "符号関数"},
    {"if", "if(,,)", 1, "if", "条件比較", "if(論理式,真の場合,偽の場合)", "論理演算関数"},
    {"mod", "mod", 1, "mod", "剰余", "整数 mod 整数", "数学（その他数学)"},
    {"pai", "pai", 1, "pai", "円周率", "pai", "数学（その他数学)"},
    {"π", "π", 1, "π", "円周率", "π", "数学（その他数学)"},
    {"fact", "fact()", 1, "fact", "階乗", "fact(整数1～170)", "数学（その他数学)"},
    {"<P>", "<P>", 0, "<P>", "印刷時の強制改ページ", "行の先頭に<P>", "制御タグ"},
    {"#", "#", 0, "#～# or #～[改行]", "コメント", "印字しない：計算しない", "注釈"},
    {"\"", "\"", 0, "\"～\" or \"～[改行]", "印字注釈", "印字する：計算しない", "注釈"},
    {"@", "@", 0, "@～@ or @～[改行]", "計算注釈", "印字しない：計算する", "注釈"},
    {"$", "$", 0, "$文字列", "代入", "$文字列 = 数値", "変数"},
};

}  // namespace

// Hands out a writable reference to one function-local static. The menu set-up's TAB padding
// therefore changes the texts that every later caller sees.
std::array<TRPConstItem, RPConstItemCount>& RPConstItems() {
  // The lambda runs only on the first call, and C++ makes that initialisation happen once even
  // with concurrent first callers.
  static std::array<TRPConstItem, RPConstItemCount> items = [] {
    std::array<TRPConstItem, RPConstItemCount> rows;
    // Indexes kRows and the result in step, so row i of the table is row i of kRows.
    for (int i = 0; i < RPConstItemCount; ++i) {
      const RowText& r = kRows[i];
      // The braced triple fills Texts in the order display, description, usage, which is the order
      // TRPConstItem documents.
      rows[i] = TRPConstItem{JText(r.name),
                             JText(r.insert),
                             r.kind,
                             {JText(r.display), JText(r.description), JText(r.usage)},
                             JText(r.category)};
    }
    return rows;
  }();
  return items;
}

const std::array<TPGVerItem, PGVerItemCount>& PGVerItems() {
  // The outer braces belong to std::array and the inner ones to the built-in array it wraps. These
  // ASCII texts are stored as they are, without JText.
  static const std::array<TPGVerItem, PGVerItemCount> items = {{
      {0x1040, "1.0.4.0"},
      {0x1030, "1.0.3.0"},
      {0x1020, "1.0.2.0"},
      {0x1010, "1.0.1.0"},
      {0x1000, "1.0.0.0"},
      {0x0200, "0.2.0.0"},
      {0x0110, "0.1.1.0"},
      {0x0100, "0.1.0.0"},
  }};
  return items;
}
