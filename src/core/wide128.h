// Wide128: an unsigned 128-bit integer as two 64-bit words, with the few
// operations the extended arithmetic needs. Portable: no compiler's __int128.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

namespace ohm::wide {

struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
};

constexpr bool operator==(U128 a, U128 b) { return a.hi == b.hi && a.lo == b.lo; }
constexpr bool Less(U128 a, U128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
constexpr bool LessOrEqual(U128 a, U128 b) { return !Less(b, a); }

constexpr U128 Add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1U : 0U), lo};
}

// a - b modulo 2^128.
constexpr U128 Sub(U128 a, U128 b) { return {a.hi - b.hi - (a.lo < b.lo ? 1U : 0U), a.lo - b.lo}; }

// The full 128-bit product of two 64-bit words.
constexpr U128 Mul64To128(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFFU;
  const std::uint64_t a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFFU;
  const std::uint64_t b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0;
  const std::uint64_t p01 = a0 * b1;
  const std::uint64_t p10 = a1 * b0;
  const std::uint64_t p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFU) + (p10 & 0xFFFFFFFFU);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFU)};
}

// Logical shifts for any distance (0 and >= 128 included).
constexpr U128 ShiftLeft(U128 a, unsigned dist) {
  if (dist == 0) {
    return a;
  }
  if (dist >= 128) {
    return {};
  }
  if (dist >= 64) {
    return {a.lo << (dist - 64), 0};
  }
  return {(a.hi << dist) | (a.lo >> (64 - dist)), a.lo << dist};
}

constexpr U128 ShiftRight(U128 a, unsigned dist) {
  if (dist == 0) {
    return a;
  }
  if (dist >= 128) {
    return {};
  }
  if (dist >= 64) {
    return {0, a.hi >> (dist - 64)};
  }
  return {a.hi >> dist, (a.lo >> dist) | (a.hi << (64 - dist))};
}

// Shifts right and "jams" every bit shifted out into the lowest bit of the
// result, so that the result still tells whether anything non-zero was lost.
constexpr U128 ShiftRightJam(U128 a, unsigned dist) {
  const U128 shifted = ShiftRight(a, dist);
  const U128 back = ShiftLeft(shifted, dist);
  const bool lost = dist >= 128 ? (a.hi | a.lo) != 0 : !(back == a);
  return {shifted.hi, shifted.lo | (lost ? 1U : 0U)};
}

// Floor of u / v with the remainder u - quotient * v, for a normalised
// divisor (top bit set) and u.hi < v, so that the quotient fits 64 bits.
// Long division in two 32-bit digits (Knuth's algorithm D): each digit is
// estimated from the divisor's top half and corrected at most twice.
constexpr std::uint64_t Divide128By64(U128 u, std::uint64_t v, std::uint64_t& remainder) {
  // Without these the digit estimates below can be off by more than two and
  // the quotient does not fit 64 bits.
  assert((v >> 63) != 0 && u.hi < v);
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  constexpr std::uint64_t kMask = kBase - 1;
  const std::uint64_t v1 = v >> 32;
  const std::uint64_t v0 = v & kMask;
  // One quotient digit of (top * 2^32 + next) / v, top < v.
  const auto quotientDigit = [v1, v0](std::uint64_t top, std::uint64_t next) {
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
  const std::uint64_t digit1 = u.lo >> 32;
  const std::uint64_t digit0 = u.lo & kMask;
  const std::uint64_t q1 = quotientDigit(u.hi, digit1);
  // The partial remainders are below v; modulo 2^64 arithmetic gives them exactly.
  const std::uint64_t middle = (u.hi << 32) + digit1 - q1 * v;
  const std::uint64_t q0 = quotientDigit(middle, digit0);
  remainder = (middle << 32) + digit0 - q0 * v;
  return (q1 << 32) | q0;
}

// The reciprocal of a normalised divisor v that Divide128By64 below takes:
// floor((2^128 - 1) / v) - 2^64. Worth it for a divisor used again and again.
constexpr std::uint64_t ReciprocalOf(std::uint64_t v) {
  std::uint64_t remainder = 0;
  return Divide128By64({~v, ~std::uint64_t{0}}, v, remainder);
}

// The same division given the divisor's reciprocal: one product and at most
// two corrections instead of two divisions (Moeller and Granlund, "Improved
// division by invariant integers", algorithm 4). Same quotient and remainder.
constexpr std::uint64_t Divide128By64(U128 u, std::uint64_t v, std::uint64_t reciprocal,
                                      std::uint64_t& remainder) {
  assert((v >> 63) != 0 && u.hi < v);  // as above; reciprocal == ReciprocalOf(v)
  const U128 estimate = Add(Mul64To128(reciprocal, u.hi), u);
  std::uint64_t q = estimate.hi + 1;
  std::uint64_t r = u.lo - q * v;  // modulo 2^64
  if (r > estimate.lo) {
    --q;
    r += v;
  }
  if (r >= v) {  // rare
    ++q;
    r -= v;
  }
  remainder = r;
  return q;
}

// Leading zero bits of a non-zero value (128 for zero).
constexpr int CountLeadingZeros(U128 a) {
  return a.hi != 0 ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo);
}

}  // namespace ohm::wide
