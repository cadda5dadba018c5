// The engine as it stood before its evaluation was made faster, kept whole
// in its own namespace so that the differential test can hold the faster
// engine to it bit for bit. Never changed; removed with that test.
#pragma once
// Small pieces shared by the operations of the formula language: the refusal
// messages and the checked truncation of a value to a 64-bit integer.
#include <cmath>
#include <cstdint>
#include <string>

#include "tests/engine/frozen/LibRPCore.h"
#include "tests/engine/frozen/RPErrors.h"
#include "platform/SysText.h"

namespace frozen {

// Messages of the mathematical errors the operations raise for a refused operand.
inline std::string RPRangeErrorText() { return JText("浮動小数演算範囲エラー"); }
inline std::string RPFractionErrorText() { return JText("小数部があるため計算できません。"); }
inline std::string RPNegativeErrorText() { return JText("マイナス値のため計算できません。"); }

// x truncated toward zero to a signed 64-bit integer. A value outside the
// 64-bit range is an invalid operation (a mathematical error), checked here
// because the conversion itself would be undefined.
inline int64_t RPTrunc64(long double x) {
  constexpr long double kTwo63 = 9223372036854775808.0L;
  if (!(x >= -kTwo63 && x < kTwo63)) throw EMathError(RPErrorText(RPERR_MATH));
  return static_cast<int64_t>(x);
}

// Replaces the top of the stack (the operand taken last) by a new result item
// holding Value. A non-finite value is refused before the result exists.
inline void RPPutResult(TRPCore& core, const TRPItem* op, long double value) {
  RPCheckFinite(value);
  TRPItem* result = core.NewResult(op);
  result->Value = value;
  core.Stack.SetTop(result);
}

}  // namespace frozen
