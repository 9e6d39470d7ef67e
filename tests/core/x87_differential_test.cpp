// The software extended arithmetic against the host's own x87 unit.
//
// Each operation is run on the same operands by both, under the x87 control
// word 0x137F (all exceptions masked, 64-bit precision, rounding to nearest),
// and the result bits and all six exception flags (IE, DE, ZE, OE, UE, PE) are
// compared. The reference side is written in inline assembly from the load to
// the store of the status word, so no compiler can fold, reorder or widen it.
//
// Operands are drawn to hit the hard places: random bits, near-ties, exponent
// extremes, denormals and pseudo-denormals, the overflow and underflow edges
// of both formats, signed zeros, infinities, NaNs and unsupported encodings.
//
// OHM_X87_DIFF_COUNT sets the number of operand pairs per operation (default
// 1000000); OHM_X87_DIFF_SEED the random seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// The comparison needs both an x86 processor and a compiler that accepts GNU inline assembly, so
// an x86 build with neither GCC nor Clang takes the zero branch and only gets the skipped test at
// the end.
#define OHM_HOST_X87 1
#else
#define OHM_HOST_X87 0
#endif

// OHM_EMULATED_CPU: the build's tests run under a user-mode CPU emulator. Its
// x87 is no reference: qemu never raises the denormal-operand flag (DE), so
// every denormal operand would count as a mismatch of ours.
#ifndef OHM_EMULATED_CPU
#define OHM_EMULATED_CPU 0
#endif

