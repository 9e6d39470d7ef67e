#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/errors.h"
#include "core/float_unit.h"
#include "core/power_tables.h"
#include "platform/platform.h"

namespace ohm {

namespace {

char decimalChar = '.';

constexpr char kBlank = ' ';  // the only blank; a tab is not one

// Beyond these a scaling gives zero or infinity outright.
constexpr int kScaleLimit = 5120;
// Exponent digits stop right after the one that brings the exponent to this
// or more, so that an exponent of 5000 or more leaves a digit over.
constexpr int kExponentStop = 500;

// The estimate of the decimal point position from the binary exponent:
// 19728 / 65536 lies a little below log10 2.
constexpr int kLog10Of2Times65536 = 19728;
// Digits of the decimal form before it is cut to the precision.
constexpr int kDecimalFormDigits = 18;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;  // PowerOfTen18 as an integer

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exact conversions between an integer and an extended value.
Extended ExtendedFromInteger(std::uint64_t n) {
  if (n == 0) {
    return Extended::Zero();
  }
  const int shift = std::countl_zero(n);
  return Extended::FromBits(static_cast<std::uint16_t>(Extended::kBias + 63 - shift), n << shift);
}

// FRNDINT, ties to even, of a non-negative value below 2^63, given as an
// integer. The same result and flags as the unit's step (the precision flag
// when it rounds), without its general path: writing a number rounds twice.
std::uint64_t RoundToInteger(FloatUnit& unit, Extended x) {
  const int exponent = x.BiasedExponent() - Extended::kBias;
  if (x.BiasedExponent() == 0 || exponent < 0 || exponent > 62) {
    const Extended rounded = unit.RoundToInteger(x);
    if (rounded.BiasedExponent() == 0) {
      return 0;
    }
    const int roundedExponent = rounded.BiasedExponent() - Extended::kBias;
    assert(roundedExponent >= 0 && roundedExponent < 64);
    return rounded.Significand() >> (63 - roundedExponent);
  }
  const int shift = 63 - exponent;
  std::uint64_t integer = x.Significand() >> shift;
  const std::uint64_t rest = x.Significand() & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (integer & 1) != 0)) {
    ++integer;
  }
  if (rest != 0) {
    unit.Raise(kFlagPrecision);
  }
  return integer;
}

// (u1 * 2^64 + u0) / v and its remainder, for a normalised v (top bit set)
// and u1 < v: long division in 32-bit digits (Knuth's algorithm D).
std::uint64_t Divide128By64(std::uint64_t u1, std::uint64_t u0, std::uint64_t v,
                            std::uint64_t& remainder) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  constexpr std::uint64_t kMask = kBase - 1;
  const std::uint64_t v1 = v >> 32;
  const std::uint64_t v0 = v & kMask;
  const std::uint64_t digit1 = u0 >> 32;
  const std::uint64_t digit0 = u0 & kMask;
  const auto quotientDigit = [&](std::uint64_t top, std::uint64_t next) {
    std::uint64_t q = top / v1;
    std::uint64_t rhat = top - q * v1;
    while (q >= kBase || q * v0 > ((rhat << 32) | next)) {
      --q;
      rhat += v1;
      if (rhat >= kBase) {
        break;
      }
    }
    return q;
  };
  const std::uint64_t q1 = quotientDigit(u1, digit1);
  const std::uint64_t middle = (u1 << 32) + digit1 - q1 * v;
  const std::uint64_t q0 = quotientDigit(middle, digit0);
  remainder = (middle << 32) + digit0 - q0 * v;
  return (q1 << 32) | q0;
}

constexpr int kExactPowersOfTen = 27;  // 10^0 .. 10^27 are exact extended values

constexpr std::array<std::uint64_t, kExactPowersOfTen + 1> PowersOfFive() {
  std::array<std::uint64_t, kExactPowersOfTen + 1> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) {
    powers[k] = powers[k - 1] * 5;
  }
  return powers;
}
constexpr std::array<std::uint64_t, kExactPowersOfTen + 1> kPowersOfFive = PowersOfFive();

