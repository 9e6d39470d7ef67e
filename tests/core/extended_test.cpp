// Cases of the extended arithmetic built from raw bits, grouped by theme;
// each compares the result bits and the flags together.
#include "core/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace ohm {
namespace {

// Short forms for the flags columns, joined with |. A case compares the whole set, so an extra
// flag fails it just as a missing one does.
constexpr FpFlags IE = kFlagInvalid;
constexpr FpFlags DE = kFlagDenormal;
constexpr FpFlags ZE = kFlagZeroDivide;
constexpr FpFlags OE = kFlagOverflow;
constexpr FpFlags UE = kFlagUnderflow;
constexpr FpFlags PE = kFlagPrecision;

// Reads "sign and exponent:significand" in hex. The exponent is biased by 3fff and the significand
// shows its integer bit: 4000:a000000000000000 is 1.25 * 2^1 = 2.5. Text that does not parse
// records a failure and the test goes on with a default value, because a fatal ASSERT cannot be
// used in a function that returns a value.
Extended X(const char* hex) {
  const auto value = Extended::FromHex(hex);
  EXPECT_TRUE(value.has_value()) << hex;
  return value.value_or(Extended{});
}

// The trace of a failed case prints the operation as its number, counted from 0 in this order: "op
// 3" is Div.
enum class Op { Add, Sub, Mul, Div, Sqrt, Round };

// `z` is the expected result as ToHex writes it, so its digits must be lower case. One-operand
// cases give "" for `b`.
struct Case {
  Op op;
  const char* a;
  const char* b;  // unused by Sqrt and Round
  const char* z;
  FpFlags flags;
};

// `b` is parsed only in the two-operand branches: the "" of a Sqrt or Round case is not valid hex
// text and would record a failure in X.
FpResult<Extended> Run(const Case& c) {
  switch (c.op) {
    case Op::Add:
      return Add(X(c.a), X(c.b));
    case Op::Sub:
      return Sub(X(c.a), X(c.b));
    case Op::Mul:
      return Mul(X(c.a), X(c.b));
    case Op::Div:
      return Div(X(c.a), X(c.b));
    case Op::Sqrt:
      return Sqrt(X(c.a));
    case Op::Round:
      return RoundToInteger(X(c.a));
  }
  // Reached only by a value outside the enumeration; every listed operation has returned by now.
  return {};
}

// Results are compared as hex text, so +0 differs from -0 and a NaN's sign and payload count. The
// checks are not fatal: one bad case does not hide those after it, and the trace names its
// operation and operands.
void CheckCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("op ") + std::to_string(static_cast<int>(c.op)) + " " + c.a + " " +
                 c.b);
    const auto r = Run(c);
    EXPECT_EQ(r.value.ToHex(), c.z);
    EXPECT_EQ(r.flags, c.flags);
  }
}

constexpr const char* kOne = "3fff:8000000000000000";
constexpr const char* kTwo = "4000:8000000000000000";
constexpr const char* kZero = "0000:0000000000000000";
constexpr const char* kNegZero = "8000:0000000000000000";
constexpr const char* kInf = "7fff:8000000000000000";
constexpr const char* kNegInf = "ffff:8000000000000000";
// The NaN these tests expect from an invalid operation without a NaN operand: negative, with the
// quiet bit (bit 62) set and no other payload.
constexpr const char* kIndefinite = "ffff:c000000000000000";
constexpr const char* kMinNormal = "0001:8000000000000000";
// An exponent field of 0 scales like a field of 1, so the lowest significand bit is worth 2^-16382
// * 2^-63 = 2^-16445.
constexpr const char* kMinDenormal = "0000:0000000000000001";
constexpr const char* kMax = "7ffe:ffffffffffffffff";