namespace ohm {
namespace {

#if OHM_HOST_X87 && !OHM_EMULATED_CPU

// The random-operand tests mask both sides with this before comparing. EveryPairOfEdgeValues
// compares the flags unmasked, so narrowing this constant would not relax that test.
constexpr FpFlags kComparedFlags = kAllFlags;
constexpr std::uint16_t kReferenceControl = 0x137F;

// An unset or empty variable gives the fallback. Base 0 lets the prefix choose the radix: "0x10"
// reads as 16 and "010" as 8.
std::uint64_t EnvCount(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') {
    return fallback;
  }
  return std::strtoull(text, nullptr, 0);
}

// Name i belongs to bit i, the order of the exception bits in the x87 status word. For example
// 0x21 gives "IE|PE", and no flags at all give "-".
std::string FlagText(FpFlags flags) {
  static constexpr const char* kNames[] = {"IE", "DE", "ZE", "OE", "UE", "PE"};
  std::string text;
  for (int i = 0; i < 6; ++i) {
    if (((flags >> i) & 1) != 0) {
      text += text.empty() ? "" : "|";
      text += kNames[i];
    }
  }
  return text.empty() ? "-" : text;
}

// The 80-bit memory image of an extended value (little-endian, as the x87 stores it).
struct alignas(16) Image80 {
  // Only the first ten bytes carry the value: the significand in 0 to 7, sign and exponent in 8
  // and 9. fldt and fstpt touch just those ten; the rest pads the object to its alignment.
  unsigned char bytes[16] = {};
};

// The plain copies rely on a little-endian host, which the x86 condition guarantees. For 1.0,
// stored as 3fff:8000000000000000, byte 7 becomes 0x80, byte 8 0xFF and byte 9 0x3F.
Image80 ToImage(Extended x) {
  Image80 image;
  const std::uint64_t sig = x.Significand();
  const std::uint16_t se = x.SignExponent();
  std::memcpy(image.bytes, &sig, 8);
  std::memcpy(image.bytes + 8, &se, 2);
  return image;
}

Extended FromImage(const Image80& image) {
  std::uint64_t sig = 0;
  std::uint16_t se = 0;
  std::memcpy(&sig, image.bytes, 8);
  std::memcpy(&se, image.bytes + 8, 2);
  return Extended::FromBits(se, sig);
}

// The numeric values matter: RunBinary adds them to the seed, and the edge-value test prints them
// as "op 0" to "op 3". Reordering the enumerators changes which operands each operation gets for a
// given seed.
enum class BinaryOp { Add, Sub, Mul, Div };
enum class UnaryOp { Sqrt, RoundToInteger };

// fninit empties the register stack, so every register is declared clobbered and the compiler
// keeps no live value there. In return each assembly block has to leave the stack empty, which is
// why the blocks pop whatever they load.
#define OHM_X87_CLOBBERS \
  "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)", "memory"

// st(0) = a, st(1) = b; the non-popping forms with st(0) as destination
// compute st(0) = st(0) op st(1), i.e. a op b.
FpResult<Extended> ReferenceBinary(BinaryOp op, Extended a, Extended b) {
  const Image80 ia = ToImage(a);
  const Image80 ib = ToImage(b);
  Image80 out;
  std::uint16_t status = 0;
  // fldcw takes its operand from memory only, so the constant is copied into a local that the
  // assembly can address.
  const std::uint16_t control = kReferenceControl;
  switch (op) {
    case BinaryOp::Add:
      // fninit clears the exception flags, and loading or storing the 80-bit format raises none,
      // so the status word read last holds the flags of the arithmetic alone. b is loaded first to
      // leave a on top; the second fstp drops b.
      asm volatile(
          "fninit\n\tfldcw %[cw]\n\tfldt %[b]\n\tfldt %[a]\n\t"
          "fadd %%st(1), %%st\n\t"
          "fstpt %[out]\n\tfstp %%st(0)\n\tfnstsw %[sw]"
          : [out] "=m"(out), [sw] "=m"(status)
          : [a] "m"(ia), [b] "m"(ib), [cw] "m"(control)
          : OHM_X87_CLOBBERS);
      break;
    case BinaryOp::Sub:
      // Here the order of operands matters: with st(0) as destination this form gives st(0) -
      // st(1), which is a - b. ReferenceComputesAOpB checks it with 3 - 1.
      asm volatile(
          "fninit\n\tfldcw %[cw]\n\tfldt %[b]\n\tfldt %[a]\n\t"
          "fsub %%st(1), %%st\n\t"
          "fstpt %[out]\n\tfstp %%st(0)\n\tfnstsw %[sw]"
          : [out] "=m"(out), [sw] "=m"(status)
          : [a] "m"(ia), [b] "m"(ib), [cw] "m"(control)
          : OHM_X87_CLOBBERS);
      break;
    case BinaryOp::Mul:
      asm volatile(
          "fninit\n\tfldcw %[cw]\n\tfldt %[b]\n\tfldt %[a]\n\t"
          "fmul %%st(1), %%st\n\t"
          "fstpt %[out]\n\tfstp %%st(0)\n\tfnstsw %[sw]"
          : [out] "=m"(out), [sw] "=m"(status)
          : [a] "m"(ia), [b] "m"(ib), [cw] "m"(control)
          : OHM_X87_CLOBBERS);
      break;
    case BinaryOp::Div:
      asm volatile(
          "fninit\n\tfldcw %[cw]\n\tfldt %[b]\n\tfldt %[a]\n\t"
          "fdiv %%st(1), %%st\n\t"
          "fstpt %[out]\n\tfstp %%st(0)\n\tfnstsw %[sw]"
          : [out] "=m"(out), [sw] "=m"(status)
          : [a] "m"(ia), [b] "m"(ib), [cw] "m"(control)
          : OHM_X87_CLOBBERS);
      break;
  }
  // The mask keeps the exception bits and drops the rest of the status word, such as the condition
  // codes and the stack-top field.
  return {FromImage(out), static_cast<FpFlags>(status & kAllFlags)};
}

// Same scheme as ReferenceBinary with one operand: the result replaces a in st(0), and the fstpt
// that stores it also empties the stack.
FpResult<Extended> ReferenceUnary(UnaryOp op, Extended a) {
  const Image80 ia = ToImage(a);
  Image80 out;
  std::uint16_t status = 0;
  const std::uint16_t control = kReferenceControl;
  if (op == UnaryOp::Sqrt) {
    asm volatile("fninit\n\tfldcw %[cw]\n\tfldt %[a]\n\tfsqrt\n\tfstpt %[out]\n\tfnstsw %[sw]"
                 : [out] "=m"(out), [sw] "=m"(status)
                 : [a] "m"(ia), [cw] "m"(control)
                 : OHM_X87_CLOBBERS);
  } else {
    // frndint follows the rounding mode of the control word, here to nearest with ties to even, so
    // 2.5 gives 2 and raises PE.
    asm volatile("fninit\n\tfldcw %[cw]\n\tfldt %[a]\n\tfrndint\n\tfstpt %[out]\n\tfnstsw %[sw]"
                 : [out] "=m"(out), [sw] "=m"(status)
                 : [a] "m"(ia), [cw] "m"(control)
                 : OHM_X87_CLOBBERS);
  }
  return {FromImage(out), static_cast<FpFlags>(status & kAllFlags)};
}

// The rounding happens in the store itself: fstpl narrows 64 significant bits to 53 and raises the
// flags, so the status word must be read after it. The result stays raw bits, which lets callers
// tell NaN payloads and the sign of zero apart.
FpResult<std::uint64_t> ReferenceToDouble(Extended a) {
  const Image80 ia = ToImage(a);
  std::uint64_t out = 0;
  std::uint16_t status = 0;
  const std::uint16_t control = kReferenceControl;
  asm volatile("fninit\n\tfldcw %[cw]\n\tfldt %[a]\n\tfstpl %[out]\n\tfnstsw %[sw]"
               : [out] "=m"(out), [sw] "=m"(status)
               : [a] "m"(ia), [cw] "m"(control)
               : OHM_X87_CLOBBERS);
  return {out, static_cast<FpFlags>(status & kAllFlags)};
}

// Every double fits the extended format exactly, so this load never rounds. The flags it can raise
// are IE for a signalling NaN and DE for a denormal.
FpResult<Extended> ReferenceFromDouble(std::uint64_t d) {
  Image80 out;
  std::uint16_t status = 0;
  const std::uint16_t control = kReferenceControl;
  asm volatile("fninit\n\tfldcw %[cw]\n\tfldl %[d]\n\tfstpt %[out]\n\tfnstsw %[sw]"
               : [out] "=m"(out), [sw] "=m"(status)
               : [d] "m"(d), [cw] "m"(control)
               : OHM_X87_CLOBBERS);
  return {FromImage(out), static_cast<FpFlags>(status & kAllFlags)};
}

// ---------------------------------------------------------------------------
// Operand generation

class OperandSource {
 public:
  // All draws advance this one generator, so adding, removing or reordering a draw changes every
  // later operand for a given seed.
  explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t Bits() { return rng_(); }
  // Gives 0 to n - 1; n must not be zero. The slight bias of the remainder is of no consequence
  // for picking test cases.
  unsigned Below(unsigned n) { return static_cast<unsigned>(rng_() % n); }
  bool Chance(unsigned percent) { return Below(100) < percent; }

