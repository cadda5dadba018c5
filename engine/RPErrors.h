#pragma once
// Error codes of the calculation engine, their messages and the exceptions that
// carry a failure from an operation up to the statement evaluator. Nothing here
// leaves the engine: the evaluator turns every exception into a code.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/number/NumberErrors.h"

// Codes recorded in the token list and returned by the engine's steps.
constexpr int32_t RPERR_NONE = 0;
constexpr int32_t RPERR_UNKNOWN = -1;       // a failure of no known kind
constexpr int32_t RPERR_PARSE = -2;         // parser: anything but a bracket mismatch
constexpr int32_t RPERR_FORMAT = -3;        // malformed statement
constexpr int32_t RPERR_LIST = -4;          // list index out of range
constexpr int32_t RPERR_NOTREF = -5;        // variable not defined
constexpr int32_t RPERR_PARSEBRACKET = -6;  // parser: closing bracket without its partner
constexpr int32_t RPERR_BRACKET = -7;       // evaluator: bracket left open or unmatched
constexpr int32_t RPERR_ZERODIV = -8;       // division by zero
constexpr int32_t RPERR_MATH = -9;          // any other arithmetic failure
constexpr int32_t RPERR_NOTLET = -10;       // assignment target is no variable
constexpr int32_t RPERR_RESERVED = -11;     // reserved word
constexpr int32_t RPERR_BADNUMBER = -12;    // number text that does not convert
constexpr int32_t RPERR_NOINPUT = -13;      // not produced by the engine
constexpr int32_t RPERR_NOANSWER = -14;     // not produced by the engine
constexpr int32_t RPERR_OVERFLOW = -15;     // too many digits for decimal arithmetic

// The message of a code, without any line number ("" for 0).
std::string RPErrorText(int32_t code);
// Value itself, or EMathError when it is infinite or not a number: operations
// check their results this way instead of relying on floating-point traps.
long double RPCheckFinite(long double value);
// The code of the failure being handled (called in a catch block): the
// engine's own exceptions and division by zero before their base classes.
int32_t RPCodeOfCurrentException();
// Pattern with its first "%d" replaced by Value (no "%" is ever a trail byte).
std::string RPFormatInt(std::string_view pattern, int32_t value);

// Malformed statement, for instance an operand missing on the stack.
class ERPFormat : public EMathError {
 public:
  ERPFormat() : EMathError(RPErrorText(RPERR_FORMAT)) {}
};

// A variable read before anything was assigned to it.
class ERPNotRef : public EMathError {
 public:
  ERPNotRef() : EMathError(RPErrorText(RPERR_NOTREF)) {}
};

// An assignment whose target is not a variable.
class ERPNotLet : public EMathError {
 public:
  ERPNotLet() : EMathError(RPErrorText(RPERR_NOTLET)) {}
};

// An operand too large for the decimal arithmetic, or a digit count out of range.
class ERPKAfure : public EMathError {
 public:
  ERPKAfure() : EMathError(RPErrorText(RPERR_OVERFLOW)) {}
};

// Index outside a list.
class EListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// Integer division by zero. Deliberately no mathematical error: the evaluator
// reports it as a failure of unknown kind, as the 64-bit division always did.
class EDivByZero : public std::runtime_error {
 public:
  EDivByZero() : std::runtime_error("integer division by zero") {}
};
