#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/float_unit.h"
#include "core/power_tables.h"
#include "core/wide128.h"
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

// FRNDINT, ties to even, of a value that writing a number passes, given as an
// integer: the same result and flags as the unit's step (the precision flag
// when it rounds), done with integers since writing a number rounds twice.
// Its callers pass the scaled value of about 18 digits (at least 10^16, for
// an estimate one too high, and below 2 * 10^18) and its tenth, so the value
// is a normal number from 2^53 to below 2^63: whole bits above the point,
// fraction bits below it, no sign.
std::uint64_t RoundToInteger(FloatUnit& unit, Extended x) {
  const int exponent = x.BiasedExponent() - Extended::kBias;
  assert(!x.Sign() && x.Classify() == Extended::Kind::Normal && exponent >= 53 && exponent <= 62);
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

// The normalised 5^k and their reciprocals, for the divisions below.
struct FivePower {
  std::uint64_t divisor = 0;
  int shift = 0;
  std::uint64_t reciprocal = 0;
};
constexpr std::array<FivePower, kExactPowersOfTen + 1> FivePowers() {
  std::array<FivePower, kExactPowersOfTen + 1> table{};
  for (std::size_t k = 0; k < table.size(); ++k) {
    const int shift = std::countl_zero(kPowersOfFive[k]);
    const std::uint64_t divisor = kPowersOfFive[k] << shift;
    table[k] = {divisor, shift, wide::ReciprocalOf(divisor)};
  }
  return table;
}
constexpr std::array<FivePower, kExactPowersOfTen + 1> kFivePowers = FivePowers();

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
  const FivePower& five = kFivePowers[static_cast<std::size_t>(k)];
  const std::uint64_t divisor = five.divisor;
  int exponent = five.shift - nShift - k;
  std::uint64_t remainder = 0;
  std::uint64_t quotient = 0;
  if (dividend < divisor) {  // dividend * 2^64 / divisor lies in [2^63, 2^64)
    quotient = wide::Divide128By64({dividend, 0}, divisor, five.reciprocal, remainder);
    exponent -= 1;
  } else {  // dividend * 2^63 / divisor lies in [2^63, 2^64)
    quotient =
        wide::Divide128By64({dividend >> 1, dividend << 63}, divisor, five.reciprocal, remainder);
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

// The power-of-ten tables made ready for division.
struct PowerDivisors {
  std::vector<Divisor> low;
  std::vector<Divisor> mid;
  std::vector<Divisor> high;
};

template <std::size_t N>
std::vector<Divisor> PrepareDivisors(const std::array<Extended, N>& powers) {
  std::vector<Divisor> divisors;
  divisors.reserve(N);
  for (const Extended power : powers) {
    divisors.emplace_back(power);
  }
  return divisors;
}

const PowerDivisors& PreparedPowerDivisors() {
  static const PowerDivisors divisors{PrepareDivisors(PowersOfTenLow),
                                      PrepareDivisors(PowersOfTenMid),
                                      PrepareDivisors(PowersOfTenHigh)};
  return divisors;
}

// Any 19 decimal digits make an integer below 10^19 < 2^64.
constexpr std::size_t kDigitsThatFitAWord = 19;

// The pieces of a field text as the reading steps find them; the arithmetic
// runs afterwards, in the same order as the digits were taken.
struct NumberPieces {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  int exponent = 0;  // at most 4999 in size
  // The value of all the digits, integer then fraction, as an integer;
  // meaningful when there are at most kDigitsThatFitAWord of them.
  std::uint64_t digitValue = 0;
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
  // The digits' value is gathered on the way (it wraps harmlessly when
  // there are too many digits for it to be used).
  std::uint64_t digitValue = 0;
  const auto takeDigits = [&] {
    const std::size_t start = i;
    while (i < end) {
      const auto digit = static_cast<unsigned char>(text[i] - '0');
      if (digit > 9) {
        break;
      }
      digitValue = digitValue * 10 + digit;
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
  pieces.digitValue = digitValue;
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
  const auto m = static_cast<unsigned>(n < 0 ? -n : n);
  const unsigned low = m % 32;
  const unsigned mid = (m / 32) % 16;
  const unsigned high = m / 512;
  if (n > 0) {
    value = unit.Mul(value, PowersOfTenLow[low]);
    if (mid != 0) {
      value = unit.Mul(value, PowersOfTenMid[mid]);
    }
    if (high != 0) {
      value = unit.Mul(value, PowersOfTenHigh[high]);
    }
    return value;
  }
  const PowerDivisors& divisors = PreparedPowerDivisors();
  value = unit.DivBy(value, divisors.low[low]);
  if (mid != 0) {
    value = unit.DivBy(value, divisors.mid[mid]);
  }
  if (high != 0) {
    value = unit.DivBy(value, divisors.high[high]);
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

  // Steps 4 and 5: the digits into one accumulator. Up to 19 digits the
  // lexer's integer is the accumulator's exact value.
  std::optional<std::uint64_t> exactDigits;
  Extended accumulator;
  if (pieces.integerDigits.size() + pieces.fractionDigits.size() <= kDigitsThatFitAWord) {
    exactDigits = pieces.digitValue;
    accumulator = ExtendedFromInteger(pieces.digitValue);
  } else {
    DigitAccumulator digits(unit);
    digits.Take(pieces.integerDigits);
    digits.Take(pieces.fractionDigits);
    accumulator = digits.Value();
    exactDigits = digits.ExactValue();
  }

  // Step 9: scale by the exponent less the count of fraction digits. A
  // power of -5120 or below gives zero however far below it lies.
  const std::int64_t power =
      std::max<std::int64_t>(static_cast<std::int64_t>(pieces.exponent) -
                                 static_cast<std::int64_t>(pieces.fractionDigits.size()),
                             -kScaleLimit);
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

namespace {

// 10^k as integers, k = 0 .. 18.
constexpr std::array<std::uint64_t, kDecimalFormDigits + 1> IntegerPowersOfTen() {
  std::array<std::uint64_t, kDecimalFormDigits + 1> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) {
    powers[k] = powers[k - 1] * 10;
  }
  return powers;
}
constexpr std::array<std::uint64_t, kDecimalFormDigits + 1> kIntegerPowersOfTen =
    IntegerPowersOfTen();

// "00" "01" ... "99": digits are written two at a time.
constexpr std::array<char, 200> DigitPairs() {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}
constexpr std::array<char, 200> kDigitPairs = DigitPairs();

// Writes n < 10^count as exactly count digits, leading zeros included.
void WriteDigits(char* out, std::uint64_t n, int count) {
  auto at = static_cast<std::size_t>(count);
  while (at >= 2) {
    const auto pair = static_cast<std::size_t>(n % 100);
    n /= 100;
    at -= 2;
    out[at] = kDigitPairs[2 * pair];
    out[at + 1] = kDigitPairs[2 * pair + 1];
  }
  if (at == 1) {
    out[0] = static_cast<char>('0' + n);
  }
}

// Drops the trailing decimal zeros of n != 0; returns how many there were.
int StripTrailingZeros(std::uint64_t& n) {
  int zeros = 0;
  while (n % 100000000 == 0) {
    n /= 100000000;
    zeros += 8;
  }
  // Fewer than 8 remain: 4, 2 and 1 take them all.
  for (const int step : {4, 2, 1}) {
    const std::uint64_t power = kIntegerPowersOfTen[static_cast<std::size_t>(step)];
    if (n % power == 0) {
      n /= power;
      zeros += step;
    }
  }
  return zeros;
}

// A decimal form before it is written out: the digits as an integer of
// `length` digits (leading zeros included, no trailing zero).
struct DecimalForm {
  std::int16_t point = 0;  // as PointPosition
  bool negative = false;
  std::uint64_t digits = 0;
  int length = 0;
};

// MakeDecimalDigits, with the digits left as an integer.
DecimalForm MakeForm(Extended value, int precision) {
  DecimalForm form;
  // Step 1: the values without digits.
  switch (value.Classify()) {
    case Extended::Kind::Zero:
    case Extended::Kind::Denormal:
      return form;
    case Extended::Kind::Infinity:
      form.point = kPointPositionInfinity;
      form.negative = value.Sign();
      return form;
    case Extended::Kind::NaN:
    case Extended::Kind::Unsupported:  // no number: the unit would deliver a NaN for it
      form.point = kPointPositionNaN;
      return form;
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
  const Extended scaled = ScaleByPowerOfTen(magnitude, kDecimalFormDigits - point);
  // Step 4: to an integer, ties to even.
  std::uint64_t integer = RoundToInteger(unit, scaled);
  // Step 5: an estimate one too low gave 19 digits; one too high is left be.
  // Step 6: to an integer again: the 18-digit form, leading zeros included.
  // The estimate never runs low by more than one, so it stays below 10^18.
  if (integer >= kTenTo18) {
    ++point;
    if (integer % 10 == 0) {
      integer /= 10;  // the unit's exact quotient, an integer: no rounding, no flag
    } else {
      // The unit's division of this integer by ten, done with integers.
      integer = RoundToInteger(unit, DivideByPowerOfTen(unit, integer, 1));
    }
  }
  assert(integer < kTenTo18);

  // Step 7: cut to the precision, judged on the next digit alone: half up.
  // On the integer: the first `precision` digits of the 18-digit form are
  // its quotient by 10^(18 - precision). Adding one there and dropping the
  // trailing zeros is the same as dropping the 9s that carry; a carry past
  // the first digit leaves 10^precision, the single digit 1 one place up.
  const int cut = kDecimalFormDigits - precision;
  std::uint64_t kept = integer / kIntegerPowersOfTen[static_cast<std::size_t>(cut)];
  int length = precision;
  if (cut > 0 && integer / kIntegerPowersOfTen[static_cast<std::size_t>(cut - 1)] % 10 >= 5) {
    ++kept;
    if (kept == kIntegerPowersOfTen[static_cast<std::size_t>(precision)]) {
      kept = 1;
      length = 1;
      ++point;
    }
  }
  if (kept == 0) {
    length = 0;
  } else {
    length -= StripTrailingZeros(kept);
  }

  // Step 8.
  form.point = static_cast<std::int16_t>(point);
  form.negative = value.Sign();
  form.digits = kept;
  form.length = length;
  return form;
}

// Writes into a small fixed buffer: a written number is at most 23 characters.
class TextBuffer {
 public:
  void Put(char c) { text_[size_++] = c; }
  // n < 10^count as exactly count digits.
  void PutDigits(std::uint64_t n, int count) {
    WriteDigits(text_.data() + size_, n, count);
    size_ += static_cast<std::size_t>(count);
  }
  void PutZeros(int count) {
    for (int k = 0; k < count; ++k) {
      Put('0');
    }
  }
  // An exponent in decimal, "-" in front when negative, no leading zeros.
  void PutExponent(int exponent) {
    if (exponent < 0) {
      Put('-');
    }
    auto magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
    int count = 1;
    while (count < 5 && magnitude >= kIntegerPowersOfTen[static_cast<std::size_t>(count)]) {
      ++count;
    }
    PutDigits(magnitude, count);
  }
  [[nodiscard]] std::string Text() const { return std::string(text_.data(), size_); }

 private:
  std::array<char, 32> text_{};
  std::size_t size_ = 0;
};

}  // namespace

DecimalDigits MakeDecimalDigits(Extended value, int precision) {
  const DecimalForm form = MakeForm(value, precision);
  DecimalDigits digits;
  digits.PointPosition = form.point;
  digits.IsNegative = form.negative;
  WriteDigits(digits.DigitText, form.digits, form.length);
  digits.DigitText[form.length] = '\0';
  return digits;
}

std::string FormatQuantity(Extended value) {
  constexpr int kPrecision = 15;
  const char separator = DecimalChar();
  const DecimalForm d = MakeForm(value, kPrecision);
  if (d.point == kPointPositionNaN) {
    return "NAN";
  }
  if (d.point == kPointPositionInfinity) {
    return d.negative ? "-INF" : "INF";
  }

  // The digits are split where the text needs them by a quotient and a
  // remainder by a power of ten, and written straight into place.
  const auto split = [&d](int leading, std::uint64_t& rest) {
    const std::uint64_t power = kIntegerPowersOfTen[static_cast<std::size_t>(d.length - leading)];
    rest = d.digits % power;
    return d.digits / power;
  };
  // A normal value's 18-digit form has at least 16 significant digits, so
  // there is always a first digit.
  assert(d.length >= 1 || d.point == 0);
  const int point = d.point;
  TextBuffer text;
  if (d.negative) {
    text.Put('-');
  }
  if (point > kPrecision || point < -3) {
    // Scientific: d.ddd E exponent, no "+", no leading zeros.
    std::uint64_t rest = 0;
    text.PutDigits(split(1, rest), 1);
    if (d.length > 1) {
      text.Put(separator);
      text.PutDigits(rest, d.length - 1);
    }
    text.Put('E');
    text.PutExponent(point - 1);
  } else if (point >= 1) {
    // Plain, with integer digits.
    if (d.length <= point) {
      text.PutDigits(d.digits, d.length);
      text.PutZeros(point - d.length);
    } else {
      std::uint64_t rest = 0;
      text.PutDigits(split(point, rest), point);
      text.Put(separator);
      text.PutDigits(rest, d.length - point);
    }
  } else {
    // Plain, below one.
    text.Put('0');
    if (d.length != 0) {
      text.Put(separator);
      text.PutZeros(-point);
      text.PutDigits(d.digits, d.length);
    }
  }
  return text.Text();
}

}  // namespace ohm