  // A significand with the integer bit set, in one of several tricky patterns.
  std::uint64_t Significand() {
    const std::uint64_t r = Bits();
    switch (Below(8)) {
      case 0:  // few bits: near powers of two
        // The shift is 1 to 63, so the random part never reaches the integer bit; at 63 it leaves
        // 2^63 or 2^63 + 1.
        return Extended::kIntegerBit | (r >> (1 + Below(63)));
      case 1:  // runs of ones: near carries
        // The subtracted part is below 2^63, so the integer bit survives; the larger the shift,
        // the longer the run of ones at the top.
        return ~std::uint64_t{0} - (r >> (1 + Below(63)));
      case 2:  // short significand: products and quotients near ties
        // The mask keeps between 33 and 1 leading bits. Two 33-bit factors make a product of up to
        // 66 bits, just past the 64 that fit, so the discarded part is often exactly a half.
        return (r | Extended::kIntegerBit) & (~std::uint64_t{0} << (31 + Below(33)));
      case 3: {  // low 11 bits near the double rounding point
        // A double drops the low 11 bits of the 64, so 0x400 is the exact tie. The values 0x3FE to
        // 0x402 lie on it and up to two units to either side.
        const std::uint64_t low = 0x400 + Below(5) - 2;
        return ((r | Extended::kIntegerBit) & ~std::uint64_t{0x7FF}) | (low & 0x7FF);
      }
      case 4:  // one bit
        // The shift stops at 62, so the extra bit never coincides with the integer bit.
        return Extended::kIntegerBit | (std::uint64_t{1} << Below(63));
      default:
        return r | Extended::kIntegerBit;
    }
  }

  // Yields 0 to 0x7FFE, never 0x7FFF, so infinities and NaNs come only from Special and from the
  // raw bits in Value, or from a shifted exponent in Partner.
  std::uint16_t Exponent() {
    switch (Below(6)) {
      case 0:  // low extreme: denormal range and just above
        return static_cast<std::uint16_t>(Below(100));
      case 1:  // high extreme
        return static_cast<std::uint16_t>(0x7FFE - Below(100));
      case 2:  // around the double range's edges
        // The upper edge spans unbiased exponents 1020 to 1025, around the largest double's 1023.
        // The lower one spans -1092 to -1017, covering the smallest normal double at -1022 and the
        // smallest denormal at -1074.
        return static_cast<std::uint16_t>(Below(2) == 0 ? Extended::kBias + 1023 - 3 + Below(6)
                                                        : Extended::kBias - 1022 - 70 + Below(76));
      case 3:
        return static_cast<std::uint16_t>(1 + Below(0x7FFE));
      default:  // moderate values
        return static_cast<std::uint16_t>(Extended::kBias - 80 + Below(160));
    }
  }

