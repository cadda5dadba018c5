#pragma once
// The failures of the arithmetic, the bases of the engine's own exceptions:
// the engine turns each into its error code, so what they carry is a message
// for the developer, except a division by zero's, which is the engine's own.
#include <stdexcept>
#include <string>

// Mathematical errors. An operation that finds a non-finite result or an
// argument out of range raises it.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Floating-point division by zero.
class EZeroDivide : public EMathError {
 public:
  using EMathError::EMathError;
  EZeroDivide();
};

// The message of a division by zero.
std::string ZeroDivideText();
