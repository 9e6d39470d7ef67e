// Reading and writing against the plain step-by-step arithmetic: every digit
// through the unit's multiply and add, every scaling through the unit's
// products and quotients of the power-of-ten tables, the decimal form cut on
// its characters. The conversions take integer shortcuts where those give the
// same bits and flags; these sweeps hold them to it, on texts and values drawn
// to reach the places where a shortcut stops being exact.
//
// OHM_NUMBER_TEXT_SWEEP sets the number of texts and of values (default 20000).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "core/errors.h"
#include "core/extended.h"
#include "core/float_unit.h"
#include "core/number_text.h"
#include "core/power_tables.h"

namespace ohm {
namespace {

int SweepCount() {
  const char* text = std::getenv("OHM_NUMBER_TEXT_SWEEP");
  // An unset and an empty variable both mean the default. Text without a leading number reads as
  // 0, and the sweeps then run no rounds.
  if (text == nullptr || *text == '\0') {
    return 20000;
  }
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

// ---------------------------------------------------------------------------
// The steps as written, each one a step of the unit

Extended StepScale(FloatUnit& unit, Extended v, int n) {
  // Zero returns before any arithmetic, so neither the bits nor the flags can change.
  if (n == 0) {
    return v;
  }
  // The limit is on the power alone: the result is a positive zero with no flag raised, whatever v
  // was. The opposite limit raises overflow, which is what makes StepParse refuse a text.
  if (n <= -5120) {
    return Extended::Zero();
  }
  if (n >= 5120) {
    unit.Raise(kFlagOverflow);
    return Extended::Infinity();
  }
  const bool divide = n < 0;
  const int m = divide ? -n : n;
  // A negative power divides by the positive one, because the tables hold only powers from 10^0
  // up. Each call rounds once, so the number and order of calls are part of the expected result.
  const auto apply = [&](Extended power) { v = divide ? unit.Div(v, power) : unit.Mul(v, power); };
  // m splits into a part below 32, a multiple of 32 and a multiple of 512. For 4949 that is 21 +
  // 320 + 4608, or entries 21, 10 and 9. The limits above keep the last index at 9 or less.
  apply(PowersOfTenLow[static_cast<std::size_t>(m % 32)]);
  if ((m / 32) % 16 != 0) {
    apply(PowersOfTenMid[static_cast<std::size_t>((m / 32) % 16)]);
  }
  if (m / 512 != 0) {
    apply(PowersOfTenHigh[static_cast<std::size_t>(m / 512)]);
  }
  return v;
}

// The value read, or nothing for an invalid text.
std::optional<Extended> StepParse(std::string_view text, char separator) {
  FloatUnit& unit = ThreadFloatUnit();
  const ScopedFloatControl conversion(ConversionFloatControl);
  std::size_t i = 0;
  const auto at = [&](char c) { return i < text.size() && text[i] == c; };
  const auto digit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  while (at(' ')) {
    ++i;
  }
  bool negative = false;
  if (at('+') || at('-')) {
    negative = at('-');
    ++i;
  }
  const std::size_t start = i;
  Extended accumulator;
  const auto takeDigit = [&] {
    accumulator = unit.Mul(accumulator, PowersOfTenLow[1]);
    accumulator = unit.Add(accumulator, FromDouble(text[i] - '0').value);
    ++i;
  };
  while (digit()) {
    takeDigit();
  }
  int fraction = 0;
  if (at(separator)) {
    ++i;
    while (digit()) {
      takeDigit();
      ++fraction;
    }
  }
  if (i == start) {
    return std::nullopt;
  }
  int exponent = 0;
  if (at('E') || at('e')) {
    ++i;
    bool negativeExponent = false;
    if (at('+') || at('-')) {
      negativeExponent = at('-');
      ++i;
    }
    while (digit()) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
      if (exponent >= 500) {
        break;
      }
    }
    exponent = negativeExponent ? -exponent : exponent;
  }
  while (at(' ')) {
    ++i;
  }
  if (i != text.size()) {
    return std::nullopt;
  }
  accumulator = StepScale(unit, accumulator, std::max(exponent - fraction, -5120));
  if (negative) {
    accumulator = Negate(accumulator);
  }
  if ((unit.Flags() & (kFlagOverflow | kFlagInvalid)) != 0) {
    return std::nullopt;
  }
  return accumulator;
}

// The 18-digit decimal form cut to the precision, as characters.
DecimalDigits StepDigits(Extended x, int precision) {
  DecimalDigits d;
  switch (x.Classify()) {
    case Extended::Kind::Zero:
    case Extended::Kind::Denormal:
      return d;
    case Extended::Kind::Infinity:
      d.PointPosition = kPointPositionInfinity;
      d.IsNegative = x.Sign();
      return d;
    case Extended::Kind::NaN:
    case Extended::Kind::Unsupported:
      d.PointPosition = kPointPositionNaN;
      return d;
    case Extended::Kind::Normal:
      break;
  }
  FloatUnit& unit = ThreadFloatUnit();
  const int e = x.BiasedExponent() - Extended::kBias;
  int point = ((e * 19728) >> 16) + 1;
  Extended s =
      StepScale(unit, Extended::FromBits(x.SignExponent() & 0x7FFF, x.Significand()), 18 - point);
  s = unit.RoundToInteger(s);
  // Both are positive (or s zero): the larger has the larger exponent, then
  // the larger significand.
  if (std::pair(s.BiasedExponent(), s.Significand()) >=
      std::pair(PowerOfTen18.BiasedExponent(), PowerOfTen18.Significand())) {
    s = unit.Div(s, PowersOfTenLow[1]);
    ++point;
  }
  s = unit.RoundToInteger(s);
  std::uint64_t integer = 0;
  if (!s.IsZero()) {
    integer = s.Significand() >> (63 - (s.BiasedExponent() - Extended::kBias));
  }
  std::string form(18, '0');
  for (int k = 17; k >= 0; --k) {
    form[static_cast<std::size_t>(k)] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  }
  auto length = static_cast<std::size_t>(precision);
  if (precision < 18 && form[length] >= '5') {
    while (length > 0 && form[length - 1] == '9') {
      --length;
    }
    if (length == 0) {
      form[0] = '1';
      length = 1;
      ++point;
    } else {
      ++form[length - 1];
    }
  } else {
    while (length > 0 && form[length - 1] == '0') {
      --length;
    }
  }
  d.PointPosition = static_cast<std::int16_t>(point);
  d.IsNegative = x.Sign();
  form.copy(d.DigitText, length);
  d.DigitText[length] = '\0';
  return d;
}

std::string StepFormat(Extended x, char separator) {
  const DecimalDigits d = StepDigits(x, 15);
  if (d.PointPosition == kPointPositionNaN) {
    return "NAN";
  }
  if (d.PointPosition == kPointPositionInfinity) {
    return d.IsNegative ? "-INF" : "INF";
  }
  const std::string digits = d.DigitText;
  const int point = d.PointPosition;
  std::string text = d.IsNegative ? "-" : "";
  // The limits apply to the already rounded digits. 10^15 has point 16 and gives 1E15; 0.0001 has
  // point -3 and stays plain; 0.00001 has point -4 and gives 1E-5.
  if (point > 15 || point < -3) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) {
      text += separator + digits.substr(1);
    }
    text += "E" + std::to_string(point - 1);
  } else if (point >= 1) {
    const auto count = static_cast<std::size_t>(point);
    // Zeros dropped from the digits are put back up to the point: "2" with point 2 gives 20.
    if (digits.size() <= count) {
      text += digits + std::string(count - digits.size(), '0');
    } else {
      text += digits.substr(0, count) + separator + digits.substr(count);
    }
  } else {
    text += "0";
    if (!digits.empty()) {
      text += separator + std::string(static_cast<std::size_t>(-point), '0') + digits;
    }
  }
  return text;
}

