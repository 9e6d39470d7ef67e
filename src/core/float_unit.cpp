// The floating-point unit: each step computes in software, adds its flags to
// the sticky flags and turns an unmasked one into the error of that step.
#include "core/float_unit.h"

#include "core/errors.h"

namespace ohm {
namespace {

// The fault reported for the raised-and-unmasked flags, by the x87's
// priority: invalid, zero-divide, overflow, underflow, precision, denormal.
std::uint32_t FaultCode(FpFlags unmasked) {
  if ((unmasked & kFlagInvalid) != 0) {
    return kStatusFloatInvalidOperation;
  }
  if ((unmasked & kFlagZeroDivide) != 0) {
    return kStatusFloatDivideByZero;
  }
  if ((unmasked & kFlagOverflow) != 0) {
    return kStatusFloatOverflow;
  }
  if ((unmasked & kFlagUnderflow) != 0) {
    return kStatusFloatUnderflow;
  }
  if ((unmasked & kFlagPrecision) != 0) {
    return kStatusFloatInexactResult;
  }
  return kStatusFloatDenormalOperand;
}

}  // namespace

void FloatUnit::Reset() {
  controlWord_ = DefaultFloatControl;
  flags_ = 0;
}

void FloatUnit::Raise(FpFlags flags) {
  flags &= kAllFlags;
  flags_ = static_cast<FpFlags>(flags_ | flags);
  const auto unmasked = static_cast<FpFlags>(flags & ~controlWord_ & kAllFlags);
  if (unmasked == 0) {
    return;
  }
  // The unit is clean again before anything handles the error.
  Reset();
  RaiseFloatFault(FaultCode(unmasked));
}

Extended FloatUnit::Add(Extended a, Extended b) { return Take(ohm::Add(a, b)); }

Extended FloatUnit::Sub(Extended a, Extended b) { return Take(ohm::Sub(a, b)); }

Extended FloatUnit::Mul(Extended a, Extended b) { return Take(ohm::Mul(a, b)); }

Extended FloatUnit::Div(Extended a, Extended b) { return Take(ohm::Div(a, b)); }

Extended FloatUnit::DivBy(Extended a, const Divisor& b) { return Take(ohm::DivBy(a, b)); }

Extended FloatUnit::Sqrt(Extended a) { return Take(ohm::Sqrt(a)); }

Extended FloatUnit::RoundToInteger(Extended a) { return Take(ohm::RoundToInteger(a)); }

double FloatUnit::ToDouble(Extended a) { return Take(ohm::ToDouble(a)); }

Extended FloatUnit::FromDouble(double d) { return Take(ohm::FromDouble(d)); }

void ResetFloatUnit() { ThreadFloatUnit().Reset(); }

}  // namespace ohm