  Extended Special() {
    const std::uint16_t sign = Chance(50) ? 0x8000 : 0;
    switch (Below(8)) {
      case 0:
        return Extended::FromBits(sign, 0);
      case 1:
        return Extended::FromBits(sign | 0x7FFF, Extended::kIntegerBit);
      case 2:  // quiet NaN
        // The constant sets the integer bit and the quiet bit; the shift by 2 keeps the payload
        // below both. Half of these have a zero payload.
        return Extended::FromBits(sign | 0x7FFF,
                                  0xC000000000000000ULL | (Chance(50) ? 0 : Bits() >> 2));
      case 3:  // signalling NaN
        // Bit 62 stays clear, which makes the NaN signalling, and the forced low bit keeps the
        // fraction non-zero; with a zero fraction this would be an infinity.
        return Extended::FromBits(sign | 0x7FFF, Extended::kIntegerBit | ((Bits() >> 2) | 1U));
      case 4:  // denormal
        return Extended::FromBits(sign, Bits() >> (1 + Below(63)));
      case 5:  // pseudo-denormal
        return Extended::FromBits(sign, Extended::kIntegerBit | (Bits() >> (1 + Below(63))));
      case 6:  // unsupported: integer bit clear, exponent non-zero
        // The exponent runs from 1 to 0x7FFF, so this also covers infinity-like and NaN-like
        // encodings that lack the integer bit.
        return Extended::FromBits(static_cast<std::uint16_t>(sign | (1 + Below(0x7FFF))),
                                  Bits() >> 1);
      default:
        return Extended::DefaultNaN();
    }
  }

  Extended Value() {
    // One operand in ten is raw random bits, 12 in a hundred are special encodings, and the
    // remaining 78 combine a chosen exponent with a chosen significand.
    const unsigned pick = Below(100);
    if (pick < 10) {
      return Extended::FromBits(static_cast<std::uint16_t>(Bits()), Bits());
    }
    if (pick < 22) {
      return Special();
    }
    const std::uint16_t sign = Chance(50) ? 0x8000 : 0;
    const std::uint16_t exponent = Exponent();
    std::uint64_t sig = Significand();
    if (exponent == 0) {
      sig >>= Below(2) == 0 ? 0 : 1 + Below(63);  // pseudo-denormal or denormal
    }
    return Extended::FromBits(static_cast<std::uint16_t>(sign | exponent), sig);
  }

  // A second operand related to the first: near it (cancellation, equality),
  // or with an exponent that puts the result near a range edge.
  Extended Partner(Extended a, int exponentTarget, int direction) {
    // 45 in a hundred partners are unrelated to a, 25 aim at the exponent target, and 30 lie near
    // a. A zero target turns the aiming off and leaves 55 in a hundred near a.
    const unsigned pick = Below(100);
    if (pick < 45) {
      return Value();
    }
    const std::uint16_t sign = Chance(50) ? 0x8000 : 0;
    if (pick < 70 && exponentTarget != 0) {
      // exponent(a) + direction * exponent(b) ~ exponentTarget
      const int ea = a.BiasedExponent();
      // Solves for b's exponent, then spreads it by -4 to +4. For Mul the target is 16383 + 32766
      // = 49149; with ea = 28672, eb is about 20477, and the product's biased exponent 28672 +
      // 20477 - 16383 = 32766 is the largest finite one. For division the direction is -1: target
      // 16383 and ea = 20480 give eb = 4097, and the quotient again lands on 32766.
      int eb = direction * (exponentTarget - ea) + static_cast<int>(Below(9)) - 4;
      // Targets that no finite partner can reach are cut to the nearest end, so the result then
      // misses the edge; the value itself stays finite.
      eb = std::clamp(eb, 0, 0x7FFE);
      std::uint64_t sig = Significand();
      if (eb == 0) {
        sig >>= Below(64);
      }
      return Extended::FromBits(static_cast<std::uint16_t>(sign | eb), sig);
    }
    // near a: same or close exponent, significand perturbed a little
    const int ea = a.BiasedExponent();
    // Three in four keep a's exponent. The others move it by up to 65 either way, enough to push
    // one operand wholly below the 64-bit significand of the other. The bound 0x7FFF lets some
    // become infinities or NaNs.
    const int e =
        Below(4) == 0 ? std::clamp(ea + static_cast<int>(Below(131)) - 65, 0, 0x7FFF) : ea;
    std::uint64_t sig = a.Significand();
    if (Chance(50)) {
      // Each term is below 2^24, so the significand moves up or down by a small amount. Unsigned
      // wrap-around makes the negative differences work.
      sig += (Bits() >> (40 + Below(24))) - (Bits() >> (40 + Below(24)));
    }
    if (Chance(30)) {
      sig = (sig & ~std::uint64_t{0xFFF}) | (Bits() & 0xFFF);
    }
    // The perturbation may have cleared the integer bit, and a non-zero exponent without it is an
    // unsupported encoding. With exponent zero the bit is left as it is, since denormals lack it.
    if (e != 0) {
      sig |= Extended::kIntegerBit;
    }
    // Half the time the sign is a's, otherwise random, so three partners in four share a's sign:
    // subtraction mostly cancels, addition about one time in four.
    const std::uint16_t newSign =
        Chance(50) ? sign : static_cast<std::uint16_t>(a.SignExponent() & 0x8000);
    return Extended::FromBits(static_cast<std::uint16_t>(newSign | e), sig);
  }

