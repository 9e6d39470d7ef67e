// Extended: the x87 80-bit extended-precision format in software.
//
// Layout: 1 sign bit, 15-bit biased exponent (bias 16383), 64-bit significand
// with an explicit integer bit. Every operation rounds its exact result once,
// to nearest with ties to even (the precision and rounding control of every
// control word this program uses): to a 64-bit significand, to an integer
// (RoundToInteger) or to double's 53 bits (ToDouble), and returns the
// x87 exception flags it raised together with the result the x87 delivers
// when those exceptions are masked. Whether a raised flag is a fault is the
// floating-point unit's business (float_unit.h), not this file's.
//
// Portable by construction: no long double, no compiler extensions, no
// floating-point environment; the same bits on any C++20 compiler and CPU.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ohm {

// x87 status-word exception flags (same bit positions as the control word's masks).
using FpFlags = std::uint16_t;
inline constexpr FpFlags kFlagInvalid = 0x01;     // IE
inline constexpr FpFlags kFlagDenormal = 0x02;    // DE: a denormal operand
inline constexpr FpFlags kFlagZeroDivide = 0x04;  // ZE
inline constexpr FpFlags kFlagOverflow = 0x08;    // OE
inline constexpr FpFlags kFlagUnderflow = 0x10;   // UE: tiny and inexact (masked rule)
inline constexpr FpFlags kFlagPrecision = 0x20;   // PE: inexact
inline constexpr FpFlags kAllFlags = 0x3F;

class Extended {
 public:
  enum class Kind {
    Zero,
    Denormal,  // biased exponent 0, significand not 0 (pseudo-denormals included)
    Normal,
    Infinity,
    NaN,
    Unsupported,  // integer bit clear with a non-zero exponent (unnormals, pseudo-NaN...)
  };

  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;

  constexpr Extended() = default;  // +0
  static constexpr Extended FromBits(std::uint16_t signExponent,
                                     std::uint64_t significand) noexcept {
    Extended x;
    x.signExponent_ = signExponent;
    x.significand_ = significand;
    return x;
  }
  static constexpr Extended Zero(bool negative = false) {
    return FromBits(negative ? 0x8000 : 0, 0);
  }
  static constexpr Extended Infinity(bool negative = false) {
    return FromBits(negative ? 0xFFFF : 0x7FFF, kIntegerBit);
  }
  // The "real indefinite" that the x87 delivers for a masked invalid operation.
  static constexpr Extended DefaultNaN() { return FromBits(0xFFFF, 0xC000000000000000ULL); }

  [[nodiscard]] constexpr std::uint16_t SignExponent() const { return signExponent_; }
  [[nodiscard]] constexpr std::uint64_t Significand() const { return significand_; }
  [[nodiscard]] constexpr bool Sign() const { return (signExponent_ & 0x8000) != 0; }
  [[nodiscard]] constexpr int BiasedExponent() const { return signExponent_ & 0x7FFF; }

  [[nodiscard]] Kind Classify() const;
  [[nodiscard]] bool IsZero() const { return Classify() == Kind::Zero; }
  [[nodiscard]] bool IsNaN() const { return Classify() == Kind::NaN; }
  [[nodiscard]] bool IsInfinity() const { return Classify() == Kind::Infinity; }
  [[nodiscard]] bool IsDenormal() const { return Classify() == Kind::Denormal; }

  // "SSSS:MMMMMMMMMMMMMMMM": sign and exponent in 4 lower-case hex digits,
  // significand in 16. FromHex accepts upper or lower case, nothing else.
  [[nodiscard]] std::string ToHex() const;
  static std::optional<Extended> FromHex(std::string_view text);

  // Bit-for-bit identity (not the numeric comparison: +0 and -0 differ here).
  friend constexpr bool operator==(Extended, Extended) = default;

 private:
  std::uint16_t signExponent_ = 0;
  std::uint64_t significand_ = 0;
};

template <class T>
struct FpResult {
  T value;
  FpFlags flags = 0;
};

// Arithmetic (FADD, FSUB, FMUL, FDIV, FSQRT, FRNDINT with rounding to nearest).
// Masked results: denormals and zeros on underflow, infinities on overflow,
// DefaultNaN on an invalid operation, NaN operands propagated as the x87 does
// (a signalling NaN raises invalid and is quieted; of two NaNs the one with the
// larger significand wins). Signed zeros follow IEEE 754: 0 / -5 = -0,
// -0 + -0 = -0, x - x = +0.
FpResult<Extended> Add(Extended a, Extended b);
FpResult<Extended> Sub(Extended a, Extended b);
FpResult<Extended> Mul(Extended a, Extended b);
FpResult<Extended> Div(Extended a, Extended b);
// A divisor made ready for many divisions (the power-of-ten tables): Div by
// it gives the same bits and flags as Div by its value, the reciprocal of
// its significand taking the place of the long division.
class Divisor {
 public:
  explicit Divisor(Extended value);
  [[nodiscard]] Extended Value() const { return value_; }
  // 0 when the value is not a normal number (no reciprocal is needed then).
  [[nodiscard]] std::uint64_t Reciprocal() const { return reciprocal_; }

 private:
  Extended value_;
  std::uint64_t reciprocal_ = 0;
};
FpResult<Extended> DivBy(Extended a, const Divisor& b);
FpResult<Extended> Sqrt(Extended a);
FpResult<Extended> RoundToInteger(Extended a);  // ties to even
Extended Negate(Extended a);                    // FCHS: flips the sign, raises nothing

// FST m64: rounds to 53 bits with double's range. Overflow when
// |a| >= 2^1024 - 2^970 (masked result: infinity); values below the normal
// double range become double denormals or signed zeros (underflow when inexact).
FpResult<double> ToDouble(Extended a);
// FLD m64: exact; denormal operand flag for a double denormal, invalid for a
// signalling NaN.
FpResult<Extended> FromDouble(double d);

}  // namespace ohm
