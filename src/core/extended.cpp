// The x87 extended format in software, built the way Berkeley SoftFloat is:
// every operation unpacks its operands, settles the special values (NaN,
// infinity, zero), normalises denormals, does its significand arithmetic
// exactly (with the bits beyond the significand carried in a second word and
// "jammed" into a sticky bit), and hands the exact result to one rounding step.
// Three routines round, each to nearest with ties to even:
//   - RoundPack, the general one: any destination precision (64 or 53 bits),
//     gradual underflow and overflow; the only one that raises UE and OE;
//   - RoundPackExtended's fast path, for a 64-bit result whose exponent lies
//     well inside the normal range, where RoundPack would come down to
//     rounding the second word away (only PE can arise there);
//   - RoundToInteger (FRNDINT), which rounds at the binary point instead of
//     at a significand width (only PE can arise there).
// The number text (number_text.cpp) has integer fast paths of its own that
// give the same bits and flags as these steps.
#include "core/extended.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "core/wide128.h"

namespace ohm {
namespace {

using wide::U128;

constexpr std::uint64_t kQuietBit = 0x4000000000000000ULL;
constexpr int kBias = Extended::kBias;
constexpr std::uint64_t kIntegerBit = Extended::kIntegerBit;
constexpr std::uint64_t kHalf = 0x8000000000000000ULL;

// The x87 judges an underflow by the result rounded to the destination's
// precision with an unbounded exponent ("after rounding"): a value just below
// the smallest normal that rounds up to it is not tiny.
constexpr bool kTininessBeforeRounding = false;

// A finite non-zero value with a normalised significand:
// value = sig / 2^63 * 2^(exp - kBias), integer bit (bit 63) set. exp is not
// limited to the 15-bit range; exact intermediate results leave it freely.
struct Unpacked {
  bool sign = false;
  std::int32_t exp = 0;
  std::uint64_t sig = 0;
};

// Unpacks a Normal or Denormal (pseudo-denormals included: their exponent
// field 0 counts as 1, as for every denormal).
Unpacked Unpack(Extended x) {
  // The normalising shift below needs a non-zero significand (a shift by 64
  // is undefined): zeros, infinities and NaNs are settled before unpacking.
  assert(x.Classify() == Extended::Kind::Normal || x.Classify() == Extended::Kind::Denormal);
  Unpacked u;
  u.sign = x.Sign();
  u.exp = x.BiasedExponent() == 0 ? 1 : x.BiasedExponent();
  u.sig = x.Significand();
  const int shift = std::countl_zero(u.sig);
  u.sig <<= shift;
  u.exp -= shift;
  return u;
}

Extended Pack(bool sign, std::int32_t biasedExponent, std::uint64_t sig) {
  const auto signExponent =
      static_cast<std::uint16_t>((sign ? 0x8000 : 0) | (biasedExponent & 0x7FFF));
  return Extended::FromBits(signExponent, sig);
}

// A normal number: exponent field 1 .. 0x7FFE and the integer bit set.
bool IsNormalEncoding(Extended x) {
  const int exponent = x.BiasedExponent();
  return exponent != 0 && exponent != Extended::kMaxBiasedExponent &&
         (x.Significand() & kIntegerBit) != 0;
}

bool IsSignaling(Extended x) {
  return x.Classify() == Extended::Kind::NaN && (x.Significand() & kQuietBit) == 0;
}

Extended Quiet(Extended x) {
  return Extended::FromBits(x.SignExponent(), x.Significand() | kQuietBit);
}

// ---------------------------------------------------------------------------
// Rounding

// A destination: significand bits and the range of normal biased exponents,
// both on the extended format's exponent scale.
struct Format {
  int precision;
  std::int32_t minExp;
  std::int32_t maxExp;
};
constexpr Format kExtendedFormat{64, 1, 0x7FFE};
constexpr Format kDoubleFormat{53, kBias - 1022, kBias + 1023};

// A rounded value in the destination's range: sig left-aligned (bit 63 set for
// a normal; clear, with exp == minExp, for a denormal or zero), or infinite.
struct Rounded {
  bool sign = false;
  std::int32_t exp = 0;
  std::uint64_t sig = 0;
  bool infinite = false;
};

// v.hi holds the kept bits right-aligned, v.lo the bits below them (bit 63 = half).
bool RoundsUp(U128 v) { return v.lo > kHalf || (v.lo == kHalf && (v.hi & 1U) != 0); }

// RoundPack: the general rounding routine. Takes the exact value
// sign * (sigExtra / 2^127) * 2^(exp - kBias), with bit 127 of sigExtra set,
// rounds it to nearest (ties to even) at the format's precision, gradually
// underflowing below its normal range. Raises PE when inexact, UE when tiny and
// inexact (the masked rule), OE|PE on overflow (masked result: infinity).
Rounded RoundPack(const Format& format, bool sign, std::int32_t exp, U128 sigExtra,
                  FpFlags& flags) {
  const auto dropped = static_cast<unsigned>(64 - format.precision);
  const std::uint64_t allOnes = ~std::uint64_t{0} >> dropped;
  U128 v = wide::ShiftRightJam(sigExtra, dropped);
  bool tiny = false;
  if (exp < format.minExp) {
    tiny = kTininessBeforeRounding || exp < format.minExp - 1 || v.hi != allOnes || !RoundsUp(v);
    const std::int64_t distance = std::int64_t{format.minExp} - exp;
    v = wide::ShiftRightJam(v, distance > 128 ? 128U : static_cast<unsigned>(distance));
    exp = format.minExp;
  }
  if (v.lo != 0) {
    flags |= kFlagPrecision;
    if (tiny) {
      flags |= kFlagUnderflow;
    }
  }
  std::uint64_t kept = v.hi;
  if (RoundsUp(v)) {
    ++kept;
    if (kept == allOnes + 1) {  // carried into a new exponent (allOnes + 1 wraps for 64 bits)
      kept = std::uint64_t{1} << (format.precision - 1);
      ++exp;
    }
  }
  if (exp > format.maxExp) {
    flags |= kFlagOverflow | kFlagPrecision;
    return {sign, 0, 0, true};
  }
  return {sign, exp, kept << dropped, false};
}

Extended PackExtended(const Rounded& r) {
  if (r.infinite) {
    return Extended::Infinity(r.sign);
  }
  return Pack(r.sign, (r.sig & kIntegerBit) != 0 ? r.exp : 0, r.sig);
}

// RoundPack for the extended format. Well inside the normal range (the usual
// case) it rounds here, by the same rule: the second word rounded away, with
// no underflow and no overflow (a carry raises exp by one, at most to maxExp).
Extended RoundPackExtended(bool sign, std::int32_t exp, U128 sigExtra, FpFlags& flags) {
  assert((sigExtra.hi & kIntegerBit) != 0);  // normalised: bit 127 set
  if (exp >= kExtendedFormat.minExp && exp < kExtendedFormat.maxExp) {
    std::uint64_t kept = sigExtra.hi;
    if (sigExtra.lo != 0) {
      flags |= kFlagPrecision;
      if (RoundsUp(sigExtra)) {
        if (kept == ~std::uint64_t{0}) {  // carries into a new exponent, still in range
          kept = kIntegerBit;
          ++exp;
        } else {
          ++kept;
        }
      }
    }
    return Pack(sign, exp, kept);
  }
  return PackExtended(RoundPack(kExtendedFormat, sign, exp, sigExtra, flags));
}

// An exact finite non-zero value, packed (normalising pseudo-denormals).
Extended PackExact(const Unpacked& u, FpFlags& flags) {
  return RoundPackExtended(u.sign, u.exp, {u.sig, 0}, flags);
}

// ---------------------------------------------------------------------------
// Special operands

// Unsupported encodings and NaN operands of a two-operand operation. Returns the
// result when they decide it: DefaultNaN with IE for an unsupported encoding;
// otherwise the NaN operand quieted (IE when any operand is signalling), of two
// NaNs the one with the larger significand (the positive one on a tie).
std::optional<Extended> ScreenOperands(Extended a, Extended b, FpFlags& flags) {
  const Extended::Kind ka = a.Classify();
  const Extended::Kind kb = b.Classify();
  if (ka == Extended::Kind::Unsupported || kb == Extended::Kind::Unsupported) {
    flags |= kFlagInvalid;
    return Extended::DefaultNaN();
  }
  const bool aNaN = ka == Extended::Kind::NaN;
  const bool bNaN = kb == Extended::Kind::NaN;
  if (!aNaN && !bNaN) {
    return std::nullopt;
  }
  if (IsSignaling(a) || IsSignaling(b)) {
    flags |= kFlagInvalid;
  }
  if (aNaN && bNaN) {
    if (a.Significand() != b.Significand()) {
      return Quiet(b.Significand() > a.Significand() ? b : a);
    }
    return Quiet(b.Sign() ? a : b);  // equal significands: the positive one
  }
  return Quiet(aNaN ? a : b);
}

// The same for a one-operand operation.
std::optional<Extended> ScreenOperand(Extended a, FpFlags& flags) {
  const Extended::Kind ka = a.Classify();
  if (ka == Extended::Kind::Unsupported) {
    flags |= kFlagInvalid;
    return Extended::DefaultNaN();
  }
  if (ka == Extended::Kind::NaN) {
    if (IsSignaling(a)) {
      flags |= kFlagInvalid;
    }
    return Quiet(a);
  }
  return std::nullopt;
}

FpFlags DenormalFlag(Extended a) { return a.IsDenormal() ? kFlagDenormal : FpFlags{0}; }

FpResult<Extended> Invalid(FpFlags flags) {
  return {Extended::DefaultNaN(), static_cast<FpFlags>(flags | kFlagInvalid)};
}

// ---------------------------------------------------------------------------
// Significand arithmetic of finite non-zero operands

Extended AddMagnitudes(bool sign, Unpacked a, Unpacked b, FpFlags& flags) {
  if (a.exp < b.exp) {
    std::swap(a, b);
  }
  const auto distance = static_cast<std::uint32_t>(a.exp - b.exp);
  const U128 shifted = wide::ShiftRightJam({b.sig, 0}, distance > 128 ? 128U : distance);
  U128 sum = wide::Add({a.sig, 0}, shifted);
  std::int32_t exp = a.exp;
  if (sum.hi < a.sig) {  // carried out of bit 127
    sum = wide::ShiftRightJam(sum, 1);
    sum.hi |= kIntegerBit;
    ++exp;
  }
  return RoundPackExtended(sign, exp, sum, flags);
}

// |a| - |b| with the sign of a (flipped when |b| is larger). Exact
// cancellation gives +0 (rounding to nearest).
Extended SubMagnitudes(bool sign, Unpacked a, Unpacked b, FpFlags& flags) {
  if (a.exp < b.exp || (a.exp == b.exp && a.sig < b.sig)) {
    std::swap(a, b);
    sign = !sign;
  }
  if (a.exp == b.exp && a.sig == b.sig) {
    return Extended::Zero(false);
  }
  const auto distance = static_cast<std::uint32_t>(a.exp - b.exp);
  const U128 shifted = wide::ShiftRightJam({b.sig, 0}, distance > 128 ? 128U : distance);
  U128 difference = wide::Sub({a.sig, 0}, shifted);
  // A jammed bit exists only when distance >= 2, and then at most one
  // position of normalisation is needed, so the sticky bit stays below the
  // rounding position.
  assert(!(difference == U128{}));  // equal magnitudes returned +0 above
  const int shift = wide::CountLeadingZeros(difference);
  difference = wide::ShiftLeft(difference, static_cast<unsigned>(shift));
  return RoundPackExtended(sign, a.exp - shift, difference, flags);
}

// The product of two normalised significands (bit 63 set), rounded once.
Extended MultiplySignificands(bool sign, std::int32_t expA, std::uint64_t sigA, std::int32_t expB,
                              std::uint64_t sigB, FpFlags& flags) {
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
  U128 product = wide::Mul64To128(sigA, sigB);
  std::int32_t exp = expA + expB - kBias;
  if ((product.hi & kIntegerBit) != 0) {
    ++exp;
  } else {
    product = wide::ShiftLeft(product, 1);
  }
  return RoundPackExtended(sign, exp, product, flags);
}

// The quotient of two normalised significands (bit 63 set), rounded once.
// reciprocalB: wide::ReciprocalOf(sigB), or 0 to divide without it.
Extended DivideSignificands(bool sign, std::int32_t expA, std::uint64_t sigA, std::int32_t expB,
                            std::uint64_t sigB, FpFlags& flags, std::uint64_t reciprocalB = 0) {
  // The quotient's 64 significant bits come from one 128-by-64 division of
  // the dividend placed so that they fill the word exactly; the remainder
  // gives the rounding bit (2 r >= b) and the sticky bit (2 r != b, r != 0).
  std::int32_t exp = expA - expB + kBias;
  U128 dividend{sigA >> 1, sigA << 63};  // sigA * 2^63 when sigA >= sigB
  if (sigA < sigB) {
    --exp;
    dividend = {sigA, 0};  // sigA * 2^64
  }
  std::uint64_t rem = 0;
  const std::uint64_t quotient = reciprocalB != 0
                                     ? wide::Divide128By64(dividend, sigB, reciprocalB, rem)
                                     : wide::Divide128By64(dividend, sigB, rem);
  const std::uint64_t rest = sigB - rem;  // b - r, > 0: 2 r >= b when r >= b - r
  std::uint64_t extra = 0;
  if (rem >= rest) {
    extra = kHalf | (rem != rest ? 1U : 0U);
  } else if (rem != 0) {
    extra = 1;
  }
  const U128 sigExtra{quotient, extra};
  return RoundPackExtended(sign, exp, sigExtra, flags);
}

FpResult<Extended> AddSigned(Extended a, Extended b, bool negateB) {
  FpFlags flags = 0;
  if (auto special = ScreenOperands(a, b, flags)) {
    return {*special, flags};
  }
  const bool signA = a.Sign();
  const bool signB = b.Sign() != negateB;
  if (a.IsInfinity() && b.IsInfinity() && signA != signB) {
    return Invalid(flags);
  }
  // A denormal operand is reported only once the operation is known to be valid.
  flags |= DenormalFlag(a);
  flags |= DenormalFlag(b);
  if (a.IsInfinity()) {
    return {Extended::Infinity(signA), flags};
  }
  if (b.IsInfinity()) {
    return {Extended::Infinity(signB), flags};
  }
  if (a.IsZero()) {
    if (b.IsZero()) {
      return {Extended::Zero(signA && signB), flags};
    }
    Unpacked ub = Unpack(b);
    ub.sign = signB;
    const Extended z = PackExact(ub, flags);
    return {z, flags};
  }
  if (b.IsZero()) {
    const Extended z = PackExact(Unpack(a), flags);
    return {z, flags};
  }
  Unpacked ua = Unpack(a);
  Unpacked ub = Unpack(b);
  ub.sign = signB;
  const Extended z =
      signA == signB ? AddMagnitudes(signA, ua, ub, flags) : SubMagnitudes(signA, ua, ub, flags);
  return {z, flags};
}

// Integer square root of a 128-bit radicand by the digit-by-digit method:
// returns q = floor(sqrt(n)) and leaves n - q^2 in remainder.
std::uint64_t SquareRoot128(U128 n, U128& remainder) {
  U128 rem{};
  std::uint64_t q = 0;
  for (int i = 63; i >= 0; --i) {
    const U128 pair = wide::ShiftRight(n, static_cast<unsigned>(2 * i));
    rem = wide::ShiftLeft(rem, 2);
    rem.lo |= pair.lo & 3U;
    const U128 trial = wide::Add(wide::ShiftLeft({0, q}, 2), {0, 1});  // 4q + 1
    q <<= 1;
    if (wide::LessOrEqual(trial, rem)) {
      rem = wide::Sub(rem, trial);
      q |= 1U;
    }
  }
  remainder = rem;
  return q;
}

}  // namespace

// ---------------------------------------------------------------------------
// Classification and text

Extended::Kind Extended::Classify() const {
  const int exponent = BiasedExponent();
  if (exponent == 0) {
    return significand_ == 0 ? Kind::Zero : Kind::Denormal;
  }
  if ((significand_ & kIntegerBit) == 0) {
    return Kind::Unsupported;
  }
  if (exponent == kMaxBiasedExponent) {
    return significand_ == kIntegerBit ? Kind::Infinity : Kind::NaN;
  }
  return Kind::Normal;
}

std::string Extended::ToHex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(21, ':');
  for (std::size_t i = 0; i < 4; ++i) {
    text[i] = kDigits[(signExponent_ >> (12 - 4 * i)) & 0xF];
  }
  for (std::size_t i = 0; i < 16; ++i) {
    text[5 + i] = kDigits[(significand_ >> (60 - 4 * i)) & 0xF];
  }
  return text;
}

