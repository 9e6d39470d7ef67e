/*
 * Checks the reading, scaling and writing of extended values against fixed bit patterns and texts.
 * Values appear as sign and exponent, a colon, and the significand, all in hex, so a comparison is
 * exact to the last bit. Tables of cases drive the main reading and writing tests, and smaller
 * tests cover the error message, the float unit's state and the raw decimal digits. The decimal
 * character and the thread's float unit are shared state, which the fixture resets around each
 * test, so a test that needs another separator sets it first.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/errors.h"
#include "core/extended.h"
#include "core/float_unit.h"

namespace ohm {
namespace {

// As an example of the notation, 4001:a000000000000000 is 5: the exponent is 0x4001 - 0x3fff = 2
// and the significand is 1.25. A malformed pattern records a failure and goes on with a default
// value, because a fatal ASSERT cannot be used in a function that returns one.
Extended Hex(const char* text) {
  const std::optional<Extended> value = Extended::FromHex(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Extended());
}

std::string NotANumberMessage(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

// Resetting on both sides keeps a test from depending on what ran before it and from leaving a
// comma or a changed control word behind.
class NumberText : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFloatUnit();
    SetDecimalChar('.');
  }
  void TearDown() override {
    SetDecimalChar('.');
    ResetFloatUnit();
  }
};

// ---------------------------------------------------------------------------
// Reading

struct ReadCase {
  char separator;
  // A std::string and not a pointer, so that a case can contain a zero byte.
  std::string text;
  const char* bits;  // nullptr: the text is invalid
};

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

TEST_F(NumberText, ReadsTheAcceptedFormsAndRefusesTheRest) {
  // The last two cases show that the limit is on the power, not on the value. Both have 351
  // digits, 150 of them after the separator. E-4999 makes the power -5149, so the result is zero
  // although 10^-4799 would fit; E-4700 makes it -4850, which is carried out and gives 10^-4500.
  const ReadCase cases[] = {
      // Blanks before and after, nowhere inside; a tab is no blank.
      {'.', " 12  ", "4002:c000000000000000"},
      {'.', "\t12", nullptr},
      {'.', "12\t", nullptr},
      {'.', "1 2", nullptr},
      // Signs.
      {'.', "+5", "4001:a000000000000000"},
      {'.', "-5", "c001:a000000000000000"},
      {'.', "--5", nullptr},
      {'.', "+-5", nullptr},
      {'.', "- 5", nullptr},
      {'.', "5-", nullptr},
      // Only the separator of the moment separates the fraction.
      {'.', "2.5", "4000:a000000000000000"},
      {',', "2,5", "4000:a000000000000000"},
      {',', "2.5", nullptr},
      {'.', "2,5", nullptr},
      {'.', "1,000", nullptr},
      {'.', ".", "0000:0000000000000000"},
      {',', ",", "0000:0000000000000000"},
      {'.', "-.", "8000:0000000000000000"},
      {'.', "5.", "4001:a000000000000000"},
      {'.', ".5", "3ffe:8000000000000000"},
      {'.', "1.2.3", nullptr},
      // The exponent.
      {'.', "E5", nullptr},
      {'.', "+E5", nullptr},
      {'.', ".E5", "0000:0000000000000000"},
      {'.', "1e", "3fff:8000000000000000"},
      {'.', "1E+", "3fff:8000000000000000"},
      {'.', "1e-", "3fff:8000000000000000"},
      {'.', "2e3", "4009:fa00000000000000"},
      {'.', "2E+3", "4009:fa00000000000000"},
      {'.', "1 E5", nullptr},
      {'.', "1E 5", nullptr},
      {'.', "1E5 ", "400f:c350000000000000"},
      {'.', "1E+0500", "467b:f9b2ff649b8695d7"},
      {'.', "1E4932", "7ffe:d72cb2a95c7ef6cd"},
      {'.', "1E4933", nullptr},  // overflow
      {'.', "1E4999", nullptr},
      {'.', "0E4999", "0000:0000000000000000"},
      {'.', "1E5000", nullptr},  // the digit after 500 is left over
      {'.', "0E5000", nullptr},
      {'.', "1E00004999", nullptr},  // 0, 0, 0, 0, 4, 49, 499, 4999: stops; nothing left
      {'.', "1E-4999", "0000:0000000000000000"},
      {'.', "1e-4940", "0000:0000000663278e62"},  // a denormal
      {'.', "-1e-4999", "8000:0000000000000000"},
      // No words, no other letters.
      {'.', "INF", nullptr},
      {'.', "NAN", nullptr},
      {'.', "0x10", nullptr},
      {'.',
       "5\xC5"
       "3",
       nullptr},  // Cyrillic capital E in code page 1251
      {'.',
       "5\xD0\x95"
       "3",
       nullptr},  // the same letter in UTF-8
      {'.', std::string("1\0", 2), nullptr},
      // The accumulator rounds at each digit; 19 significant digits are exact.
      {'.', "0.1", "3ffb:cccccccccccccccd"},
      {'.', "9999999999999999999", "403e:8ac7230489e7ffff"},
      {'.', "1.2345678901234449999", "3fff:9e06521462ce32ce"},
      {'.', "-.957e-4457", "8629:897abb9f8b911ebe"},
      {'.', "9.99e-206", "3d56:804af9399be376c7"},
      // Digits that alone overflow are refused whatever the exponent.
      {'.', "1" + Repeat('0', 5000) + "E-4990", nullptr},
      // A power of -5120 or below gives zero at once.
      {'.', "1" + Repeat('0', 200) + "." + Repeat('0', 150) + "E-4999", "0000:0000000000000000"},
      {'.', "1" + Repeat('0', 200) + "." + Repeat('0', 150) + "E-4700", "059a:a02eba538ac25a33"},
  };
  for (const ReadCase& c : cases) {
    // The cut keeps the trace readable for the case with thousands of digits.
    SCOPED_TRACE("text '" + c.text.substr(0, 40) + "' separator " + c.separator);
    // Rows with a comma and with a point are mixed, so the separator is set anew for each case.
    SetDecimalChar(c.separator);
    if (c.bits == nullptr) {
      try {
        const Extended value = ParseQuantity(c.text);
        ADD_FAILURE() << "accepted as " << value.ToHex();
      } catch (const EConvertError& e) {
        // An overflow gives the same message as a malformed text.
        EXPECT_EQ(e.Message(), NotANumberMessage(c.text));
      }
    } else {
      // The hex form also checks the sign of a zero, which a comparison by value would not show.
      EXPECT_EQ(ParseQuantity(c.text).ToHex(), c.bits);
    }
  }
}

TEST_F(NumberText, MessageQuotesTheWholeTextUntrimmed) {
  // The blanks that reading would skip still have to appear in the message, and a byte above 127
  // is passed through as it is.
  const std::string texts[] = {"", "   ", " abc ", "2.5 x", "\xC5"};
  for (const std::string& text : texts) {
    try {
      ParseQuantity(text);
      // Catching the base class leaves it to the ClassName check to prove which exception was
      // thrown.
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.ClassName(), "EConvertError");
      EXPECT_EQ(e.Message(), NotANumberMessage(text));
    }
  }
}

TEST_F(NumberText, ReadingLeavesTheControlWordAsItWasAndTheFlagsClear) {
  FloatUnit& unit = ThreadFloatUnit();
  const std::uint16_t words[] = {DefaultFloatControl, 0x1372};
  for (const std::uint16_t word : words) {
    // The four texts cover an inexact result, a denormal, an overflow and a refusal, so the state
    // is checked after a normal return as well as after an exception.
    for (const char* text : {"0.1", "1e-4940", "1E4933", "abc"}) {
      SCOPED_TRACE(text);
      unit.LoadControlWord(word);
      // The flag is pending before the reading starts, so the check for 0 below shows that reading
      // also clears flags it did not raise.
      unit.Raise(kFlagPrecision);  // masked in both words: pending, no fault
      try {
        ParseQuantity(text);
      } catch (const EConvertError&) {
      }
      EXPECT_EQ(unit.ControlWord(), word);
      EXPECT_EQ(unit.Flags(), 0);
    }
  }
}

TEST_F(NumberText, FractionsGiveTheSameBitsAsTheGeneralScaling) {
  // Digits d1..dn with the separator k places from the end must read as the
  // integer d1..dn scaled by 10^-k, whatever way the reading computes it.
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  // A xorshift generator with a fixed start, so each run tests the same numbers. Its state must
  // not be zero, or it would return zero forever.
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 3000; ++i) {
    // The variable shift spreads the numbers over many lengths, from one digit to twenty;
    // unshifted values would nearly all be long.
    const std::uint64_t n = next() >> (next() % 64);
    std::string digits = std::to_string(n);
    const auto k = static_cast<int>(next() % 28);
    // Leading zeros make room for k places: 57 with k = 4 becomes 0057 and is read as .0057. They
    // do not change the integer that the digits stand for.
    if (digits.size() < static_cast<std::size_t>(k)) {
      digits.insert(0, static_cast<std::size_t>(k) - digits.size(), '0');
    }
    const std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(k)) + "." +
                             digits.substr(digits.size() - static_cast<std::size_t>(k));
    SCOPED_TRACE(text);
    Extended expected;
    {
      // The expected value is scaled under the control word for conversions, as the steps of a
      // reading are. The block ends before the text itself is read, so that reading starts from
      // the usual control word.
      const ScopedFloatControl conversion(ConversionFloatControl);
      expected = ScaleByPowerOfTen(ParseQuantity(std::to_string(n)), -k);
    }
    EXPECT_EQ(ParseQuantity(text).ToHex(), expected.ToHex());
  }
}

// ---------------------------------------------------------------------------
// Scaling

TEST_F(NumberText, ScalesLowThenMiddleThenHighEachRounded) {
  // 10^4949 does not fit, but the smallest normal value scaled by it does,
  // because the low and middle factors come first; the largest value scaled by
  // 10^-4914 likewise. (Values by exact arithmetic, rounded at each step.)
  EXPECT_EQ(ScaleByPowerOfTen(Hex("0001:8000000000000000"), 4949).ToHex(), "4039:954eaffc4af230d4");
  // 4914 is 18 + 288 + 4608, so this goes through an entry of each of the three tables, dividing
  // where the case above multiplies.
  EXPECT_EQ(ScaleByPowerOfTen(Hex("7ffe:ffffffffffffffff"), -4914).ToHex(),
            "403b:841633eeb6e594a9");
  EXPECT_EQ(ScaleByPowerOfTen(Hex("4002:a000000000000000"), 0), Hex("4002:a000000000000000"));
  EXPECT_EQ(ScaleByPowerOfTen(Hex("3fff:8000000000000000"), 3).ToHex(), "4008:fa00000000000000");
  // 1000 and its quotient by 10^3 are both exact, so the way back has to give exactly 1.
  EXPECT_EQ(ScaleByPowerOfTen(Hex("4008:fa00000000000000"), -3).ToHex(), "3fff:8000000000000000");
  // The true result, near 10^-188, would fit easily; the power alone makes it zero.
  EXPECT_EQ(ScaleByPowerOfTen(Hex("7ffe:ffffffffffffffff"), -5120).ToHex(),
            "0000:0000000000000000");
}

// ---------------------------------------------------------------------------
// Writing

struct WriteCase {
  const char* bits;
  const char* text;
  // Shown only in the trace when a case fails; it takes no part in the comparison.
  const char* note;
};

TEST_F(NumberText, WritesFifteenSignificantDigitsInTheGeneralForm) {
  // The plain form is used while the rounded value has its point position from -3 to 15. Rounding
  // can move a value across that border: 0.00009999999999999999 starts at -4, its 9s carry into a
  // single 1 at -3, and it is written as 0.0001, not as 1E-4. In the same way 999999999999999.5
  // moves from 15 to 16 and becomes 1E15.
  const WriteCase cases[] = {
      {"4003:a000000000000000", "20", "20"},
      {"c003:a000000000000000", "-20", "-20"},
      {"3ffb:cccccccccccccccd", "0.1", "read from 0.1"},
      {"3ffd:aaaaaaaaaaaaaaab", "0.333333333333333", "1/3"},
      {"3ffe:aaaaaaaaaaaaaaab", "0.666666666666667", "2/3"},
      {"4004:8555555555555555", "33.3333333333333", "100/3"},
      {"400c:fc15555555555555", "16133.3333333333", "48400/3"},
      {"3fff:b504f333f9de6800", "1.4142135623731", "sqrt 2 as a double"},
      {"4000:a000000000000000", "2.5", "2.5"},
      {"3ff5:83126e978d4fdf3b", "0.001", "0.001"},
      {"3ff1:d1b71758e219652c", "0.0001", "0.0001"},
      {"3ff2:81725b672ee3425a", "0.00012345", "0.00012345"},
      {"bff2:80f98fa376922d95", "-0.000123", "-0.000123"},
      {"3fee:a7c5ac471b478423", "1E-5", "0.00001"},
      {"bfee:a7c5ac471b478423", "-1E-5", "-0.00001"},
      {"3ff1:d1b68de882d82e77", "9.9999E-5", "0.000099999"},
      {"3fe8:a10fafa06c1bb20d", "1.5E-7", "0.00000015"},
      {"402d:b5e620f480000000", "100000000000000", "10^14"},
      {"4030:e35fa9319fffc000", "999999999999999", "10^15 - 1"},
      {"4030:e35fa931a0000000", "1E15", "10^15"},
      {"4031:8c5aa79157580000", "1.23456789012346E15", "1234567890123456"},
      {"4031:8c5aa7915756a000", "1.23456789012345E15", "1234567890123445: half up"},
      {"4034:8e1bc9bf03fffc00", "1E16", "9999999999999999"},
      {"4037:db4da5d31879a700", "1.23456789012346E17", "123456789012345678"},
      {"43fe:8e679c2f5e44ff8f", "1E308", "read from 1E308"},
      {"7ffe:ffffffffffffffff", "1.18973149535723E4932", "largest finite"},
      {"0001:8000000000000000", "3.36210314311209E-4932", "smallest normal"},
      {"0000:0000000000000000", "0", "+0"},
      {"8000:0000000000000000", "0", "-0"},
      {"0000:0000000663278e62", "0", "denormal"},
      {"8000:7fffffffffffffff", "0", "negative denormal"},
      {"7fff:c000000000000000", "NAN", "quiet NaN"},
      {"ffff:c000000000000000", "NAN", "negative NaN (the default NaN)"},
      {"7fff:8000000000000001", "NAN", "signalling NaN"},
      {"7fff:8000000000000000", "INF", "+infinity"},
      {"ffff:8000000000000000", "-INF", "-infinity"},
      // The 16th digit rounds before the form is chosen.
      {"4030:e35fa9319fffe000", "1E15", "999999999999999.5"},
      {"4030:e35fa9319fffd99a", "999999999999999", "999999999999999.4 read from text"},
      {"3ff1:d1b71758e2195f45", "0.0001", "0.00009999999999999999 read from text"},
      // The 18-digit form of this value ends in 4500: the 5 rounds up.
      {"3fff:9e06521462ce32ce", "1.23456789012345", "1.2345678901234449999 read from text"},
      {"8629:897abb9f8b911ebe", "-0.957E-4457", "-.957e-4457 read from text"},
      // The estimate runs one too high: 18 digits with a leading 0.
      {"3d56:804af9399be376c7", "0.999E-205", "9.99e-206 read from text"},
      {"3d56:8000000000000000", "0.99671949510976E-205", "2^-681"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(std::string(c.note) + " " + c.bits);
    const std::string text = FormatQuantity(Hex(c.bits));
    EXPECT_EQ(text, c.text);
    // The longest form is a sign, 15 digits, a separator, an E, a minus and four exponent digits:
    // 1 + 15 + 1 + 1 + 1 + 4 = 23.
    EXPECT_LE(text.size(), 23U);
  }
}

TEST_F(NumberText, WritesWithTheSeparatorOfTheMoment) {
  const Extended twoAndAHalf = Hex("4000:a000000000000000");
  EXPECT_EQ(FormatQuantity(twoAndAHalf), "2.5");
  // The same value is written again after the change, so a separator remembered from the first
  // call would show.
  SetDecimalChar(',');
  EXPECT_EQ(FormatQuantity(twoAndAHalf), "2,5");
  EXPECT_EQ(FormatQuantity(Hex("3ffb:cccccccccccccccd")), "0,1");
  EXPECT_EQ(FormatQuantity(Hex("3fff:b504f333f9de6800")), "1,4142135623731");
  EXPECT_EQ(FormatQuantity(Hex("3fe8:a10fafa06c1bb20d")), "1,5E-7");
  EXPECT_EQ(FormatQuantity(Hex("3d56:8000000000000000")), "0,99671949510976E-205");
}

TEST_F(NumberText, DecimalDigitsKeepTheLeadingZeroOfAnEstimateOneTooHigh) {
  // For 2^-681 the estimate is (-681 * 19728 >> 16) + 1 = -204, while the first nonzero digit
  // calls for -205. The leading 0 counts as one of the 15 digits, so only 14 significant ones
  // remain.
  const DecimalDigits high = MakeDecimalDigits(Hex("3d56:8000000000000000"), 15);
  EXPECT_EQ(high.PointPosition, -204);
  EXPECT_FALSE(high.IsNegative);
  EXPECT_STREQ(high.DigitText, "099671949510976");

  // All fifteen 9s carry, which leaves one digit and moves the point from 15 to 16.
  const DecimalDigits carried = MakeDecimalDigits(Hex("4030:e35fa9319fffe000"), 15);
  EXPECT_EQ(carried.PointPosition, 16);
  EXPECT_STREQ(carried.DigitText, "1");

  // Trailing zeros are not kept as digits; the point position of 2 is what makes this 20 and not
  // 2.
  const DecimalDigits negative = MakeDecimalDigits(Hex("c003:a000000000000000"), 15);
  EXPECT_EQ(negative.PointPosition, 2);
  EXPECT_TRUE(negative.IsNegative);
  EXPECT_STREQ(negative.DigitText, "2");

  // The sign of a negative zero is dropped here, so no writer can produce "-0" from these digits.
  const DecimalDigits zero = MakeDecimalDigits(Hex("8000:0000000000000000"), 15);
  EXPECT_EQ(zero.PointPosition, 0);
  EXPECT_FALSE(zero.IsNegative);
  EXPECT_STREQ(zero.DigitText, "");

  // For infinity and NaN the point position is a marker, not a place. The sign is kept for
  // infinity only.
  const DecimalDigits infinity = MakeDecimalDigits(Hex("ffff:8000000000000000"), 15);
  EXPECT_EQ(infinity.PointPosition, kPointPositionInfinity);
  EXPECT_TRUE(infinity.IsNegative);

  const DecimalDigits nan = MakeDecimalDigits(Hex("ffff:c000000000000000"), 15);
  EXPECT_EQ(nan.PointPosition, kPointPositionNaN);
  EXPECT_FALSE(nan.IsNegative);
}

TEST_F(NumberText, WritingLeavesTheControlWordAlone) {
  FloatUnit& unit = ThreadFloatUnit();
  // One third has no finite decimal form, so writing it has to round.
  FormatQuantity(Hex("3ffd:aaaaaaaaaaaaaaab"));
  EXPECT_EQ(unit.ControlWord(), DefaultFloatControl);
}

TEST_F(NumberText, WrittenTextsReadBackToTheSameText) {
  // (Not the smallest normal value: its 15 digits read back just below it.)
  const char* bits[] = {"3ffd:aaaaaaaaaaaaaaab", "3d56:8000000000000000", "7ffe:ffffffffffffffff",
                        "c031:8c5aa79157580000", "3fe8:a10fafa06c1bb20d"};
  // The smallest normal value would fail here: cut to 3.36210314311209E-4932 it reads back as a
  // denormal, and denormals are written as 0.
  for (const char* b : bits) {
    SCOPED_TRACE(b);
    const std::string text = FormatQuantity(Hex(b));
    // The texts are compared and not the bits, because 15 digits cannot hold a 64-bit significand:
    // the text for one third reads back as a slightly different value.
    EXPECT_EQ(FormatQuantity(ParseQuantity(text)), text);
  }
}

}  // namespace
}  // namespace ohm
