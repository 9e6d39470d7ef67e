#include "core/quantity_calc.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/float_unit.h"
#include "core/math_report.h"
#include "core/number_text.h"

namespace ohm {
namespace {

enum class Calc { Voltage, Power, Resistance };

std::string RunCalc(Calc calc, const std::string& first, const std::string& second) {
  switch (calc) {
    case Calc::Voltage:
      return CalcVoltage(first, second);
    case Calc::Power:
      return CalcPower(first, second);
    case Calc::Resistance:
      return CalcResistance(first, second);
  }
  return {};
}

// Records the math library's reports instead of showing them.
class QuantityCalc : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFloatUnit();
    SetDecimalChar('.');
    previous_ =
        SetMathReportPresenter([this](const std::string& text, const std::string& /*caption*/) {
          reports_.push_back(text);
        });
  }
  void TearDown() override {
    SetMathReportPresenter(previous_);
    ResetFloatUnit();
  }

  // "OK <text>" or "<ErrorClass> <message>".
  std::string Outcome(Calc calc, const std::string& first, const std::string& second) {
    try {
      return "OK " + RunCalc(calc, first, second);
    } catch (const Exception& e) {
      return std::string(e.ClassName()) + " " + e.Message();
    }
  }

  std::vector<std::string> reports_;

 private:
  MathReportPresenter previous_;
};

struct CalcCase {
  Calc calc;
  std::string first;   // resistance for the voltage, else voltage
  std::string second;  // power for the voltage and the resistance, resistance for the power
  std::string outcome;
  int reports;  // domain-error reports made
};

const std::string kOverflow = "EOverflow Floating point overflow";
const std::string kZeroDivide = "EZeroDivide Floating point division by zero";
const std::string kInvalidOp = "EInvalidOp Invalid floating point operation";

std::string NotANumber(const std::string& text) {
  return "EConvertError '" + text + "' is not a valid floating point value";
}