std::optional<Extended> Extended::FromHex(std::string_view text) {
  if (text.size() != 21 || text[4] != ':') {
    return std::nullopt;
  }
  std::uint64_t words[2] = {0, 0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 4) {
      continue;
    }
    const char c = text[i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    std::uint64_t& word = words[i < 4 ? 0 : 1];
    word = (word << 4) | digit;
  }
  return FromBits(static_cast<std::uint16_t>(words[0]), words[1]);
}

// ---------------------------------------------------------------------------
// Arithmetic

// FADD: a + b. IE for inf + -inf and unsupported or signalling operands; DE
// for a denormal operand; PE/UE/OE from the rounding.
FpResult<Extended> Add(Extended a, Extended b) { return AddSigned(a, b, false); }

// FSUB: a - b, as Add with b's sign flipped (NaN operands keep their sign).
FpResult<Extended> Sub(Extended a, Extended b) { return AddSigned(a, b, true); }

// FMUL: a * b. IE for 0 * inf; DE for a denormal operand; PE/UE/OE from the
// rounding. The sign of a zero or infinite result is the exclusive or.
FpResult<Extended> Mul(Extended a, Extended b) {
  FpFlags flags = 0;
  // Two normal operands (the usual case): no special value to settle and no
  // normalising shift; the significand arithmetic below, without the screening.
  if (IsNormalEncoding(a) && IsNormalEncoding(b)) {
    const Extended z =
        MultiplySignificands(a.Sign() != b.Sign(), a.BiasedExponent(), a.Significand(),
                             b.BiasedExponent(), b.Significand(), flags);
    return {z, flags};
  }
  if (auto special = ScreenOperands(a, b, flags)) {
    return {*special, flags};
  }
  const bool sign = a.Sign() != b.Sign();
  if ((a.IsInfinity() && b.IsZero()) || (a.IsZero() && b.IsInfinity())) {
    return Invalid(flags);
  }
  flags |= DenormalFlag(a);
  flags |= DenormalFlag(b);
  if (a.IsInfinity() || b.IsInfinity()) {
    return {Extended::Infinity(sign), flags};
  }
  if (a.IsZero() || b.IsZero()) {
    return {Extended::Zero(sign), flags};
  }
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  const Extended z = MultiplySignificands(sign, ua.exp, ua.sig, ub.exp, ub.sig, flags);
  return {z, flags};
}

