// Fuzzes ParseQuantity and the three calculations. Input: one selector byte
// (operation and decimal separator), then the text(s); two texts are split
// at the first newline. Aborts on any outcome that is not a value or an
// error of the expected class, and when a call leaves the unit in another
// state than it found it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/extended.h"
#include "core/float_unit.h"
#include "core/math_report.h"
#include "core/number_text.h"
#include "core/quantity_calc.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// The unit runs under its word with no fault pending. Masked flags (inexact,
// underflow, denormal) may stay set after arithmetic, as on the x87.
void CheckUnitClean() {
  const ohm::FloatUnit& unit = ohm::ThreadFloatUnit();
  Check(unit.ControlWord() == ohm::DefaultFloatControl, "control word restored");
  Check((unit.Flags() & (ohm::kFlagInvalid | ohm::kFlagZeroDivide | ohm::kFlagOverflow)) == 0,
        "no fault pending");
}

void CheckText(const std::string& text) {
  Check(!text.empty() && text.size() <= 23, "result text of 1 to 23 characters");
  if (text == "NAN" || text == "INF" || text == "-INF") {
    return;
  }
  // Every number written reads back (with the same separator).
  try {
    ohm::ParseQuantity(text);
  } catch (const ohm::EConvertError&) {
    Check(false, "written text reads back");
  }
}

void FuzzParse(std::string_view text) {
  ohm::ThreadFloatUnit().Raise(ohm::kFlagPrecision);  // a masked flag left pending
  try {
    const ohm::Extended value = ohm::ParseQuantity(text);
    const auto kind = value.Classify();
    Check(kind == ohm::Extended::Kind::Zero || kind == ohm::Extended::Kind::Denormal ||
              kind == ohm::Extended::Kind::Normal,
          "a finite value");
    Check(ohm::ThreadFloatUnit().Flags() == 0, "flags clear after reading");
    CheckUnitClean();
    CheckText(ohm::FormatQuantity(value));
  } catch (const ohm::EConvertError& e) {
    Check(e.Message() == "'" + std::string(text) + "' is not a valid floating point value",
          "message quotes the text");
    Check(ohm::ThreadFloatUnit().Flags() == 0, "flags clear after a refused text");
  }
  CheckUnitClean();
}

void FuzzCalc(int which, std::string_view first, std::string_view second) {
  try {
    std::string text;
    if (which == 0) {
      text = ohm::CalcVoltage(first, second);
    } else if (which == 1) {
      text = ohm::CalcPower(first, second);
    } else {
      text = ohm::CalcResistance(first, second);
    }
    CheckUnitClean();
    CheckText(text);
  } catch (const ohm::EConvertError&) {
  } catch (const ohm::EInvalidOp&) {
  } catch (const ohm::EZeroDivide&) {
  } catch (const ohm::EOverflow&) {
  }
  // Anything else escapes and libFuzzer reports it.
  CheckUnitClean();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  [[maybe_unused]] static const bool installed = [] {
    ohm::SetMathReportPresenter([](const std::string& text, const std::string&) {
      Check(text == "sqrt: DOMAIN error", "the only report");
    });
    return true;
  }();
  if (size == 0) {
    return 0;
  }
  ohm::ResetFloatUnit();
  const std::uint8_t selector = data[0];
  ohm::SetDecimalChar((selector & 0x80) != 0 ? ',' : '.');
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const int operation = selector % 4;
  if (operation == 3) {
    FuzzParse(input);
    return 0;
  }
  const std::size_t split = input.find('\n');
  const std::string_view first = input.substr(0, split);
  const std::string_view second =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  FuzzCalc(operation, first, second);
  return 0;
}
