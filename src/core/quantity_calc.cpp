#include "core/quantity_calc.h"

#include <cmath>

#include "core/float_unit.h"
#include "core/math_report.h"
#include "core/number_text.h"

namespace ohm {

namespace {

// U x U / divisor: the square is formed before the divisor's text is read,
// so an overflowing square is reported even when that text is bad.
std::string CalcSquareOver(std::string_view voltageText, std::string_view divisorText) {
  FloatUnit& unit = ThreadFloatUnit();
  const Extended voltage = ParseQuantity(voltageText);
  const Extended square = unit.Mul(voltage, voltage);
  const Extended divisor = ParseQuantity(divisorText);
  const Extended quotient = unit.Div(square, divisor);
  return FormatQuantity(quotient);
}

}  // namespace

std::string CalcVoltage(std::string_view resistanceText, std::string_view powerText) {
  FloatUnit& unit = ThreadFloatUnit();
  // The power text first: its error is the one reported when both are bad.
  const Extended power = ParseQuantity(powerText);
  const Extended resistance = ParseQuantity(resistanceText);
  const Extended product = unit.Mul(resistance, power);
  // Through a double: overflows at 2^1024 - 2^970 whatever the sign, before
  // any square root is taken.
  const double rounded = unit.ToDouble(product);
  return FormatQuantity(SquareRoot(rounded));
}

std::string CalcPower(std::string_view voltageText, std::string_view resistanceText) {
  return CalcSquareOver(voltageText, resistanceText);
}

std::string CalcResistance(std::string_view voltageText, std::string_view powerText) {
  return CalcSquareOver(voltageText, powerText);
}

Extended SquareRoot(double d) {
  if (std::isnan(d)) {
    return Extended::DefaultNaN();
  }
  if (d == 0.0) {
    return Extended::Zero(std::signbit(d));  // keeps its sign, no report
  }
  if (d < 0.0) {
    ReportMathError("sqrt", "DOMAIN");
    return Extended::DefaultNaN();
  }
  FloatUnit& unit = ThreadFloatUnit();
  return unit.Sqrt(unit.FromDouble(d));
}

}  // namespace ohm
