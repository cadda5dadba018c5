// The division-by-zero exception and its message.
#include "engine/number/NumberErrors.h"

#include "platform/SysText.h"

std::string ZeroDivideText() { return JText("ゼロ除算"); }

EZeroDivide::EZeroDivide() : EMathError(ZeroDivideText()) {}
