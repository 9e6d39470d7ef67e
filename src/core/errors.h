// The error class tree. Every failure of the calculator is one of these,
// raised where it happens; the class names the kind, the message is what the
// error box shows.
//
//   Exception
//   ├── EAbort          a silent stop (never shown by the message handling)
//   ├── EConvertError   a text that is not a number
//   └── EExternal       a processor or system fault
//       └── EMathError  a floating-point fault
//           ├── EInvalidOp, EZeroDivide, EOverflow, EUnderflow
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace ohm {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  [[nodiscard]] const std::string& Message() const noexcept { return message_; }
  [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }
  // Class name as users and the batch evaluator know it ("EConvertError").
  [[nodiscard]] virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  [[nodiscard]] const char* ClassName() const noexcept override { return "EAbort"; }
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
  [[nodiscard]] const char* ClassName() const noexcept override { return "EConvertError"; }
};

// Base of the errors made from processor and system faults; keeps the fault's
// exception code (the record of the fault).
class EExternal : public Exception {
 public:
  EExternal(std::string message, std::uint32_t exceptionCode)
      : Exception(std::move(message)), exceptionCode_(exceptionCode) {}
  [[nodiscard]] std::uint32_t ExceptionCode() const noexcept { return exceptionCode_; }
  [[nodiscard]] const char* ClassName() const noexcept override { return "EExternal"; }

 private:
  std::uint32_t exceptionCode_;
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
  [[nodiscard]] const char* ClassName() const noexcept override { return "EMathError"; }
};

#define OHM_MATH_ERROR_CLASS(Name, Text)                                          \
  class Name : public EMathError {                                                \
   public:                                                                        \
    explicit Name(std::uint32_t exceptionCode) : EMathError(Text, exceptionCode) {} \
    [[nodiscard]] const char* ClassName() const noexcept override { return #Name; } \
  };
OHM_MATH_ERROR_CLASS(EInvalidOp, "Invalid floating point operation")
OHM_MATH_ERROR_CLASS(EZeroDivide, "Floating point division by zero")
OHM_MATH_ERROR_CLASS(EOverflow, "Floating point overflow")
OHM_MATH_ERROR_CLASS(EUnderflow, "Floating point underflow")
#undef OHM_MATH_ERROR_CLASS

// Windows exception codes of the x87 faults.
inline constexpr std::uint32_t kStatusFloatDenormalOperand = 0xC000008D;
inline constexpr std::uint32_t kStatusFloatDivideByZero = 0xC000008E;
inline constexpr std::uint32_t kStatusFloatInexactResult = 0xC000008F;
inline constexpr std::uint32_t kStatusFloatInvalidOperation = 0xC0000090;
inline constexpr std::uint32_t kStatusFloatOverflow = 0xC0000091;
inline constexpr std::uint32_t kStatusFloatStackCheck = 0xC0000092;
inline constexpr std::uint32_t kStatusFloatUnderflow = 0xC0000093;

// Raises the error class that a floating-point fault code maps to. Returns
// normally (raising nothing) for a code that is not a floating-point fault.
void RaiseFloatFault(std::uint32_t exceptionCode);

}  // namespace ohm
