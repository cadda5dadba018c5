#include <charconv>
#include <cmath>
#include <string>

#include "LibRPCore.h"

// The general text of a value: 15 significant digits without trailing zeros,
// plain from 0.0001 up to below 1e15, else one digit, the further digits and
// an exponent ("1E20", "1.5E-5").
std::string TRPCore::FormatValue(long double Value) {
    if (Value == 0) return "0";
    if (!std::isfinite(Value)) return std::isnan(Value) ? "NAN" : (Value < 0 ? "-INF" : "INF");
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);   // d.dddddddddddddde[+-]x
    size_t e = sci.find('e');
    int exponent = std::stoi(sci.substr(e + 1));
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = Value < 0 ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<int>(digits.size()) <= exponent + 1) {
            text += digits + std::string(static_cast<size_t>(exponent + 1) - digits.size(), '0');
        } else {
            text += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
        }
    } else {
        text += digits.substr(0, 1);
        if (digits.size() > 1) text += "." + digits.substr(1);
        text += "E" + std::to_string(exponent);
    }
    return text;
}