// With 64 significand bits the step above 1 is 2^-63, so 2^-64 is exactly half a step and the even
// neighbour wins. The square of 1 + 2^-32 ends in such a half step, which is dropped because
// ...0100000000 is even. Round raises PE only when the value changes: at exponent 403e the lowest
// bit is worth 1, so 2^64 - 1 is already whole.
TEST(Extended, TiesRoundToEven) {
  CheckCases({
      // 1 + 2^-64: halfway between 1 and its successor, which is odd
      {Op::Add, kOne, "3fbf:8000000000000000", kOne, PE},
      // (1 + 2^-63) + 2^-64: halfway, the lower neighbour is odd
      {Op::Add, "3fff:8000000000000001", "3fbf:8000000000000000", "3fff:8000000000000002", PE},
      // just above and just below half
      {Op::Add, kOne, "3fbf:8000000000000001", "3fff:8000000000000001", PE},
      {Op::Add, kOne, "3fbe:ffffffffffffffff", kOne, PE},
      // (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64
      {Op::Mul, "3fff:8000000080000000", "3fff:8000000080000000", "3fff:8000000100000000", PE},
      {Op::Round, "3fff:c000000000000000", "", kTwo, PE},                    // 1.5 -> 2
      {Op::Round, "4000:a000000000000000", "", kTwo, PE},                    // 2.5 -> 2
      {Op::Round, "3ffe:8000000000000000", "", kZero, PE},                   // 0.5 -> 0
      {Op::Round, "bffe:8000000000000000", "", kNegZero, PE},                // -0.5 -> -0
      {Op::Round, "3ffe:c000000000000000", "", kOne, PE},                    // 0.75 -> 1
      {Op::Round, "bffd:8000000000000000", "", kNegZero, PE},                // -0.25 -> -0
      {Op::Round, "403e:ffffffffffffffff", "", "403e:ffffffffffffffff", 0},  // 2^64 - 1
  });
}

// Rounding up an all-ones significand must give 8000000000000000 and raise the exponent by one.
// The spacing halves below a power of two: under 2 it is 2^-63, so 2 - 2^-64 lies midway between 2
// - 2^-63 (odd) and 2 (even) and goes to 2. In the square, the spacing between 2 and 4 is 2^-62; 4
// - 2^-61 is two steps below 4, and the 2^-126 is lost.
TEST(Extended, CarriesIntoANewExponent) {
  CheckCases({
      // (2 - 2^-63) + 2^-64: halfway, odd, rounds up to 2
      {Op::Add, "3fff:ffffffffffffffff", "3fbf:8000000000000000", kTwo, PE},
      {Op::Round, "4000:e000000000000000", "", "4001:8000000000000000", PE},  // 3.5 -> 4
      {Op::Round, "403d:ffffffffffffffff", "", "403e:8000000000000000", PE},  // 2^63 - 0.5 -> 2^63
      // (2 - 2^-63)^2 = 4 - 2^-61 + 2^-126: stays below 4
      {Op::Mul, "3fff:ffffffffffffffff", "3fff:ffffffffffffffff", "4000:fffffffffffffffe", PE},
      {Op::Sub, kTwo, "3fbf:8000000000000000", "4000:8000000000000000", PE},  // 2 - 2^-64
      {Op::Sub, kTwo, "3fbe:8000000000000000", kTwo, PE},                     // 2 - 2^-65
  });
}

// DE reports a denormal operand, even when the result is exact; UE needs a result that is both
// tiny and inexact. Counted in units of 2^-16445, 0001:8000000000000001 / 2 is 2^62 + 0.5 and ties
// down to the even 2^62, while 0001:8000000000000003 / 2 is 2^62 + 1.5 and ties up to 2^62 + 2.
// The root of the smallest denormal is well inside the normal range, so it has DE and PE but no
// UE.
TEST(Extended, DenormalResultsAndOperands) {
  CheckCases({
      {Op::Add, kMinDenormal, kMinDenormal, "0000:0000000000000002", DE},
      {Op::Add, "0000:7fffffffffffffff", kMinDenormal, kMinNormal, DE},
      {Op::Div, kMinNormal, kTwo, "0000:4000000000000000", 0},  // exact: no underflow
      // inexact below the normal range: UE and PE, rounded at the denormal's precision
      {Op::Div, "0001:8000000000000001", kTwo, "0000:4000000000000000", UE | PE},
      {Op::Div, "0001:8000000000000003", kTwo, "0000:4000000000000002", UE | PE},
      {Op::Div, kMinDenormal, "4001:8000000000000000", kZero, DE | UE | PE},  // 2^-16447 -> 0
      {Op::Div, kMinDenormal, kTwo, kZero, DE | UE | PE},                     // tie -> 0
      {Op::Mul, kMinDenormal, "3ffe:c000000000000000", kMinDenormal, DE | UE | PE},
      {Op::Mul, "8000:0000000000000001", "3ffe:c000000000000000", "8000:0000000000000001",
       DE | UE | PE},
      // a pseudo-denormal is a valid operand worth 2^-16382; results come out normal
      {Op::Add, "0000:8000000000000000", kZero, kMinNormal, DE},
      {Op::Mul, "0000:8000000000000000", kTwo, "0002:8000000000000000", DE},
      // the square root of the smallest denormal: 2^-8223 * sqrt(2)
      {Op::Sqrt, kMinDenormal, "", "1fe0:b504f333f9de6484", DE | PE},
      {Op::Round, kMinDenormal, "", kZero, DE | PE},
  });
}

