// Number text: how a Quantity is read from a field's text and written back,
// and where the decimal separator that both use comes from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/extended.h"

namespace ohm {

// The process's one decimal separator. Read at the start of every conversion;
// written only by LoadNumberFormat (and by SetDecimalChar, for tools and tests).
char DecimalChar();
void SetDecimalChar(char separator);

// Sets DecimalChar from the user's locale; "." when the locale gives none or
// a separator longer than one byte.
void LoadNumberFormat();

// Reads a field's text exactly as the field holds it (nothing trims it).
// Raises EConvertError "'<text>' is not a valid floating point value" for an
// invalid text. Works under ConversionFloatControl; the caller's control word
// is the same afterwards, and the flags are clear.
Extended ParseQuantity(std::string_view text);

// The general format with 15 significant digits; "NAN", "INF", "-INF" for the
// special values. At most 23 characters. Never fails.
std::string FormatQuantity(Extended value);

// v times 10^n, in the order the power-of-ten tables prescribe, each product
// or quotient rounded to extended under the running control word.
Extended ScaleByPowerOfTen(Extended value, int n);

struct DecimalDigits {
  std::int16_t PointPosition = 0;  // value = 0.d1d2d3... x 10^PointPosition;
                                   // 32767: infinity, -32768: not-a-number
  bool IsNegative = false;
  char DigitText[21] = {};  // at most 18 digits, zero-terminated, never ends in '0'
};
inline constexpr std::int16_t kPointPositionInfinity = 32767;
inline constexpr std::int16_t kPointPositionNaN = -32768;

DecimalDigits MakeDecimalDigits(Extended value, int precision);

}  // namespace ohm