  std::uint64_t DoubleBits() {
    const std::uint64_t sign = Chance(50) ? 0x8000000000000000ULL : 0;
    const std::uint64_t r = Bits();
    switch (Below(6)) {
      case 0:  // denormal
        // Shifting by at least 12 confines the bits to the 52-bit fraction, so the exponent field
        // stays zero.
        return sign | (r >> (12 + Below(52)));
      case 1:  // zero, infinity, NaNs
        switch (Below(4)) {
          case 0:
            return sign;
          case 1:
            return sign | 0x7FF0000000000000ULL;
          case 2:
            // The shift by 13 leaves 51 payload bits, just below the quiet bit that the constant
            // sets. In the signalling case that follows, the same shift keeps the quiet bit clear
            // and the forced low bit rules out infinity.
            return sign | 0x7FF8000000000000ULL | (r >> 13);
          default:
            return sign | 0x7FF0000000000000ULL | ((r >> 13) | 1U);
        }
      default:
        return r;
    }
  }

 private:
  std::mt19937_64 rng_;
};

struct Tally {
  std::uint64_t count = 0;
  std::uint64_t mismatches = 0;
  std::ostringstream first;
  // Every mismatch is counted, but only the first twelve are kept as text, so an operation that
  // fails on all of a million operands still gives a readable message.
  void Note(const std::string& line) {
    if (++mismatches <= 12) {
      first << "  " << line << "\n";
    }
  }
};

// Each random test builds its own OperandSource from seed_ plus a fixed offset (0 to 3 for the
// binary operations, 10 and 11 for the unary ones, 20 to 22 for the rest), so a test draws the
// same operands when run alone as in the whole suite.
class X87Differential : public ::testing::Test {
 protected:
  void SetUp() override {
    count_ = EnvCount("OHM_X87_DIFF_COUNT", 1000000);
    seed_ = EnvCount("OHM_X87_DIFF_SEED", 0x5EED0F87);
  }

  void Report(const char* op, Tally& tally) const {
    EXPECT_EQ(tally.mismatches, 0U) << op << ": " << tally.mismatches << " of " << tally.count
                                    << " differ (seed " << seed_ << "); first ones "
                                    << "(operands -> ours / x87):\n"
                                    << tally.first.str();
  }

  void RunBinary(const char* name, BinaryOp op,
                 const std::function<FpResult<Extended>(Extended, Extended)>& ours,
                 int exponentTarget, int direction) {
    OperandSource source(seed_ + static_cast<std::uint64_t>(op));
    Tally tally;
    for (std::uint64_t i = 0; i < count_; ++i) {
      const Extended a = source.Value();
      const Extended b =
          source.Chance(50) ? source.Value() : source.Partner(a, exponentTarget, direction);
      // Swapping puts the related partner first half the time. For division this also turns the
      // target round: a pair whose quotient sits near overflow gives, the other way, a biased
      // exponent near 0, at the denormal edge. If a equals b, both choices give the same pair.
      const Extended x = source.Chance(50) ? a : b;
      const Extended y = x == a ? b : a;
      const auto mine = ours(x, y);
      const auto ref = ReferenceBinary(op, x, y);
      ++tally.count;
      if (!(mine.value == ref.value) ||
          (mine.flags & kComparedFlags) != (ref.flags & kComparedFlags)) {
        tally.Note(x.ToHex() + " " + y.ToHex() + " -> " + mine.value.ToHex() + " " +
                   FlagText(mine.flags) + " / " + ref.value.ToHex() + " " + FlagText(ref.flags));
      }
    }
    Report(name, tally);
  }

