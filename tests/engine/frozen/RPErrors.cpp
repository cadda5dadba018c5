// The engine as it stood before its evaluation was made faster, kept whole
// in its own namespace so that the differential test can hold the faster
// engine to it bit for bit. Never changed; removed with that test.
#include "tests/engine/frozen/RPErrors.h"

#include <cmath>
#include <string>

#include "platform/SysText.h"

namespace frozen {

std::string RPFormatInt(std::string_view pattern, int32_t value) {
  std::string out(pattern);
  size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(value));
  return out;
}

std::string RPErrorText(int32_t code) {
  switch (code) {
    case RPERR_NONE:
      return {};
    case RPERR_UNKNOWN:
      return JText("未定義異常");
    case RPERR_PARSE:
    case RPERR_FORMAT:
    case RPERR_LIST:
      return JText("算式異常");
    case RPERR_NOTREF:
      return JText("変数未定義");
    case RPERR_PARSEBRACKET:
    case RPERR_BRACKET:
      return JText("括弧不整合");
    case RPERR_ZERODIV:
      return JText("ゼロ除算");
    case RPERR_MATH:
      return JText("演算異常");
    case RPERR_NOTLET:
      return JText("代入先未設定");
    case RPERR_RESERVED:
      return JText("予約語使用");
    case RPERR_BADNUMBER:
      return JText("無効な文字列");
    case RPERR_NOINPUT:
      return JText("算式未入力");
    case RPERR_NOANSWER:
      return JText("答え未設定");
    case RPERR_OVERFLOW:
      return JText("桁あふれ");
    default:
      return RPFormatInt(JText("未定義異常(%d)"), code);
  }
}

long double RPCheckFinite(long double value) {
  if (!std::isfinite(value)) throw EMathError(RPErrorText(RPERR_MATH));
  return value;
}

}  // namespace frozen