// FDIV: a / b. IE for 0/0 and inf/inf; ZE for a finite non-zero a over zero
// (masked result: infinity); DE for a denormal operand; PE/UE/OE from the rounding.
FpResult<Extended> Div(Extended a, Extended b) {
  FpFlags flags = 0;
  if (IsNormalEncoding(a) && IsNormalEncoding(b)) {  // the usual case, as in Mul
    const Extended z = DivideSignificands(a.Sign() != b.Sign(), a.BiasedExponent(), a.Significand(),
                                          b.BiasedExponent(), b.Significand(), flags);
    return {z, flags};
  }
  if (auto special = ScreenOperands(a, b, flags)) {
    return {*special, flags};
  }
  const bool sign = a.Sign() != b.Sign();
  if ((a.IsInfinity() && b.IsInfinity()) || (a.IsZero() && b.IsZero())) {
    return Invalid(flags);
  }
  if (b.IsZero() && !a.IsInfinity()) {  // a zero divide outranks a denormal operand
    return {Extended::Infinity(sign), static_cast<FpFlags>(flags | kFlagZeroDivide)};
  }
  flags |= DenormalFlag(a);
  flags |= DenormalFlag(b);
  if (a.IsInfinity()) {
    return {Extended::Infinity(sign), flags};
  }
  if (b.IsInfinity()) {
    return {Extended::Zero(sign), flags};
  }
  if (a.IsZero()) {
    return {Extended::Zero(sign), flags};
  }
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  const Extended z = DivideSignificands(sign, ua.exp, ua.sig, ub.exp, ub.sig, flags);
  return {z, flags};
}

