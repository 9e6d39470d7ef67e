// Recomputes every entry of the power-of-ten tables with exact integer
// arithmetic, independently of the generator script.
#include "core/power_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ohm {
namespace {

// A non-negative integer in base 2^32, least significant word first.
class BigInteger {
 public:
  explicit BigInteger(std::uint32_t value) : words_{value} {}

  static BigInteger PowerOfTen(int exponent) {
    BigInteger result(1);
    for (int i = 0; i < exponent; ++i) {
      result.MultiplyBy(10);
    }
    return result;
  }

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& word : words_) {
      const std::uint64_t product = static_cast<std::uint64_t>(word) * factor + carry;
      word = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) {
      words_.push_back(static_cast<std::uint32_t>(carry));
    }
  }

  [[nodiscard]] int BitLength() const {
    int top = 31;
    while (((words_.back() >> top) & 1U) == 0) {
      --top;
    }
    return static_cast<int>(words_.size() - 1) * 32 + top + 1;
  }

  [[nodiscard]] bool Bit(int index) const {
    if (index < 0) {
      return false;
    }
    const auto word = static_cast<std::size_t>(index / 32);
    return word < words_.size() && ((words_[word] >> (index % 32)) & 1U) != 0;
  }

  // True when any bit below `index` is set.
  [[nodiscard]] bool AnyBitBelow(int index) const {
    for (int i = 0; i < index; ++i) {
      if (Bit(i)) {
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<std::uint32_t> words_;
};

// The extended value nearest to n, ties to even.
Extended NearestExtended(const BigInteger& n) {
  const int length = n.BitLength();
  const int low = length - 64;  // index of the lowest significand bit
  std::uint64_t significand = 0;
  for (int i = length - 1; i >= low; --i) {
    significand = (significand << 1) | (n.Bit(i) ? 1U : 0U);
  }
  int exponent = length - 1;
  const bool roundBit = n.Bit(low - 1);
  const bool sticky = n.AnyBitBelow(low - 1);
  if (roundBit && (sticky || (significand & 1U) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of 64 bits
      significand = Extended::kIntegerBit;
      ++exponent;
    }
  }
  return Extended::FromBits(static_cast<std::uint16_t>(exponent + Extended::kBias), significand);
}

void ExpectNearest(const Extended& entry, int power) {
  EXPECT_EQ(entry.ToHex(), NearestExtended(BigInteger::PowerOfTen(power)).ToHex())
      << "10^" << power;
}

TEST(PowerTables, EveryEntryIsTheNearestExtendedValue) {
  for (int k = 0; k < 32; ++k) {
    ExpectNearest(PowersOfTenLow.at(static_cast<std::size_t>(k)), k);
  }
  for (int k = 1; k < 16; ++k) {
    ExpectNearest(PowersOfTenMid.at(static_cast<std::size_t>(k)), 32 * k);
  }
  for (int k = 1; k < 10; ++k) {
    ExpectNearest(PowersOfTenHigh.at(static_cast<std::size_t>(k)), 512 * k);
  }
  ExpectNearest(PowerOfTen18, 18);
}

}  // namespace
}  // namespace ohm
