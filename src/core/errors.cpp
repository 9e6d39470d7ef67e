/*
 * Sorts seven fault codes into four thrown classes, each keeping the original code.
 */
#include "core/errors.h"

namespace ohm {

void RaiseFloatFault(std::uint32_t exceptionCode) {
  switch (exceptionCode) {
    // Stack faults and inexact results have no class of their own and join EInvalidOp.
    case kStatusFloatInvalidOperation:
    case kStatusFloatStackCheck:
    case kStatusFloatInexactResult:
      throw EInvalidOp(exceptionCode);
    case kStatusFloatDivideByZero:
      throw EZeroDivide(exceptionCode);
    case kStatusFloatOverflow:
      throw EOverflow(exceptionCode);
    case kStatusFloatUnderflow:
    case kStatusFloatDenormalOperand:
      throw EUnderflow(exceptionCode);
    default:
      return;
  }
}

}  // namespace ohm