Divisor::Divisor(Extended value)
    : value_(value),
      reciprocal_(IsNormalEncoding(value) ? wide::ReciprocalOf(value.Significand()) : 0) {}

// FDIV by a prepared divisor: the same as Div(a, b.Value()).
FpResult<Extended> DivBy(Extended a, const Divisor& b) {
  const Extended divisor = b.Value();
  if (b.Reciprocal() == 0 || !IsNormalEncoding(a)) {
    return Div(a, divisor);
  }
  FpFlags flags = 0;
  const Extended z =
      DivideSignificands(a.Sign() != divisor.Sign(), a.BiasedExponent(), a.Significand(),
                         divisor.BiasedExponent(), divisor.Significand(), flags, b.Reciprocal());
  return {z, flags};
}

// FSQRT: the square root of a. IE for a negative non-zero a (-inf included);
// sqrt(-0) = -0; DE for a denormal operand; PE from the rounding (a square
// root can neither overflow nor underflow).
FpResult<Extended> Sqrt(Extended a) {
  FpFlags flags = 0;
  if (auto special = ScreenOperand(a, flags)) {
    return {*special, flags};
  }
  if (a.Sign() && !a.IsZero()) {
    return Invalid(flags);
  }
  flags |= DenormalFlag(a);
  if (a.IsZero()) {
    return {a, flags};
  }
  if (a.IsInfinity()) {
    return {a, flags};
  }
  const Unpacked ua = Unpack(a);
  // value = sig / 2^63 * 2^k. With k even the root's significand is
  // sqrt(sig * 2^63), with k odd sqrt(sig * 2^64), exponent floor(k / 2).
  const std::int32_t k = ua.exp - kBias;
  const bool odd = (k & 1) != 0;
  const U128 radicand = odd ? U128{ua.sig, 0} : U128{ua.sig >> 1, ua.sig << 63};
  U128 remainder{};
  const std::uint64_t root = SquareRoot128(radicand, remainder);
  // The exact root lies above root + 1/2 exactly when remainder > root; it is
  // never exactly halfway.
  std::uint64_t extra = 0;
  if (wide::Less({0, root}, remainder)) {
    extra = kHalf | 1U;
  } else if (!(remainder == U128{})) {
    extra = 1;
  }
  const Extended z =
      RoundPackExtended(false, kBias + (k - (odd ? 1 : 0)) / 2, {root, extra}, flags);
  return {z, flags};
}

