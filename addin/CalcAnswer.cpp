#include "CalcAnswer.h"

#include "LibTabuloCalc.h"
#include "SysText.h"

bool CalcAnswer(std::string_view Text, std::string_view Name, long double& Value, std::string& ErrorText) {
  Value = 0;
  ErrorText.clear();
  bool ok = true;
  TRPSF& engine = *CalcEngine;
  TRPItems& items = *CalcItems;
  TRPLines& lines = *CalcLines;
  // Every step runs; the last one that failed names the error.
  auto step = [&](int32_t code) {
    std::string message = TRPCore::ErrorMessage(&items, code, true);
    if (!message.empty()) {
      ok = false;
      ErrorText = std::move(message);
    }
  };

  engine.Vars.Clear();
  engine.PctVars.Clear();
  engine.Tokenize(SplitNoteLines(Text), items);
  step(engine.Parse(items, lines));
  long double statementValue = 0;
  step(engine.Calc(items, lines, statementValue));
  step(engine.MarkLines(items, lines));
  if (!ok) return false;

  const TRPItem* variable = engine.FindVar(Name);
  if (variable == nullptr) {
    ErrorText = JText("答えを求める変数が定義されていません。");
    return false;
  }
  Value = engine.ItemValue(variable);
  return true;
}
