// The 128-bit helpers, chiefly the 128-by-64 division that the extended
// division and the reading of decimal fractions rest on: its quotient digits
// are estimates with corrections, so it is checked against plain restoring
// division one bit at a time, on the cases that need the corrections and on
// random operands.
#include "core/wide128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace ohm::wide {
namespace {

// The reference: restoring division, one quotient bit a step.
std::uint64_t BitwiseDivide(U128 u, std::uint64_t v, std::uint64_t& remainder) {
  std::uint64_t rem = u.hi;
  std::uint64_t quotient = 0;
  for (int i = 63; i >= 0; --i) {
    const bool carry = (rem >> 63) != 0;
    rem = (rem << 1) | ((u.lo >> i) & 1U);
    quotient <<= 1;
    if (carry || rem >= v) {
      rem -= v;
      quotient |= 1U;
    }
  }
  remainder = rem;
  return quotient;
}

// Both divisions, by digits and by the reciprocal, against the reference.
void ExpectSameAsBitwise(U128 u, std::uint64_t v) {
  std::uint64_t expectedRemainder = 0;
  const std::uint64_t expected = BitwiseDivide(u, v, expectedRemainder);
  std::uint64_t remainder = 0;
  const std::uint64_t quotient = Divide128By64(u, v, remainder);
  EXPECT_EQ(quotient, expected) << std::hex << u.hi << ":" << u.lo << " / " << v;
  EXPECT_EQ(remainder, expectedRemainder) << std::hex << u.hi << ":" << u.lo << " / " << v;
  std::uint64_t remainderByReciprocal = 0;
  const std::uint64_t byReciprocal = Divide128By64(u, v, ReciprocalOf(v), remainderByReciprocal);
  EXPECT_EQ(byReciprocal, expected)
      << "by reciprocal " << std::hex << u.hi << ":" << u.lo << " / " << v;
  EXPECT_EQ(remainderByReciprocal, expectedRemainder)
      << "by reciprocal " << std::hex << u.hi << ":" << u.lo << " / " << v;
}

TEST(Wide128, DivisionAtTheEdges) {
  constexpr std::uint64_t kTop = 0x8000000000000000ULL;
  constexpr std::uint64_t kAll = ~std::uint64_t{0};
  const struct {
    U128 u;
    std::uint64_t v;
  } cases[] = {
      {{0, 0}, kTop},
      {{0, kAll}, kTop},
      {{kTop - 1, kAll}, kTop},                             // largest quotient for 2^63
      {{kAll - 1, kAll}, kAll},                             // largest dividend, quotient 2^64 - 1
      {{kAll - 1, 0}, kAll},                                // remainder 2^64 - 2
      {{0x7FFFFFFF80000000ULL, 0}, 0x8000000000000001ULL},  // digit estimates too large
      {{0x7FFFFFFFFFFFFFFFULL, 0}, 0x800000000000FFFFULL},
      {{0x80000000FFFFFFFFULL, 0xFFFFFFFF00000000ULL}, 0x80000001FFFFFFFFULL},
      {{0xFFFFFFFE00000000ULL, 0x00000001FFFFFFFFULL}, 0xFFFFFFFF00000001ULL},
      {{0x8000000000000000ULL, 0}, 0x8000000100000000ULL},
  };
  for (const auto& c : cases) {
    ExpectSameAsBitwise(c.u, c.v);
  }
}

TEST(Wide128, DivisionMatchesBitwiseOnRandomOperands) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t v = random() | 0x8000000000000000ULL;
    // Divisors with long runs of ones or zeros below the top make the
    // digit estimates miss most often.
    const std::uint64_t shaped = (i % 3 == 0)
                                     ? (v | (random() % 2 == 0 ? 0x7FFFFFFF00000000ULL : 0))
                                 : (i % 3 == 1) ? (v & 0xFFFFFFFF0000FFFFULL)
                                                : v;
    const std::uint64_t hi = random() % shaped;
    ExpectSameAsBitwise({hi, random()}, shaped);
    if (testing::Test::HasFailure()) {
      return;
    }
  }
}

}  // namespace
}  // namespace ohm::wide
