// Kept apart from Unit1.cpp so that code using TForm1 with calculations of its
// own does not pull the core's arithmetic in.
#include "core/quantity_calc.h"
#include "form/Unit1.h"

namespace ohm {

Calculations RealCalculations() {
  return {
      .voltage = [](std::string_view r, std::string_view p) { return CalcVoltage(r, p); },
      .power = [](std::string_view u, std::string_view r) { return CalcPower(u, r); },
      .resistance = [](std::string_view u, std::string_view p) { return CalcResistance(u, p); },
  };
}

}  // namespace ohm