// n / 10^k for an integer 0 < n < 2^64 and 1 <= k <= 27: the quotient by the
// exact table entry, rounded to nearest at 64 bits with the flag the unit's
// division raises (precision when inexact; nothing else can arise here).
// Reading a decimal fraction ends in this division; done with integers it
// costs a fraction of the general one.
Extended DivideByPowerOfTen(FloatUnit& unit, std::uint64_t n, int k) {
  assert(n != 0 && k >= 1 && k <= kExactPowersOfTen);
  // n / 10^k = (n / 5^k) * 2^-k; both operands normalised to 64 bits.
  const int nShift = std::countl_zero(n);
  const std::uint64_t dividend = n << nShift;
  // The table holds 5^0 .. 5^27, so k <= 27 is in bounds.
  // cppcheck-suppress containerOutOfBounds
  const std::uint64_t five = kPowersOfFive[static_cast<std::size_t>(k)];
  const int dShift = std::countl_zero(five);
  const std::uint64_t divisor = five << dShift;
  int exponent = dShift - nShift - k;
  std::uint64_t remainder = 0;
  std::uint64_t quotient = 0;
  if (dividend < divisor) {  // dividend * 2^64 / divisor lies in [2^63, 2^64)
    quotient = Divide128By64(dividend, 0, divisor, remainder);
    exponent -= 1;
  } else {  // dividend * 2^63 / divisor lies in [2^63, 2^64)
    quotient = Divide128By64(dividend >> 1, dividend << 63, divisor, remainder);
  }
  // Round to nearest, ties to even: compare the remainder with half the divisor.
  const std::uint64_t other = divisor - remainder;
  if (remainder > other || (remainder == other && (quotient & 1) != 0)) {
    ++quotient;
    if (quotient == 0) {
      quotient = Extended::kIntegerBit;
      ++exponent;
    }
  }
  if (remainder != 0) {
    unit.Raise(kFlagPrecision);
  }
  return Extended::FromBits(static_cast<std::uint16_t>(exponent + Extended::kBias), quotient);
}

// The pieces of a field text as the reading steps find them; the arithmetic
// runs afterwards, in the same order as the digits were taken.
struct NumberPieces {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  int exponent = 0;  // at most 4999 in size
};

// Steps 2 to 8 of the reading: false for an invalid text.
bool LexQuantity(std::string_view text, char separator, NumberPieces& pieces) {
  std::size_t i = 0;
  const std::size_t end = text.size();
  const auto skipBlanks = [&] {
    while (i < end && text[i] == kBlank) {
      ++i;
    }
  };
  const auto takeDigits = [&] {
    const std::size_t start = i;
    while (i < end && IsDigit(text[i])) {
      ++i;
    }
    return text.substr(start, i - start);
  };

  // Step 2: blanks before the number.
  skipBlanks();
  // Step 3: the sign.
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    pieces.negative = text[i] == '-';
    ++i;
  }
  // Step 4: integer digits.
  const std::size_t mantissaStart = i;
  pieces.integerDigits = takeDigits();
  // Step 5: the separator that DecimalChar holds now, then fraction digits.
  if (i < end && text[i] == separator) {
    ++i;
    pieces.fractionDigits = takeDigits();
  }
  // Step 6: at least a digit or the separator.
  if (i == mantissaStart) {
    return false;
  }
  // Step 7: the exponent; a letter with no digits behind it means 0.
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    int exponent = 0;
    while (i < end && IsDigit(text[i])) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
      if (exponent >= kExponentStop) {
        break;
      }
    }
    pieces.exponent = negativeExponent ? -exponent : exponent;
  }
  // Step 8: blanks after the number, and nothing else.
  skipBlanks();
  return i == end;
}

// Steps 4 and 5 of the reading: for each digit, accumulator <- accumulator
// * 10, then accumulator <- accumulator + digit, each rounded to extended.
// While the accumulator stays below 2^64 both steps are exact and raise
// nothing, so integer arithmetic gives the same bits for them, faster.
class DigitAccumulator {
 public:
  explicit DigitAccumulator(FloatUnit& unit) : unit_(unit) {}

