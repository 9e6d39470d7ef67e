// The floating-point unit: control word, sticky exception flags, and the
// rule that turns a flag whose exception is unmasked into an error at the
// step that raised it.
//
// All arithmetic of the calculations goes through the unit of the (one) GUI
// thread, so that a fault surfaces at the step that caused it and nothing of
// the calculation after that step runs.
#pragma once

#include <cstdint>

#include "core/extended.h"

namespace ohm {

// Invalid, zero-divide and overflow are faults; denormal, underflow and
// precision are masked; 64-bit significands; rounding to nearest.
inline constexpr std::uint16_t DefaultFloatControl = 0x1332;
// The text-to-number conversion's own word: all six exceptions masked.
inline constexpr std::uint16_t ConversionFloatControl = 0x133F;

class FloatUnit {
 public:
  [[nodiscard]] std::uint16_t ControlWord() const { return controlWord_; }
  void LoadControlWord(std::uint16_t word) { controlWord_ = word; }
  [[nodiscard]] FpFlags Flags() const { return flags_; }
  void ClearFlags() { flags_ = 0; }
  // Empties the unit, clears every flag and loads DefaultFloatControl.
  void Reset();

  // One step each. The flags raised are added to the sticky flags; when one of
  // them is unmasked in the control word, the unit is reset and the mapped
  // error (EInvalidOp, EZeroDivide, EOverflow, EUnderflow) is thrown.
  Extended Add(Extended a, Extended b);
  Extended Sub(Extended a, Extended b);
  Extended Mul(Extended a, Extended b);
  Extended Div(Extended a, Extended b);
  Extended DivBy(Extended a, const Divisor& b);
  Extended Sqrt(Extended a);
  Extended RoundToInteger(Extended a);
  double ToDouble(Extended a);
  Extended FromDouble(double d);

  // Applies the flags of a step computed elsewhere (the rule above).
  void Raise(FpFlags flags);

 private:
  // A step's value, once its flags are applied.
  template <class T>
  T Take(const FpResult<T>& step) {
    Raise(step.flags);
    return step.value;
  }

  std::uint16_t controlWord_ = DefaultFloatControl;
  FpFlags flags_ = 0;
};

namespace detail {
// Constant-initialised and trivially destroyed, so reached without a call.
inline thread_local FloatUnit threadFloatUnit;
}  // namespace detail

// The unit of the calling thread.
inline FloatUnit& ThreadFloatUnit() { return detail::threadFloatUnit; }

// Empties the calling thread's unit, clears its flags and loads DefaultFloatControl.
void ResetFloatUnit();

// Saves the control word, clears the flags and loads a word of its own for
// the lifetime of the guard; on the way out, also when an error leaves,
// clears the flags and loads the saved word again.
class ScopedFloatControl {
 public:
  explicit ScopedFloatControl(std::uint16_t word) : saved_(ThreadFloatUnit().ControlWord()) {
    FloatUnit& unit = ThreadFloatUnit();
    unit.ClearFlags();
    unit.LoadControlWord(word);
  }
  ~ScopedFloatControl() {
    FloatUnit& unit = ThreadFloatUnit();
    unit.ClearFlags();
    unit.LoadControlWord(saved_);
  }
  ScopedFloatControl(const ScopedFloatControl&) = delete;
  ScopedFloatControl& operator=(const ScopedFloatControl&) = delete;

 private:
  std::uint16_t saved_;
};

}  // namespace ohm
