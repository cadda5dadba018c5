// The engine's error messages, the finiteness check of results and the error code of the exception an operation raised.
#include "engine/RPErrors.h"

#include <cmath>
#include <string>

#include "platform/SysText.h"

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
      return ZeroDivideText();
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

// The code of a failure raised while an operation ran. The engine's own
// exceptions and division by zero are tested before their base class.
int32_t RPCodeOfCurrentException() {
  try {
    throw;
  } catch (const ERPFormat&) {
    return RPERR_FORMAT;
  } catch (const ERPNotRef&) {
    return RPERR_NOTREF;
  } catch (const ERPNotLet&) {
    return RPERR_NOTLET;
  } catch (const ERPKAfure&) {
    return RPERR_OVERFLOW;
  } catch (const EZeroDivide&) {
    return RPERR_ZERODIV;
  } catch (const EMathError&) {
    return RPERR_MATH;
  } catch (const EListError&) {
    return RPERR_LIST;
  } catch (...) {
    return RPERR_UNKNOWN;
  }
}