  void Take(std::string_view digits) {
    constexpr std::uint64_t kExactLimit = (UINT64_MAX - 9) / 10;
    std::size_t i = 0;
    if (exact_) {
      for (; i < digits.size() && exactPart_ <= kExactLimit; ++i) {
        exactPart_ = exactPart_ * 10 + DigitValue(digits[i]);
      }
      if (i == digits.size()) {
        return;
      }
      exact_ = false;
      value_ = ExtendedFromInteger(exactPart_);
    }
    for (; i < digits.size(); ++i) {
      value_ = unit_.Mul(value_, PowersOfTenLow[1]);
      value_ = unit_.Add(value_, ExtendedFromInteger(DigitValue(digits[i])));
    }
  }

  // The digits' value as an integer, while it is below 2^64.
  [[nodiscard]] std::optional<std::uint64_t> ExactValue() const {
    return exact_ ? std::optional<std::uint64_t>(exactPart_) : std::nullopt;
  }
  [[nodiscard]] Extended Value() const { return exact_ ? ExtendedFromInteger(exactPart_) : value_; }

 private:
  static std::uint64_t DigitValue(char digit) { return static_cast<std::uint64_t>(digit - '0'); }

  FloatUnit& unit_;
  bool exact_ = true;
  std::uint64_t exactPart_ = 0;
  Extended value_;
};

[[noreturn]] void RaiseInvalidText(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  throw EConvertError(std::move(message));
}

}  // namespace

char DecimalChar() { return decimalChar; }

void SetDecimalChar(char separator) { decimalChar = separator; }

void LoadNumberFormat() { decimalChar = platform::LocaleDecimalSeparator().value_or('.'); }

Extended ScaleByPowerOfTen(Extended value, int n) {
  if (n == 0) {
    return value;
  }
  FloatUnit& unit = ThreadFloatUnit();
  if (n <= -kScaleLimit) {
    return Extended::Zero();
  }
  if (n >= kScaleLimit) {
    unit.Raise(kFlagOverflow);
    return Extended::Infinity();
  }
  // Low part, then middle, then high, each product or quotient rounded.
  const bool divide = n < 0;
  const auto m = static_cast<unsigned>(divide ? -n : n);
  const auto apply = [&](Extended power) {
    value = divide ? unit.Div(value, power) : unit.Mul(value, power);
  };
  apply(PowersOfTenLow[m % 32]);
  if ((m / 32) % 16 != 0) {
    apply(PowersOfTenMid[(m / 32) % 16]);
  }
  if (m / 512 != 0) {
    apply(PowersOfTenHigh[m / 512]);
  }
  return value;
}

Extended ParseQuantity(std::string_view text) {
  // Step 1 (and 12 on the way out, also when an error leaves): the
  // conversion's own control word, all exceptions masked.
  FloatUnit& unit = ThreadFloatUnit();
  const ScopedFloatControl conversionControl(ConversionFloatControl);

  NumberPieces pieces;
  if (!LexQuantity(text, DecimalChar(), pieces)) {
    RaiseInvalidText(text);
  }

  // Steps 4 and 5: the digits into one accumulator.
  DigitAccumulator digits(unit);
  digits.Take(pieces.integerDigits);
  digits.Take(pieces.fractionDigits);
  Extended accumulator = digits.Value();

  // Step 9: scale by the exponent less the count of fraction digits. A
  // power of -5120 or below gives zero however far below it lies.
  const std::int64_t power =
      std::max<std::int64_t>(static_cast<std::int64_t>(pieces.exponent) -
                                 static_cast<std::int64_t>(pieces.fractionDigits.size()),
                             -kScaleLimit);
  const std::optional<std::uint64_t> exactDigits = digits.ExactValue();
  if (exactDigits && *exactDigits != 0 && power < 0 && power >= -kExactPowersOfTen) {
    // One division by an exact power of ten, the common case of a fraction.
    accumulator = DivideByPowerOfTen(unit, *exactDigits, static_cast<int>(-power));
  } else {
    accumulator = ScaleByPowerOfTen(accumulator, static_cast<int>(power));
  }

  // Step 10: the sign; a zero becomes -0.
  if (pieces.negative) {
    accumulator = Negate(accumulator);
  }

  // Step 11: overflow or an invalid operation anywhere makes the text invalid.
  if ((unit.Flags() & (kFlagOverflow | kFlagInvalid)) != 0) {
    RaiseInvalidText(text);
  }
  return accumulator;
}

