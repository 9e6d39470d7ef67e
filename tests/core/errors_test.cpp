/*
 * Checks that RaiseFloatFault turns a floating-point status code into the matching error class,
 * message and stored code, and that codes outside that set return without a throw. The last test
 * throws the classes directly, to pin which bases a handler can catch them by.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace ohm {
namespace {

struct FaultCase {
  std::uint32_t code;
  std::string className;
  std::string message;
};

TEST(Errors, FloatFaultCodesMapToTheirClassAndMessage) {
  const FaultCase cases[] = {
      {kStatusFloatInvalidOperation, "EInvalidOp", "Invalid floating point operation"},
      {kStatusFloatStackCheck, "EInvalidOp", "Invalid floating point operation"},
      {kStatusFloatInexactResult, "EInvalidOp", "Invalid floating point operation"},
      {kStatusFloatDivideByZero, "EZeroDivide", "Floating point division by zero"},
      {kStatusFloatOverflow, "EOverflow", "Floating point overflow"},
      {kStatusFloatUnderflow, "EUnderflow", "Floating point underflow"},
      {kStatusFloatDenormalOperand, "EUnderflow", "Floating point underflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    // The handler catches by the base EMathError, so the comparison of ClassName is what tells the
    // classes apart. An error outside that base leaves the test body and fails it.
    try {
      RaiseFloatFault(c.code);
      ADD_FAILURE() << "nothing raised for " << std::hex << c.code;
    } catch (const EMathError& e) {
      EXPECT_EQ(e.ClassName(), c.className);
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.ExceptionCode(), c.code);
    }
  }
}

TEST(Errors, OtherCodesRaiseNothing) {
  EXPECT_NO_THROW(RaiseFloatFault(0xC0000005));  // access violation
  EXPECT_NO_THROW(RaiseFloatFault(0));
}

TEST(Errors, ClassTreeLetsCallersCatchByKind) {
  EXPECT_THROW(throw EZeroDivide(kStatusFloatDivideByZero), EMathError);
  EXPECT_THROW(throw EOverflow(kStatusFloatOverflow), EExternal);
  EXPECT_THROW(throw EConvertError("x"), Exception);
  EXPECT_THROW(throw EAbort(), Exception);
  // what() has to return the message unchanged, quotes included.
  const EConvertError e("'abc' is not a valid floating point value");
  EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
}

}  // namespace
}  // namespace ohm
