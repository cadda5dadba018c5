// CalcAnswer: the note evaluated and the named variable's value read, or the message for a missing variable.
#include "addin/CalcAnswer.h"

#include "engine/LibTabuloCalc.h"
#include "platform/SysText.h"

bool CalcAnswer(std::string_view Text, std::string_view Name, long double& Value, std::string& ErrorText) {
  Value = 0;
  if (!EvaluateNote(Text, ErrorText)) return false;
  const TRPItem* variable = CalcEngine->FindVar(Name);
  if (variable == nullptr) {
    ErrorText = JText("答えを求める変数が定義されていません。");
    return false;
  }
  Value = CalcEngine->ItemValue(variable);
  return true;
}