  void RunUnary(const char* name, UnaryOp op,
                const std::function<FpResult<Extended>(Extended)>& ours) {
    OperandSource source(seed_ + 10 + static_cast<std::uint64_t>(op));
    Tally tally;
    for (std::uint64_t i = 0; i < count_; ++i) {
      Extended a = source.Value();
      // Half of the normal operands get an unbiased exponent from -2 to 65, from a quarter, which
      // rounds to zero, to values beyond 2^63, which are already integers. Zeros, NaNs and other
      // special encodings pass unchanged.
      if (op == UnaryOp::RoundToInteger && source.Chance(50) &&
          a.Classify() == Extended::Kind::Normal) {
        // near integers and halves: exponents where the binary point falls inside the significand
        a = Extended::FromBits(static_cast<std::uint16_t>((a.SignExponent() & 0x8000) |
                                                          (Extended::kBias - 2 + source.Below(68))),
                               a.Significand());
      }
      if (op == UnaryOp::Sqrt && source.Chance(30)) {
        // exact squares and their neighbours
        const std::uint64_t root = source.Bits() >> (32 + source.Below(16)) | 1U;
        // The root is odd and below 2^32, so its square fits in 64 bits without overflow.
        std::uint64_t square = root * root;
        // Adds -1, 0 or +1; for -1 the unsigned subtraction wraps and the addition wraps back.
        square += static_cast<std::uint64_t>(source.Below(3)) - 1;
        // A root of 1 with -1 added gives zero, which has no leading one to normalise and would
        // make the shift 64, undefined for a 64-bit value.
        if (square != 0) {
          const int shift = std::countl_zero(square);
          // The shift moves the leading one into the integer bit. The exponent is drawn freely, so
          // only one parity leaves an exact root: 9 becomes 0x9000000000000000, which with
          // unbiased exponent 3 is 9 and has root 3, but with exponent 4 is 18 and must raise PE.
          a = Extended::FromBits(
              static_cast<std::uint16_t>(Extended::kBias - 200 + source.Below(400)),
              square << shift);
        }
      }
      const auto mine = ours(a);
      const auto ref = ReferenceUnary(op, a);
      ++tally.count;
      if (!(mine.value == ref.value) ||
          (mine.flags & kComparedFlags) != (ref.flags & kComparedFlags)) {
        tally.Note(a.ToHex() + " -> " + mine.value.ToHex() + " " + FlagText(mine.flags) + " / " +
                   ref.value.ToHex() + " " + FlagText(ref.flags));
      }
    }
    Report(name, tally);
  }

