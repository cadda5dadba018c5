#pragma once
// Value texts of the engine object, without the C locale: the general text with
// 15 significant digits and the "0"/"#"/","/"." pattern with up to 18 decimals.
// Both round half away from zero on the value's 18-significant-digit digits, so
// the digits the user would see decide, as in rounding.
#include <cstddef>
#include <cstdint>
#include <string>

// The general text: 15 significant digits without trailing zeros, plain from
// 0.0001 up to below 1e15, else "1.5E-5", "1E20". Zero is "0".
std::string RPGeneralText(long double value);
// The pattern "0" or "#,##0" (Grouping), a point, MinDecimals times "0" and
// the rest of 18 decimals as "#". A value rounding to 1e18 or more in magnitude
// gives its general text; a value rounding to zero has no sign.
std::string RPPatternText(long double value, bool grouping, int minDecimals);
// The number that RPPatternText(Value, false, 0) writes, as its sign,
// significant digits and point: the magnitude is 0.Digits x 10^Exp (Count
// digits, none for zero, which has no sign). False when that text is the
// general text instead (the value rounds to 1e18 or more, or is not finite).
// Coef: the Count digits as a whole number (0 for zero), for exact decimal
// arithmetic without reading the digits again (TDecOperand::Coef).
struct TRPPatternDigits {
  uint64_t Coef = 0;
  int8_t Count = 0;  // at most 18
  int8_t Exp = 0;    // -17 to 18
  bool Negative = false;
  char Digits[20];
};
bool RPPatternDigits(long double value, TRPPatternDigits& out);
// The general text of Value, then that text's number written with the
// pattern; a text in exponent notation is returned as it is. This is what
// RPFormatValueText writes for exponent display with grouping or zero fill
// (through the same routine); only the tests call this one, to hold that
// step to the engine's recording on its own.
std::string RPGeneralPatternText(long double value, bool grouping, int minDecimals);

// The most decimals a pattern writes; a zero fill counts at most these.
constexpr int RP_MAX_DECIMALS = 18;
inline int RPClampDecimals(int n) { return n < 0 ? 0 : (n > RP_MAX_DECIMALS ? RP_MAX_DECIMALS : n); }
// Padding never grows beyond what the settings dialog allows, whatever a file
// or the options store hand in.
constexpr int32_t RP_MAX_FIXED_WIDTH = 100;
// Room for any value text of RPFormatValueText: the longest number text and
// the widest padding.
constexpr size_t RP_VALUE_TEXT_SIZE = 160;
// The display settings a value text follows (a note's settings record holds
// them): exponent display (the general text), the zero fill to MinDecimals,
// grouping, and the padding with blanks to FixedWidth, on the left when Right.
struct TRPTextForm {
  bool Exponent = false;
  bool ZeroFill = false;
  int32_t MinDecimals = 0;
  bool Grouping = false;
  bool Fixed = false;
  int32_t FixedWidth = 0;
  bool Right = false;
};
// The value text of the note engine object (TRPSF::FormatValue) in Form,
// written into Out (room for RP_VALUE_TEXT_SIZE characters) without
// allocating; returns its length.
size_t RPFormatValueText(const TRPTextForm& form, long double value, char* out);
// RPFormatValueText for a form without exponent display, written from the
// value's pattern digits (those of an RPPatternDigits that gave true), so
// that the value's digits are not worked out again.
size_t RPFormatPatternDigits(const TRPTextForm& form, const TRPPatternDigits& digits, char* out);