// FRNDINT with rounding to nearest: the nearest integer, ties to even, keeping
// the sign (-0.3 -> -0). PE when a fraction was dropped; DE for a denormal.
FpResult<Extended> RoundToInteger(Extended a) {
  FpFlags flags = 0;
  if (auto special = ScreenOperand(a, flags)) {
    return {*special, flags};
  }
  flags |= DenormalFlag(a);
  if (a.IsZero() || a.IsInfinity()) {
    return {a, flags};
  }
  const Unpacked ua = Unpack(a);
  if (ua.exp >= kBias + 63) {  // no fraction bits
    return {a, flags};
  }
  flags |= kFlagPrecision;   // assumed; cleared below when nothing is dropped
  if (ua.exp < kBias - 1) {  // below 1/2
    return {Extended::Zero(ua.sign), flags};
  }
  if (ua.exp == kBias - 1) {  // [1/2, 1): exactly 1/2 ties to 0
    return {ua.sig == kIntegerBit ? Extended::Zero(ua.sign) : Pack(ua.sign, kBias, kIntegerBit),
            flags};
  }
  const auto fractionBits = static_cast<unsigned>(kBias + 63 - ua.exp);  // 1 .. 63
  const std::uint64_t last = std::uint64_t{1} << fractionBits;
  const std::uint64_t mask = last - 1;
  if ((ua.sig & mask) == 0) {
    flags = static_cast<FpFlags>(flags & ~kFlagPrecision);
    return {Pack(ua.sign, ua.exp, ua.sig), flags};
  }
  std::uint64_t z = ua.sig + (last >> 1);
  if (z < ua.sig) {  // carried into a new exponent
    return {Pack(ua.sign, ua.exp + 1, kIntegerBit), flags};
  }
  if ((z & mask) == 0) {  // exactly halfway: to even
    z &= ~last;
  }
  z &= ~mask;
  return {Pack(ua.sign, ua.exp, z), flags};
}

