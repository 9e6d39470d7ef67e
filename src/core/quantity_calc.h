// The three calculations of a resistive load. Each takes two field texts and
// returns the third field's text, or raises the error of the step that failed
// (EConvertError, EInvalidOp, EZeroDivide, EOverflow); nothing after that
// step runs.
#pragma once

#include <string>
#include <string_view>

#include "core/extended.h"

namespace ohm {

// voltage = sqrt(resistance x power); the power text is converted first.
std::string CalcVoltage(std::string_view resistanceText, std::string_view powerText);
// power = voltage x voltage / resistance; the voltage text is converted first.
std::string CalcPower(std::string_view voltageText, std::string_view resistanceText);
// resistance = voltage x voltage / power; the voltage text is converted first.
std::string CalcResistance(std::string_view voltageText, std::string_view powerText);

// The math library's square root of a double, taken to 64 bits. A negative d
// makes the domain-error report and gives a quiet NaN; raises nothing.
Extended SquareRoot(double d);

}  // namespace ohm