// The step at the top exponent is 2^16320, so the half step added to the maximum is 2^16319,
// exponent 7fbe. One significand bit less than that stays at the maximum with PE alone. Overflow
// comes from rounding, not from the exponent field: 7ffe times 1 is exact and raises nothing, as
// is max / infinity.
TEST(Extended, OverflowEdges) {
  CheckCases({
      {Op::Mul, kMax, kTwo, kInf, OE | PE},
      {Op::Mul, "fffe:ffffffffffffffff", kTwo, kNegInf, OE | PE},
      // max + half an ulp: a tie with an odd significand rounds up out of range
      {Op::Add, kMax, "7fbe:8000000000000000", kInf, OE | PE},
      {Op::Add, kMax, "7fbd:ffffffffffffffff", kMax, PE},
      {Op::Div, kMax, "3ffe:8000000000000000", kInf, OE | PE},  // max / 0.5
      {Op::Div, kMax, kInf, kZero, 0},
      {Op::Mul, "7ffe:8000000000000000", kOne, "7ffe:8000000000000000", 0},
  });
}

// An exact cancellation gives +0, whatever the signs of the operands. Zeros of equal sign keep it
// when added, and subtraction follows by flipping the second sign: -0 - (+0) is -0 + -0 = -0, but
// -0 - (-0) is -0 + 0 = +0. Comparing text is what makes these cases count.
TEST(Extended, SignedZeros) {
  CheckCases({
      {Op::Div, kZero, "c001:a000000000000000", kNegZero, 0},  // 0 / -5
      {Op::Add, kNegZero, kNegZero, kNegZero, 0},
      {Op::Add, kZero, kNegZero, kZero, 0},
      {Op::Sub, kNegZero, kZero, kNegZero, 0},
      {Op::Sub, kNegZero, kNegZero, kZero, 0},
      {Op::Sub, kOne, kOne, kZero, 0},  // x - x = +0
      {Op::Sub, "bfff:8000000000000000", "bfff:8000000000000000", kZero, 0},
      {Op::Add, "c000:8000000000000000", kTwo, kZero, 0},
      {Op::Sqrt, kNegZero, "", kNegZero, 0},
      {Op::Mul, kNegZero, "4001:a000000000000000", kNegZero, 0},
      {Op::Add, kNegZero, "bfff:8000000000000000", "bfff:8000000000000000", 0},
  });
}

// ZE belongs to a finite, nonzero dividend: 0 / 0 is invalid instead, and infinity / 0 is an
// infinity without a flag. An invalid operation or a zero divide reports its own flag alone, so a
// denormal operand adds no DE. An encoding with a nonzero exponent field and a clear integer bit
// is invalid as an operand, even where its bits would suggest a number.
TEST(Extended, InvalidOperationsAndZeroDivide) {
  CheckCases({
      {Op::Sub, kInf, kInf, kIndefinite, IE},
      {Op::Add, kInf, kNegInf, kIndefinite, IE},
      {Op::Add, kInf, kInf, kInf, 0},
      {Op::Mul, kZero, kNegInf, kIndefinite, IE},
      {Op::Div, kZero, kNegZero, kIndefinite, IE},
      {Op::Div, kInf, kNegInf, kIndefinite, IE},
      {Op::Sqrt, "bfff:8000000000000000", "", kIndefinite, IE},
      {Op::Sqrt, kNegInf, "", kIndefinite, IE},
      {Op::Sqrt, "8000:0000000000000001", "", kIndefinite, IE},  // no DE beside IE
      {Op::Div, kOne, kZero, kInf, ZE},
      {Op::Div, "bfff:8000000000000000", kZero, kNegInf, ZE},
      {Op::Div, kOne, kNegZero, kNegInf, ZE},
      {Op::Div, kMinDenormal, kZero, kInf, ZE},  // zero divide outranks the denormal operand
      {Op::Div, kInf, kZero, kInf, 0},
      // unsupported encodings: unnormal, pseudo-infinity, pseudo-NaN
      {Op::Add, "4000:0000000000000001", kOne, kIndefinite, IE},
      {Op::Mul, kOne, "7fff:0000000000000000", kIndefinite, IE},
      {Op::Sqrt, "7fff:4000000000000000", "", kIndefinite, IE},
      {Op::Round, "3fff:7fffffffffffffff", "", kIndefinite, IE},
  });
}

