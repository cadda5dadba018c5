#pragma once
// Exact decimal arithmetic on digit texts in a fixed-point format of 41 integer
// and 20 fraction digits. Digits beyond the twentieth decimal are cut off (never
// rounded) and integer parts wrap modulo 10^41, silently.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/number/NumberErrors.h"

constexpr int DEC_FRAC_DIGITS = 20;
constexpr int DEC_INT_DIGITS = 41;
constexpr int DEC_DIGITS = DEC_FRAC_DIGITS + DEC_INT_DIGITS;

// Byte k holds one decimal digit (0-9) of weight 10^(k-20): bytes 0-19 are the
// fraction (byte 19 the tenths), bytes 20-60 the integer part. A magnitude only.
using DecDigits = std::array<uint8_t, DEC_DIGITS>;

// Raised by DigitsDiv and DecDiv for a zero divisor (the digit loop would never
// end); the engine reports it as any division by zero.
class EDecZeroDivide : public EZeroDivide {
 public:
  EDecZeroDivide() : EZeroDivide("decimal division by zero") {}
};

// Buffer layer (unsigned). Outputs may be the same buffer as an input.
void StrToDigits(std::string_view text, DecDigits& digits);
std::string DigitsToStr(const DecDigits& digits);
bool DigitsGreaterEqual(const DecDigits& a, const DecDigits& b);
void DigitsAdd(const DecDigits& a, const DecDigits& b, DecDigits& c);
void DigitsSub(const DecDigits& a, const DecDigits& b, DecDigits& c);  // A >= B
void DigitsMul(const DecDigits& a, const DecDigits& b, DecDigits& c);
void DigitsDiv(const DecDigits& n, const DecDigits& d, DecDigits& q);  // D != 0
void ShiftDigits(const DecDigits& src, int places, DecDigits& dst);

// Text layer: inputs are an optional "-", digits and optionally "." and digits;
// outputs carry "-" where the sign rule gives one and exactly 20 decimals.
bool IsNotNegativeText(std::string_view text);
std::string RemoveMinus(std::string_view text);
std::string DecAdd(std::string_view a, std::string_view b);
std::string DecSub(std::string_view a, std::string_view b);
std::string DecMul(std::string_view a, std::string_view b);
std::string DecDiv(std::string_view a, std::string_view b);

// An operand given by its digits instead of its text: [-]0.Digits x 10^Exp
// (Count significant digits; none for zero, which has no sign), at most 20
// decimals and 41 integer digits.
struct TDecOperand {
  bool Negative = false;
  const char* Digits = nullptr;
  int Count = 0;
  int Exp = 0;
  // The digits as a whole number (TRPPatternDigits::Coef), when the caller
  // has it: DecCalcSmall then reads no digit.
  bool CoefGiven = false;
  uint64_t Coef = 0;
};
// The whole number that Count (at most 19) digit characters write.
uint64_t DecDigitsValue(const char* digits, int count);
// Room for any output text while it is written: "-", 41 integer digits, "."
// and 27 decimals, of which the last 7 are then cut.
constexpr int DEC_TEXT_SIZE = 72;
// DecAdd, DecSub, DecMul or DecDiv (Op 0 to 3) of the operands' plain texts,
// without writing and reading those texts: the same output text, written
// into Buffer.
std::string_view DecCalc(int op, const TDecOperand& a, const TDecOperand& b, char (&buffer)[DEC_TEXT_SIZE]);
// The number of DecCalc's text as an 80-bit value, rounded as reading the text
// gives it, for the common results: at most 18 decimals after the trailing
// zeros and fewer than 2^64 units of the last one. False, Value unchanged,
// for the others.
bool DecCalcValue(int op, const TDecOperand& a, const TDecOperand& b, long double& value);
// DecCalc and DecCalcValue for operands of at most 18 significant digits and
// 18 decimals (as the engine's 18-decimal operand texts are), computed on
// 128-bit whole numbers. Value: the result as an 80-bit value, the same bits
// as reading DecCalc's text gives. None: a quotient of 38 digits or more, or
// operands beyond those limits; the caller takes DecCalcValue and DecCalc.
enum class TDecSmall { None, Value };
TDecSmall DecCalcSmall(int op, const TDecOperand& a, const TDecOperand& b, long double& value);
// An operand of DecCalcSmall as Coef x 10^-Scale: Scale its decimals
// (negative for trailing zeros of a whole number).
struct TDecSmallOperand {
  uint64_t Coef = 0;
  int Scale = 0;
  bool NonNeg = true;
};
// The operand of Count significant digits whose whole number is Coef, as
// TDecOperand gives them; false for one beyond DecCalcSmall's limits.
inline bool DecSmallOperand(bool negative, uint64_t coef, int count, int exp, TDecSmallOperand& out) {
  if (count < 0 || count > 18) return false;
  out.Coef = coef;
  out.Scale = count > 0 ? count - exp : 0;
  out.NonNeg = !(negative && count > 0);
  return out.Scale >= -18 && out.Scale <= 18;
}
// DecCalcSmall on operands read already.
TDecSmall DecCalcSmall(int op, const TDecSmallOperand& x, const TDecSmallOperand& y, long double& value);
