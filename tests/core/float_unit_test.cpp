// The floating-point unit: which flags become errors under which control
// word, and the state the unit is left in.
#include "core/float_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/errors.h"

namespace ohm {
namespace {

const Extended kOne = FromDouble(1.0).value;
const Extended kZero = FromDouble(0.0).value;
const Extended kMax = Extended::FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFFULL);
const Extended kMinDenormal = Extended::FromBits(0, 1);

// The unit outlives a single test and keeps its control word and flags, so it is reset on both
// sides of each one. `unit` refers to the same object that ResetFloatUnit and ScopedFloatControl
// change.
class FloatUnitTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFloatUnit(); }
  void TearDown() override { ResetFloatUnit(); }
  FloatUnit& unit = ThreadFloatUnit();
};

struct FaultCase {
  const char* name;
  std::function<void(FloatUnit&)> step;
  std::string className;
  std::string message;
  std::uint32_t code;
};

TEST_F(FloatUnitTest, UnmaskedFlagsThrowAtTheirStepAndResetTheUnit) {
  const FaultCase cases[] = {
      {"0/0", [](FloatUnit& u) { u.Div(kZero, kZero); }, "EInvalidOp",
       "Invalid floating point operation", kStatusFloatInvalidOperation},
      {"sqrt(-1)", [](FloatUnit& u) { u.Sqrt(FromDouble(-1.0).value); }, "EInvalidOp",
       "Invalid floating point operation", kStatusFloatInvalidOperation},
      {"1/0", [](FloatUnit& u) { u.Div(kOne, kZero); }, "EZeroDivide",
       "Floating point division by zero", kStatusFloatDivideByZero},
      {"max*max", [](FloatUnit& u) { u.Mul(kMax, kMax); }, "EOverflow", "Floating point overflow",
       kStatusFloatOverflow},
      {"max to double", [](FloatUnit& u) { u.ToDouble(kMax); }, "EOverflow",
       "Floating point overflow", kStatusFloatOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unit.LoadControlWord(DefaultFloatControl);
    unit.Raise(kFlagPrecision);  // a pending, masked flag from an earlier step
    try {
      c.step(unit);
      ADD_FAILURE() << "nothing raised";
    } catch (const EMathError& e) {
      EXPECT_EQ(e.ClassName(), c.className);
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.ExceptionCode(), c.code);
    }
    EXPECT_EQ(unit.ControlWord(), DefaultFloatControl);
    EXPECT_EQ(unit.Flags(), 0);
  }
}

TEST_F(FloatUnitTest, MaskedFlagsUnderTheDefaultWordStaySilentAndStick) {
  const Extended third = unit.Div(kOne, FromDouble(3.0).value);         // PE
  const Extended tiny = unit.Div(kMinDenormal, FromDouble(4.0).value);  // DE, UE, PE
  EXPECT_EQ(tiny, Extended::Zero());
  EXPECT_EQ(unit.Add(third, kMinDenormal), third);  // DE, PE
  EXPECT_EQ(unit.Flags(), kFlagDenormal | kFlagUnderflow | kFlagPrecision);
  EXPECT_EQ(unit.ControlWord(), DefaultFloatControl);
}

// The operations that throw under the default word return infinities and the default NaN here. PE
// comes from the overflowing product.
TEST_F(FloatUnitTest, AllMaskedWordGivesMaskedResultsAndAccumulatesFlags) {
  unit.LoadControlWord(ConversionFloatControl);
  EXPECT_EQ(unit.Div(kOne, kZero), Extended::Infinity());
  EXPECT_EQ(unit.Mul(kMax, kMax), Extended::Infinity());
  EXPECT_EQ(unit.Sub(Extended::Infinity(), Extended::Infinity()), Extended::DefaultNaN());
  EXPECT_EQ(unit.Flags(), kFlagZeroDivide | kFlagOverflow | kFlagPrecision | kFlagInvalid);
  EXPECT_EQ(unit.ControlWord(), ConversionFloatControl);
}

// The word is loaded again before each Raise, because a throw puts back the default word, under
// which denormal, underflow and precision are masked. A lone denormal flag shares EUnderflow and a
// lone precision flag EInvalidOp, so their codes are checked too.
TEST_F(FloatUnitTest, PriorityPicksTheMostSevereUnmaskedFlag) {
  unit.LoadControlWord(0x1300);  // everything unmasked
  EXPECT_THROW(unit.Raise(kFlagPrecision | kFlagOverflow | kFlagInvalid), EInvalidOp);
  unit.LoadControlWord(0x1300);
  EXPECT_THROW(unit.Raise(kFlagPrecision | kFlagOverflow), EOverflow);
  unit.LoadControlWord(0x1300);
  EXPECT_THROW(unit.Raise(kFlagDenormal | kFlagUnderflow), EUnderflow);
  unit.LoadControlWord(0x1300);
  try {
    unit.Raise(kFlagDenormal);
    ADD_FAILURE() << "nothing raised";
  } catch (const EUnderflow& e) {
    EXPECT_EQ(e.ExceptionCode(), kStatusFloatDenormalOperand);
  }
  unit.LoadControlWord(0x1300);
  try {
    unit.Raise(kFlagPrecision);
    ADD_FAILURE() << "nothing raised";
  } catch (const EInvalidOp& e) {
    EXPECT_EQ(e.ExceptionCode(), kStatusFloatInexactResult);
  }
}

// The guard drops the pending precision flag on entry. On exit the zero-divide flag is dropped as
// well, without an error, although the restored default word has it unmasked.
TEST_F(FloatUnitTest, ScopedControlRestoresTheWordAndClearsFlags) {
  unit.Raise(kFlagPrecision);
  {
    const ScopedFloatControl guard(ConversionFloatControl);
    EXPECT_EQ(unit.ControlWord(), ConversionFloatControl);
    EXPECT_EQ(unit.Flags(), 0);
    unit.Div(kOne, kZero);
    EXPECT_EQ(unit.Flags(), kFlagZeroDivide);
  }
  EXPECT_EQ(unit.ControlWord(), DefaultFloatControl);
  EXPECT_EQ(unit.Flags(), 0);
}

// Two restores happen in order: the throw first loads the default word, then unwinding destroys
// the guard, which puts back 0x133D. A guard that left the word alone after an error would show
// the default here.
TEST_F(FloatUnitTest, ScopedControlRestoresTheWordWhenAnErrorLeaves) {
  unit.LoadControlWord(0x133D);  // only zero-divide unmasked, to tell the word apart
  try {
    const ScopedFloatControl guard(0x1332);
    unit.Div(kOne, kZero);
    ADD_FAILURE() << "nothing raised";
  } catch (const EZeroDivide&) {
  }
  EXPECT_EQ(unit.ControlWord(), 0x133D);
  EXPECT_EQ(unit.Flags(), 0);
}

// Overflow is masked under the conversion word, so Raise only records it; the reset then discards
// the flag without throwing.
TEST_F(FloatUnitTest, ResetLoadsTheDefaultWordAndClearsFlags) {
  unit.LoadControlWord(ConversionFloatControl);
  unit.Raise(kFlagOverflow);
  ResetFloatUnit();
  EXPECT_EQ(unit.ControlWord(), DefaultFloatControl);
  EXPECT_EQ(unit.Flags(), 0);
}

}  // namespace
}  // namespace ohm