// Quieting sets bit 62 and keeps the sign and the rest of the payload: ffff:8000000000000123
// becomes ffff:c000000000000123. IE comes from a signalling operand, so two quiet NaNs pass
// without a flag. Each order of operands matters here, because the choice must depend on the bits
// and not on the position.
TEST(Extended, NaNsPropagateAsTheX87Does) {
  CheckCases({
      {Op::Add, "7fff:c000000000000123", kOne, "7fff:c000000000000123", 0},
      {Op::Mul, kOne, "ffff:8000000000000123", "ffff:c000000000000123", IE},  // quieted
      {Op::Sqrt, "7fff:8000000000000001", "", "7fff:c000000000000001", IE},
      {Op::Round, "ffff:c000000000000005", "", "ffff:c000000000000005", 0},
      // of two NaNs the larger significand wins, whatever the order
      {Op::Add, "7fff:c000000000000001", "ffff:c000000000000002", "ffff:c000000000000002", 0},
      {Op::Div, "ffff:c000000000000002", "7fff:c000000000000001", "ffff:c000000000000002", 0},
      // a quiet NaN beats a signalling one, which still raises IE
      {Op::Sub, "7fff:8000000000000009", "ffff:c000000000000000", "ffff:c000000000000000", IE},
      // equal significands: the positive one
      {Op::Add, kIndefinite, "7fff:c000000000000000", "7fff:c000000000000000", 0},
      {Op::Add, "7fff:c000000000000000", kIndefinite, "7fff:c000000000000000", 0},
      // a NaN outranks a denormal operand
      {Op::Add, "7fff:c000000000000000", kMinDenormal, "7fff:c000000000000000", 0},
  });
}

// Perfect squares must come out without PE. The root of the maximum tests the last bit: it is
// 2^8192 * (1 - 2^-65 - about 2^-131), a hair further from 2^8192 than half a step. It must
// therefore round down to all ones and not up to the power of two.
TEST(Extended, SquareRoots) {
  CheckCases({
      {Op::Sqrt, "4001:8000000000000000", "", kTwo, 0},                     // sqrt(4)
      {Op::Sqrt, kTwo, "", "3fff:b504f333f9de6484", PE},                    // sqrt(2)
      {Op::Sqrt, "4002:9000000000000000", "", "4000:c000000000000000", 0},  // sqrt(9)
      {Op::Sqrt, kInf, "", kInf, 0},
      {Op::Sqrt, kMax, "", "5ffe:ffffffffffffffff", PE},
  });
}

// `z` holds the bits of the expected double.
struct DoubleCase {
  const char* a;
  std::uint64_t z;
  FpFlags flags;
};