// ---------------------------------------------------------------------------
// Drawing texts and values

class Draw {
 public:
  explicit Draw(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  // n must be positive, as it is the divisor.
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

  std::string Digits(int count) {
    std::string digits;
    for (int k = 0; k < count; ++k) {
      digits += static_cast<char>('0' + Below(10));
    }
    return digits;
  }

  // Runs of 9s and 0s and near-ties, where the accumulator and the
  // roundings meet their edges.
  std::string ShapedDigits(int count) {
    // Three kinds in four overwrite the second half. With 83920417 they give 83929999, 83920000
    // and 83925000.
    std::string digits = Digits(count);
    const int kind = Below(4);
    for (int k = count / 2; k < count && kind != 0; ++k) {
      digits[static_cast<std::size_t>(k)] = kind == 1   ? '9'
                                            : kind == 2 ? '0'
                                                        : (k == count / 2 ? '5' : '0');
    }
    return digits;
  }

  std::string Text(char separator) {
    std::string text;
    if (Below(8) == 0) {
      text += std::string(static_cast<std::size_t>(Below(3)), ' ');
    }
    const int sign = Below(4);
    text += sign == 0 ? "-" : sign == 1 ? "+" : "";
    // Integer digits: mostly few, sometimes past 19 or far past it.
    const int lengthKind = Below(10);
    // A count of 0 is possible here and after the separator, so texts without digits are drawn
    // too.
    const int integerCount = lengthKind < 6 ? Below(6) : lengthKind < 9 ? Below(30) : Below(400);
    text += ShapedDigits(integerCount);
    if (Below(3) != 0) {
      text += separator;
      text += ShapedDigits(lengthKind < 7 ? Below(8) : Below(40));
    }
    if (Below(3) == 0) {
      text += Below(2) == 0 ? "E" : "e";
      const int expSign = Below(3);
      text += expSign == 0 ? "-" : expSign == 1 ? "+" : "";
      // The wide range goes past 4999, so some exponents leave a digit over and have to be
      // refused.
      const int magnitude = Below(4) == 0 ? Below(5200) : Below(40);
      text += std::to_string(magnitude);
    }
    if (Below(50) == 0) {  // now and then a character out of place
      const std::string bad[] = {"x", " ", ".", ",", "-", "E", "\t"};
      text.insert(static_cast<std::size_t>(Below(static_cast<int>(text.size()) + 1)),
                  bad[Below(7)]);
    }
    return text;
  }

  Extended Value() {
    const int kind = Below(5);
    if (kind == 0) {  // any bits: specials, denormals and unsupported encodings included
      return Extended::FromBits(static_cast<std::uint16_t>(Bits()), Bits());
    }
    if (kind == 1) {  // normal, anywhere in the range
      return Extended::FromBits(static_cast<std::uint16_t>(Bits() % 0xFFFE + 1),
                                Bits() | Extended::kIntegerBit);
    }
    if (kind == 2) {  // normal, near the values people write
      return Extended::FromBits(
          static_cast<std::uint16_t>(Extended::kBias - 70 + Below(140) + (Below(2) << 15)),
          Bits() | Extended::kIntegerBit);
    }
    // Read from 15 to 19 digits: values next to a cut of the decimal form.
    const std::string text = ShapedDigits(1) + "." + ShapedDigits(14 + Below(5)) + "E" +
                             std::to_string(Below(9000) - 4500);
    try {
      return ParseQuantity(text);
    } catch (const EConvertError&) {
      return Extended::Infinity();
    }
  }

 private:
  std::mt19937_64 random_;
};

// The decimal character and the thread's float unit outlive a test. TearDown resets them even when
// a failed ASSERT leaves the body early.
class NumberTextSteps : public ::testing::Test {
 protected:
  void SetUp() override { ResetFloatUnit(); }
  void TearDown() override {
    SetDecimalChar('.');
    ResetFloatUnit();
  }
};

TEST_F(NumberTextSteps, ReadingGivesTheBitsOfTheStepByStepArithmetic) {
  Draw draw(0x5EED0001);
  const int count = SweepCount();
  for (int n = 0; n < count; ++n) {
    const char separator = n % 4 == 0 ? ',' : '.';
    SetDecimalChar(separator);
    const std::string text = draw.Text(separator);
    const std::optional<Extended> expected = StepParse(text, separator);
    std::optional<Extended> actual;
    try {
      actual = ParseQuantity(text);
    } catch (const EConvertError&) {
    }
    ASSERT_EQ(actual.has_value(), expected.has_value()) << "'" << text << "'";
    if (expected) {
      // Comparing the hex form tells -0 from +0 and shows a difference in the last bit.
      ASSERT_EQ(actual->ToHex(), expected->ToHex()) << "'" << text << "'";
    }
    ASSERT_EQ(ThreadFloatUnit().Flags(), 0) << "'" << text << "'";
    ASSERT_EQ(ThreadFloatUnit().ControlWord(), DefaultFloatControl);
  }
}

TEST_F(NumberTextSteps, WritingGivesTheDigitsTextAndFlagsOfTheStepByStepArithmetic) {
  Draw draw(0x5EED0002);
  FloatUnit& unit = ThreadFloatUnit();
  const int count = SweepCount();
  for (int n = 0; n < count; ++n) {
    const Extended value = draw.Value();
    const char separator = n % 4 == 0 ? ',' : '.';
    SetDecimalChar(separator);
    // A third of the rounds draw a precision from 1 to 18; the rest use 15, the precision
    // StepFormat works with.
    const int precision = n % 3 == 0 ? 1 + draw.Below(18) : 15;
    SCOPED_TRACE(value.ToHex() + " precision " + std::to_string(precision));

    // Flags pile up until cleared, so each side starts from none and the expected ones are saved
    // before the other side runs.
    unit.ClearFlags();
    const DecimalDigits expected = StepDigits(value, precision);
    const FpFlags expectedFlags = unit.Flags();
    unit.ClearFlags();
    const DecimalDigits actual = MakeDecimalDigits(value, precision);
    ASSERT_EQ(actual.PointPosition, expected.PointPosition);
    ASSERT_EQ(actual.IsNegative, expected.IsNegative);
    ASSERT_STREQ(actual.DigitText, expected.DigitText);
    ASSERT_EQ(unit.Flags(), expectedFlags);

    unit.ClearFlags();
    const std::string expectedText = StepFormat(value, separator);
    const FpFlags expectedTextFlags = unit.Flags();
    unit.ClearFlags();
    ASSERT_EQ(FormatQuantity(value), expectedText);
    ASSERT_EQ(unit.Flags(), expectedTextFlags);
  }
}

}  // namespace
}  // namespace ohm