TEST_F(QuantityCalc, ComputesOrStopsAtTheFailingStep) {
  const CalcCase cases[] = {
      {Calc::Voltage, "10", "40", "OK 20", 0},
      {Calc::Power, "10", "5", "OK 20", 0},
      {Calc::Power, "-10", "5", "OK 20", 0},
      {Calc::Power, "10", "-5", "OK -20", 0},
      {Calc::Resistance, "10", "20", "OK 5", 0},
      {Calc::Voltage, "2", "1", "OK 1.4142135623731", 0},
      // Square roots of negative, zero and tiny products.
      {Calc::Voltage, "-10", "40", "OK NAN", 1},
      {Calc::Voltage, "-10", "-40", "OK 20", 0},
      {Calc::Voltage, "0", "-40", "OK 0", 0},
      {Calc::Voltage, "-1e-200", "1e-200", "OK 0", 0},  // a double -0: no report
      {Calc::Voltage, "1e-160", "1e-150", "OK 9.99999999999998E-156", 0},
      {Calc::Voltage, "-1e-160", "1e-150", "OK NAN", 1},
      // The product passes through a double; its overflow comes before any root.
      {Calc::Voltage, "1e200", "1e200", kOverflow, 0},
      {Calc::Voltage, "-1e200", "1e200", kOverflow, 0},
      {Calc::Voltage, "1e3000", "1e3000", kOverflow, 0},
      {Calc::Voltage, "1797693134862315808E290", "1", kOverflow, 0},
      {Calc::Voltage, "-1797693134862315808E290", "1", kOverflow, 0},
      {Calc::Voltage, "1797693134862315807877E287", "1", "OK 1.34078079299426E154", 0},
      {Calc::Voltage, "-1797693134862315807877E287", "1", "OK NAN", 1},
      // Power and resistance keep the extended range.
      {Calc::Power, "1e200", "1", "OK 1E400", 0},
      {Calc::Power, "1e2000", "1e-1000", kOverflow, 0},
      {Calc::Resistance, "1e2000", "1e-1000", kOverflow, 0},
      // The square overflows before the divisor's text is read.
      {Calc::Power, "1e2500", "abc", kOverflow, 0},
      {Calc::Resistance, "1e2500", "abc", kOverflow, 0},
      {Calc::Power, "1e2400", "abc", NotANumber("abc"), 0},
      // Division by zero of either sign, and zero by zero.
      {Calc::Power, "5", "0", kZeroDivide, 0},
      {Calc::Power, "5", "-0", kZeroDivide, 0},
      {Calc::Resistance, "5", "0", kZeroDivide, 0},
      {Calc::Power, "0", "0", kInvalidOp, 0},
      {Calc::Power, "1e-3000", "0", kInvalidOp, 0},  // the square underflows to zero
      {Calc::Power, "0", "-5", "OK 0", 0},           // -0
      // Conversion order decides which text the message quotes.
      {Calc::Voltage, "abc", "xyz", NotANumber("xyz"), 0},
      {Calc::Voltage, "abc", "40", NotANumber("abc"), 0},
      {Calc::Voltage, "1e3000", "abc", NotANumber("abc"), 0},
      {Calc::Power, "abc", "xyz", NotANumber("abc"), 0},
      {Calc::Resistance, "abc", "xyz", NotANumber("abc"), 0},
      {Calc::Resistance, "10", "xyz", NotANumber("xyz"), 0},
      {Calc::Voltage, "10", "", NotANumber(""), 0},
      {Calc::Power, "NAN", "5", NotANumber("NAN"), 0},
  };
  for (const CalcCase& c : cases) {
    SCOPED_TRACE("'" + c.first + "' '" + c.second + "'");
    reports_.clear();
    EXPECT_EQ(Outcome(c.calc, c.first, c.second), c.outcome);
    ASSERT_EQ(reports_.size(), static_cast<std::size_t>(c.reports));
    for (const std::string& report : reports_) {
      EXPECT_EQ(report, "sqrt: DOMAIN error");
    }
    // Whatever happened, the unit runs on under its word with no fault pending,
    // and the next calculation computes normally.
    const FloatUnit& unit = ThreadFloatUnit();
    EXPECT_EQ(unit.ControlWord(), DefaultFloatControl);
    EXPECT_EQ(unit.Flags() & (kFlagInvalid | kFlagZeroDivide | kFlagOverflow), 0);
    EXPECT_EQ(Outcome(Calc::Voltage, "10", "40"), "OK 20");
  }
}

TEST_F(QuantityCalc, UsesTheSeparatorOfTheMoment) {
  SetDecimalChar(',');
  EXPECT_EQ(Outcome(Calc::Voltage, "2", "1"), "OK 1,4142135623731");
  EXPECT_EQ(Outcome(Calc::Resistance, "2,5", "2"), "OK 3,125");
  EXPECT_EQ(Outcome(Calc::Power, "2.5", "1"), NotANumber("2.5"));
}

struct RootCase {
  double d;
  const char* bits;
  int reports;
};

TEST_F(QuantityCalc, SquareRootOfADouble) {
  const RootCase cases[] = {
      {0.0, "0000:0000000000000000", 0},
      {-0.0, "8000:0000000000000000", 0},  // keeps its sign
      {2.0, "3fff:b504f333f9de6484", 0},   // to 64 bits, not to a double
      {std::numeric_limits<double>::denorm_min(), "3de6:8000000000000000", 0},  // 2^-537
      {-1.0, "ffff:c000000000000000", 1},
      {-std::numeric_limits<double>::denorm_min(), "ffff:c000000000000000", 1},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.bits);
    reports_.clear();
    EXPECT_EQ(SquareRoot(c.d).ToHex(), c.bits);
    EXPECT_EQ(reports_.size(), static_cast<std::size_t>(c.reports));
  }
}

}  // namespace
}  // namespace ohm