Extended Negate(Extended a) {
  return Extended::FromBits(static_cast<std::uint16_t>(a.SignExponent() ^ 0x8000U),
                            a.Significand());
}

// ---------------------------------------------------------------------------
// Conversions and comparison

// FST m64: rounds to a double (53 bits, double's exponent range). A NaN keeps
// sign and the top of its payload (a signalling one raises IE and is
// quieted); an unsupported encoding gives the double indefinite with IE.
// No DE (the source is already extended); PE/UE/OE from the rounding.
FpResult<double> ToDouble(Extended a) {
  constexpr std::uint64_t kSignBit = 0x8000000000000000ULL;
  constexpr std::uint64_t kDoubleInfinity = 0x7FF0000000000000ULL;
  constexpr std::uint64_t kDoubleQuiet = 0x0008000000000000ULL;
  FpFlags flags = 0;
  const std::uint64_t sign = a.Sign() ? kSignBit : 0U;
  switch (a.Classify()) {
    case Extended::Kind::Unsupported:
      return {std::bit_cast<double>(kSignBit | kDoubleInfinity | kDoubleQuiet), kFlagInvalid};
    case Extended::Kind::NaN: {
      if (IsSignaling(a)) {
        flags |= kFlagInvalid;
      }
      const std::uint64_t payload = ((a.Significand() | kQuietBit) >> 11) & 0x000FFFFFFFFFFFFFULL;
      return {std::bit_cast<double>(sign | kDoubleInfinity | payload), flags};
    }
    case Extended::Kind::Infinity:
      return {std::bit_cast<double>(sign | kDoubleInfinity), flags};
    case Extended::Kind::Zero:
      return {std::bit_cast<double>(sign), flags};
    case Extended::Kind::Denormal:
    case Extended::Kind::Normal:
      break;
  }
  // FST raises no denormal-operand flag for an extended denormal.
  const Unpacked ua = Unpack(a);
  const Rounded r = RoundPack(kDoubleFormat, ua.sign, ua.exp, {ua.sig, 0}, flags);
  if (r.infinite) {
    return {std::bit_cast<double>(sign | kDoubleInfinity), flags};
  }
  const std::uint64_t fraction = r.sig >> 11;  // 53 bits, bit 52 the integer bit
  const std::uint64_t exponent =
      (fraction >> 52) != 0 ? static_cast<std::uint64_t>(r.exp - kBias + 1023) : 0U;
  const std::uint64_t bits = sign | (exponent << 52) | (fraction & 0x000FFFFFFFFFFFFFULL);
  return {std::bit_cast<double>(bits), flags};
}

// FLD m64: exact. DE for a double denormal; IE for a signalling NaN, which is
// quieted.
FpResult<Extended> FromDouble(double d) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  const bool sign = (bits >> 63) != 0;
  const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFULL;
  if (exponent == 0x7FF) {
    if (fraction == 0) {
      return {Extended::Infinity(sign), 0};
    }
    const std::uint64_t sig = kIntegerBit | (fraction << 11);
    if ((sig & kQuietBit) == 0) {
      return {Pack(sign, 0x7FFF, sig | kQuietBit), kFlagInvalid};
    }
    return {Pack(sign, 0x7FFF, sig), 0};
  }
  if (exponent == 0) {
    if (fraction == 0) {
      return {Extended::Zero(sign), 0};
    }
    // fraction * 2^-1074, normalised.
    const int shift = std::countl_zero(fraction);
    return {Pack(sign, kBias - 1011 - shift, fraction << shift), kFlagDenormal};
  }
  return {Pack(sign, exponent - 1023 + kBias, kIntegerBit | (fraction << 11)), 0};
}

}  // namespace ohm