TEST(Extended, ToDoubleRoundsAtDoublePrecisionAndRange) {
  const DoubleCase cases[] = {
      // the overflow threshold 2^1024 - 2^970 exactly, one ulp below, and negative
      {"43fe:fffffffffffffc00", 0x7FF0000000000000ULL, OE | PE},
      {"43fe:fffffffffffffbff", 0x7FEFFFFFFFFFFFFFULL, PE},
      {"c3fe:fffffffffffffc00", 0xFFF0000000000000ULL, OE | PE},
      {"43fe:fffffffffffff800", 0x7FEFFFFFFFFFFFFFULL, 0},  // the largest double, exact
      {kMax, 0x7FF0000000000000ULL, OE | PE},
      // 1 + 2^-53 (tie, to even) and 1 + 3 * 2^-53 (tie, up)
      {"3fff:8000000000000400", 0x3FF0000000000000ULL, PE},
      {"3fff:8000000000000c00", 0x3FF0000000000002ULL, PE},
      // the double's normal and denormal range
      {"3c01:8000000000000000", 0x0010000000000000ULL, 0},        // 2^-1022
      {"3bcd:8000000000000000", 0x0000000000000001ULL, 0},        // 2^-1074, exact: no underflow
      {"3bcc:8000000000000000", 0x0000000000000000ULL, UE | PE},  // 2^-1075: tie to 0
      {"3bcc:c000000000000000", 0x0000000000000001ULL, UE | PE},  // 0.75 * 2^-1074
      {"3c00:8000000000001800", 0x0008000000000002ULL, UE | PE},  // denormal precision: tie up
      {"3c00:8000000000000c00", 0x0008000000000001ULL, UE | PE},  // 3/4 of an ulp: up
      {"bbb0:8000000000000000", 0x8000000000000000ULL, UE | PE},  // tiny negative -> -0
      {kMinDenormal, 0x0000000000000000ULL, UE | PE},             // no DE for an extended source
      // tininess after rounding: rounds up to 2^-1022 at 53 bits, so not tiny
      {"3c00:ffffffffffffffff", 0x0010000000000000ULL, PE},
      // tiny at 53 bits (exactly representable there), inexact as a denormal
      {"3c00:fffffffffffff800", 0x0010000000000000ULL, UE | PE},
      // zeros, infinities, NaNs, unsupported
      {kNegZero, 0x8000000000000000ULL, 0},
      {kNegInf, 0xFFF0000000000000ULL, 0},
      {"7fff:c000000000000fff", 0x7FF8000000000001ULL, 0},
      {"7fff:8000000000000800", 0x7FF8000000000001ULL, IE},
      {"4000:0000000000000001", 0xFFF8000000000000ULL, IE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    const auto r = ToDouble(X(c.a));
    // Bits are compared because a NaN equals nothing, itself included, and -0 equals +0 as a
    // number.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.value), c.z);
    EXPECT_EQ(r.flags, c.flags);
  }
}

// The 53 bits of a double always fit, so PE never appears. A denormal double raises DE although
// its result is a normal extended: 800FFFFFFFFFFFFF has 52 one bits, which shift up to
// fffffffffffff000 at exponent bc00.
TEST(Extended, FromDoubleIsExact) {
  const struct {
    std::uint64_t d;
    const char* z;
    FpFlags flags;
  } cases[] = {
      {0x3FF0000000000000ULL, kOne, 0},
      {0x7FEFFFFFFFFFFFFFULL, "43fe:fffffffffffff800", 0},
      {0x0010000000000000ULL, "3c01:8000000000000000", 0},
      {0x0000000000000001ULL, "3bcd:8000000000000000", DE},  // a double denormal, normalised
      {0x800FFFFFFFFFFFFFULL, "bc00:fffffffffffff000", DE},
      {0x8000000000000000ULL, kNegZero, 0},
      {0xFFF0000000000000ULL, kNegInf, 0},
      {0x7FF8000000000001ULL, "7fff:c000000000000800", 0},
      {0x7FF0000000000001ULL, "7fff:c000000000000800", IE},  // signalling: quieted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    const auto r = FromDouble(std::bit_cast<double>(c.d));
    EXPECT_EQ(r.value.ToHex(), c.z);
    EXPECT_EQ(r.flags, c.flags);
  }
}

// A signalling NaN stays signalling: its sign changes, but it is not quieted as an arithmetic
// operation would do.
TEST(Extended, NegateFlipsTheSignOnly) {
  EXPECT_EQ(Negate(X(kZero)).ToHex(), kNegZero);
  EXPECT_EQ(Negate(X("7fff:8000000000000001")).ToHex(), "ffff:8000000000000001");
}

// An exponent field of 0 with a nonzero significand is Denormal even with the integer bit set.
// With any other exponent field a clear integer bit makes the encoding Unsupported.
TEST(Extended, ClassifiesEveryEncoding) {
  using K = Extended::Kind;
  const struct {
    const char* x;
    K kind;
  } cases[] = {
      {kNegZero, K::Zero},
      {kMinDenormal, K::Denormal},
      {"0000:8000000000000000", K::Denormal},  // pseudo-denormal
      {kMinNormal, K::Normal},
      {kNegInf, K::Infinity},
      {kIndefinite, K::NaN},
      {"7fff:8000000000000001", K::NaN},
      {"7fff:0000000000000000", K::Unsupported},
      {"7fff:4000000000000000", K::Unsupported},
      {"3fff:7fffffffffffffff", K::Unsupported},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(X(c.x).Classify(), c.kind) << c.x;
  }
}

// Bits pass through unchanged, unsupported encodings included: 1234:0fedcba987654321 has a clear
// integer bit and must not be normalised. Upper-case digits are accepted, but the output is lower
// case.
TEST(Extended, HexTextRoundTrips) {
  for (const char* text :
       {kZero, kNegInf, kIndefinite, "3fff:b504f333f9de6484", "1234:0fedcba987654321"}) {
    EXPECT_EQ(X(text).ToHex(), text);
  }
  const auto upper = Extended::FromHex("BFFF:ABCDEF0123456789");
  // Fatal, because the lines below dereference the value.
  ASSERT_TRUE(upper.has_value());
  EXPECT_EQ(*upper, Extended::FromBits(0xBFFF, 0xABCDEF0123456789ULL));
  EXPECT_EQ(upper->ToHex(), "bfff:abcdef0123456789");
  // Wrong lengths, a missing or wrong separator and a digit outside hex are refused. So are a
  // leading sign or blank, which number parsers such as strtoul would accept.
  for (const char* bad :
       {"", "3fff8000000000000000", "3fff:800000000000000", "3fff:80000000000000000",
        "3fff-8000000000000000", "3ffg:8000000000000000", "+fff:8000000000000000",
        " fff:8000000000000000"}) {
    EXPECT_FALSE(Extended::FromHex(bad).has_value()) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace ohm