  std::uint64_t count_ = 0;
  std::uint64_t seed_ = 0;
};

std::string Hex64(std::uint64_t v) {
  std::ostringstream out;
  out << std::hex << v;
  return out.str();
}

TEST_F(X87Differential, ReferenceComputesAOpB) {
  // Guards the operand order of the reference (AT&T syntax reverses some forms).
  const auto three = FromDouble(3.0).value;
  const auto one = FromDouble(1.0).value;
  EXPECT_EQ(ReferenceBinary(BinaryOp::Sub, three, one).value, FromDouble(2.0).value);
  EXPECT_EQ(ReferenceBinary(BinaryOp::Div, FromDouble(6.0).value, three).value,
            FromDouble(2.0).value);
}

// Every pair of a list of edge values: the range limits of both formats, the
// values around them, the ulps around 1, and each kind of special encoding.
TEST_F(X87Differential, EveryPairOfEdgeValues) {
  const char* const kEdges[] = {
      "0000:0000000000000000", "0000:0000000000000001", "0000:7fffffffffffffff",
      "0000:8000000000000000", "0000:ffffffffffffffff", "0001:8000000000000000",
      "0001:8000000000000001", "0001:ffffffffffffffff", "3fbf:8000000000000000",
      "3fbf:8000000000000001", "3fbe:ffffffffffffffff", "3ffe:8000000000000000",
      "3ffe:c000000000000000", "3fff:8000000000000000", "3fff:8000000000000001",
      "3fff:c000000000000000", "3fff:ffffffffffffffff", "4000:a000000000000000",
      "403d:ffffffffffffffff", "403e:ffffffffffffffff", "7ffe:8000000000000000",
      "7ffe:ffffffffffffffff", "7fbe:8000000000000000", "7fff:8000000000000000",
      "7fff:c000000000000000", "7fff:c000000000000001", "7fff:8000000000000001",
      "7fff:0000000000000000", "7fff:4000000000000000", "4000:0000000000000001",
      "43fe:fffffffffffffc00", "43fe:fffffffffffffbff", "43fe:fffffffffffff800",
      "43ff:8000000000000000", "3c01:8000000000000000", "3c00:ffffffffffffffff",
      "3c00:fffffffffffff800", "3c00:8000000000001800", "3bcd:8000000000000000",
      "3bcc:8000000000000000", "3bcc:8000000000000001", "3bcc:c000000000000000",
      "3bcb:ffffffffffffffff", "2000:8000000000000000", "5ffe:ffffffffffffffff",
  };
  std::vector<Extended> values;
  for (const char* text : kEdges) {
    const Extended x = Extended::FromHex(text).value_or(Extended{});
    values.push_back(x);
    values.push_back(Negate(x));
  }
  Tally tally;
  const std::pair<BinaryOp, FpResult<Extended> (*)(Extended, Extended)> binaries[] = {
      {BinaryOp::Add, &ohm::Add},
      {BinaryOp::Sub, &ohm::Sub},
      {BinaryOp::Mul, &ohm::Mul},
      {BinaryOp::Div, &ohm::Div}};
  for (const Extended a : values) {
    for (const Extended b : values) {
      for (const auto& [op, ours] : binaries) {
        const auto mine = ours(a, b);
        const auto ref = ReferenceBinary(op, a, b);
        ++tally.count;
        if (!(mine.value == ref.value) || mine.flags != ref.flags) {
          tally.Note("op " + std::to_string(static_cast<int>(op)) + " " + a.ToHex() + " " +
                     b.ToHex() + " -> " + mine.value.ToHex() + " " + FlagText(mine.flags) + " / " +
                     ref.value.ToHex() + " " + FlagText(ref.flags));
        }
      }
    }
    for (const UnaryOp op : {UnaryOp::Sqrt, UnaryOp::RoundToInteger}) {
      const auto mine = op == UnaryOp::Sqrt ? Sqrt(a) : RoundToInteger(a);
      const auto ref = ReferenceUnary(op, a);
      ++tally.count;
      if (!(mine.value == ref.value) || mine.flags != ref.flags) {
        tally.Note("unary " + a.ToHex() + " -> " + mine.value.ToHex() + " " + FlagText(mine.flags) +
                   " / " + ref.value.ToHex() + " " + FlagText(ref.flags));
      }
    }
    const auto mine = ToDouble(a);
    const auto ref = ReferenceToDouble(a);
    ++tally.count;
    if (std::bit_cast<std::uint64_t>(mine.value) != ref.value || mine.flags != ref.flags) {
      tally.Note("to double " + a.ToHex() + " -> " +
                 Hex64(std::bit_cast<std::uint64_t>(mine.value)) + " " + FlagText(mine.flags) +
                 " / " + Hex64(ref.value) + " " + FlagText(ref.flags));
    }
  }
  Report("edge values", tally);
}

// A zero exponent target disables the aiming in Partner, so the direction is unused and related
// operands lie near each other, where cancellation happens.
TEST_F(X87Differential, Add) { RunBinary("Add", BinaryOp::Add, &ohm::Add, 0, 1); }
TEST_F(X87Differential, Sub) { RunBinary("Sub", BinaryOp::Sub, &ohm::Sub, 0, 1); }
TEST_F(X87Differential, Mul) {
  // exponents summing near the overflow edge or the denormal range
  RunBinary("Mul", BinaryOp::Mul, &ohm::Mul, Extended::kBias + 0x7FFE, 1);
}
TEST_F(X87Differential, MulNearUnderflow) {
  // The product's biased exponent comes out around -20, so the result must be shifted about 20
  // places into the denormal range, where rounding and the UE flag are decided on the shortened
  // significand.
  RunBinary("Mul", BinaryOp::Mul, &ohm::Mul, Extended::kBias - 20, 1);
}
TEST_F(X87Differential, Div) {
  RunBinary("Div", BinaryOp::Div, &ohm::Div, 0x7FFE - Extended::kBias, -1);
}
TEST_F(X87Differential, DivNearUnderflow) {
  // Aims at a quotient with a biased exponent of about 20, slightly above the denormal range; the
  // swapped order gives about 32746, slightly below the overflow edge.
  RunBinary("Div", BinaryOp::Div, &ohm::Div, 20 - Extended::kBias, -1);
}
// Division by a prepared divisor (the reciprocal path), on the same operands.
FpResult<Extended> DivByPrepared(Extended a, Extended b) { return DivBy(a, Divisor(b)); }
TEST_F(X87Differential, DivByPreparedDivisor) {
  RunBinary("DivBy", BinaryOp::Div, &DivByPrepared, 0x7FFE - Extended::kBias, -1);
}
TEST_F(X87Differential, DivByPreparedDivisorNearUnderflow) {
  RunBinary("DivBy", BinaryOp::Div, &DivByPrepared, 20 - Extended::kBias, -1);
}
TEST_F(X87Differential, Sqrt) { RunUnary("Sqrt", UnaryOp::Sqrt, &ohm::Sqrt); }
TEST_F(X87Differential, RoundToInteger) {
  RunUnary("RoundToInteger", UnaryOp::RoundToInteger, &ohm::RoundToInteger);
}

TEST_F(X87Differential, ToDouble) {
  OperandSource source(seed_ + 20);
  Tally tally;
  for (std::uint64_t i = 0; i < count_; ++i) {
    Extended a = source.Value();
    // Half of the normal operands are moved to the edges of the double range. Three in ten of
    // those get exponent 1023 or 1024, where 1024 always overflows; the others get -1077 to -1020,
    // from below half the smallest denormal to just above the smallest normal.
    if (source.Chance(50) && a.Classify() == Extended::Kind::Normal) {
      // the double range's edges: overflow threshold, smallest normal, denormal precision
      const int exponent = source.Chance(30)
                               ? Extended::kBias + 1023 + static_cast<int>(source.Below(2))
                               : Extended::kBias - 1022 - 55 + static_cast<int>(source.Below(58));
      a = Extended::FromBits(static_cast<std::uint16_t>((a.SignExponent() & 0x8000) | exponent),
                             a.Significand());
    }
    const auto mine = ToDouble(a);
    const auto ref = ReferenceToDouble(a);
    const auto mineBits = std::bit_cast<std::uint64_t>(mine.value);
    ++tally.count;
    if (mineBits != ref.value || (mine.flags & kComparedFlags) != (ref.flags & kComparedFlags)) {
      tally.Note(a.ToHex() + " -> " + Hex64(mineBits) + " " + FlagText(mine.flags) + " / " +
                 Hex64(ref.value) + " " + FlagText(ref.flags));
    }
  }
  Report("ToDouble", tally);
}

TEST_F(X87Differential, FromDouble) {
  OperandSource source(seed_ + 21);
  Tally tally;
  for (std::uint64_t i = 0; i < count_; ++i) {
    const std::uint64_t d = source.DoubleBits();
    const auto mine = FromDouble(std::bit_cast<double>(d));
    const auto ref = ReferenceFromDouble(d);
    ++tally.count;
    if (!(mine.value == ref.value) ||
        (mine.flags & kComparedFlags) != (ref.flags & kComparedFlags)) {
      tally.Note(Hex64(d) + " -> " + mine.value.ToHex() + " " + FlagText(mine.flags) + " / " +
                 ref.value.ToHex() + " " + FlagText(ref.flags));
    }
  }
  Report("FromDouble", tally);
}

#elif OHM_HOST_X87  // an x87 under emulation

// A plain TEST, because the fixture class of the same name is compiled only in the branch that
// runs the comparison. The suite then shows up as skipped instead of being absent.
TEST(X87Differential, NeedsARealX87) {
  GTEST_SKIP() << "skipped: this build runs under a CPU emulator, whose x87 does not raise "
                  "the denormal-operand flag (DE); the comparison runs on a real x87 only";
}

#else  // !OHM_HOST_X87

TEST(X87Differential, NeedsAnX87Host) {
  GTEST_SKIP() << "skipped: this host has no x87 unit with 64-bit extended long double "
                  "to compare against (x86 or x86-64 with GCC or Clang only)";
}

#endif

}  // namespace
}  // namespace ohm