DecimalDigits MakeDecimalDigits(Extended value, int precision) {
  DecimalDigits digits;
  // Step 1: the values without digits.
  switch (value.Classify()) {
    case Extended::Kind::Zero:
    case Extended::Kind::Denormal:
      return digits;
    case Extended::Kind::Infinity:
      digits.PointPosition = kPointPositionInfinity;
      digits.IsNegative = value.Sign();
      return digits;
    case Extended::Kind::NaN:
    case Extended::Kind::Unsupported:  // no number: the unit would deliver a NaN for it
      digits.PointPosition = kPointPositionNaN;
      return digits;
    case Extended::Kind::Normal:
      break;
  }
  FloatUnit& unit = ThreadFloatUnit();
  precision = std::clamp(precision, 1, kDecimalFormDigits);

  // Step 2: estimate the point position (an arithmetic shift, so the floor
  // is taken towards minus infinity for negative exponents too).
  const int exponent = value.BiasedExponent() - Extended::kBias;
  int point = ((exponent * kLog10Of2Times65536) >> 16) + 1;

  // Step 3: scale |x| to about 18 integer digits.
  const Extended magnitude = Extended::FromBits(value.SignExponent() & 0x7FFF, value.Significand());
  Extended scaled = ScaleByPowerOfTen(magnitude, kDecimalFormDigits - point);
  // Step 4: to an integer, ties to even.
  std::uint64_t integer = RoundToInteger(unit, scaled);
  // Step 5: an estimate one too low gave 19 digits; one too high is left be.
  // Step 6: to an integer again, written as exactly 18 digits. The estimate
  // never runs low by more than one, so the integer stays below 10^18.
  if (integer >= kTenTo18) {
    // The unit's division of this integer by ten, done with integers.
    scaled = DivideByPowerOfTen(unit, integer, 1);
    ++point;
    integer = RoundToInteger(unit, scaled);
  }
  assert(integer < kTenTo18);
  char form[kDecimalFormDigits];
  for (int i = kDecimalFormDigits - 1; i >= 0; --i) {
    form[i] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  }

  // Step 7: cut to the precision, judged on the next digit alone: half up.
  int length = precision;
  if (precision < kDecimalFormDigits && form[precision] >= '5') {
    while (length > 0 && form[length - 1] == '9') {
      --length;  // a 9 that carries is dropped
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

  // Step 8.
  digits.PointPosition = static_cast<std::int16_t>(point);
  digits.IsNegative = value.Sign();
  std::copy_n(form, length, digits.DigitText);
  digits.DigitText[length] = '\0';
  return digits;
}

std::string FormatQuantity(Extended value) {
  constexpr int kPrecision = 15;
  const char separator = DecimalChar();
  const DecimalDigits d = MakeDecimalDigits(value, kPrecision);
  if (d.PointPosition == kPointPositionNaN) {
    return "NAN";
  }
  if (d.PointPosition == kPointPositionInfinity) {
    return d.IsNegative ? "-INF" : "INF";
  }

  const std::string_view digitText(d.DigitText);
  const int point = d.PointPosition;
  std::string text;
  text.reserve(24);
  if (d.IsNegative) {
    text += '-';
  }
  if (point > kPrecision || point < -3) {
    // Scientific: d.ddd E exponent, no "+", no leading zeros.
    text += digitText[0];
    if (digitText.size() > 1) {
      text += separator;
      text += digitText.substr(1);
    }
    text += 'E';
    text += std::to_string(point - 1);
  } else if (point >= 1) {
    // Plain, with integer digits.
    const auto integerCount = static_cast<std::size_t>(point);
    if (digitText.size() <= integerCount) {
      text += digitText;
      text.append(integerCount - digitText.size(), '0');
    } else {
      text += digitText.substr(0, integerCount);
      text += separator;
      text += digitText.substr(integerCount);
    }
  } else {
    // Plain, below one.
    text += '0';
    if (!digitText.empty()) {
      text += separator;
      text.append(static_cast<std::size_t>(-point), '0');
      text += digitText;
    }
  }
  return text;
}

}  // namespace ohm
