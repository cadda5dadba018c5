#pragma once
// Conversions between numbers and code page 932 texts; "." is the decimal point,
// nothing groups digits and nothing depends on the C locale.
#include <cstdint>
#include <string>
#include <string_view>

std::string NumericChars(std::string_view s);
bool IsFloatStr(std::string_view s, long double& value);
int32_t StrToIntLoose(std::string_view s);
std::string IntToText(int32_t value);
std::string FloatToText18(long double value);
