#pragma once
// Conversions between numbers and code page 932 texts; "." is the decimal point,
// nothing groups digits and nothing depends on the C locale.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

std::string NumericChars(std::string_view s);
bool IsFloatStr(std::string_view s, long double& value);
// The same, and for a plain decimal " [+-]digits[.digits] " of at most 18
// digits its written decimals up to the last one that is not 0 in Written;
// -1 there for every other number text.
bool IsFloatStr(std::string_view s, long double& value, int32_t& written);
// Sign x Mantissa / 10^Decimals to the nearest 80-bit value (a tie to the even
// mantissa), as IsFloatStr reads the text of that number: for any 128-bit
// Mantissa and Decimals from 0 to 27. Zero keeps the sign.
long double DecimalToFloat(bool negative, unsigned __int128 mantissa, int decimals);
int32_t StrToIntLoose(std::string_view s);
// The floating-point twin of StrToIntLoose: the number characters of the text
// read as IsFloatStr reads them, 0 when they do not form a number.
long double StrToFloatLoose(std::string_view s);
std::string IntToText(int32_t value);
std::string FloatToText18(long double value);
// FloatToText18's text into Out when it fits Size characters; returns its
// length either way (a value below 1e-40 writes every zero after the point).
size_t FloatToText18(long double value, char* out, size_t size);
// The significant digits of FloatToText18: |value| at 18 significant digits,
// rounded to nearest, into digits (room for 18) without trailing zeros, and
// exponent such that the magnitude is 0.digits x 10^exponent. Returns the
// number of digits; 0 (and exponent 0) for zero and for values not finite.
int FloatDigits18(long double value, char* digits, int& exponent);
