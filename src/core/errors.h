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

// The floating-point faults: each class carries its own fixed message.
template <const char* kClassName, const char* kMessage>
class EMathErrorKind : public EMathError {
 public:
  explicit EMathErrorKind(std::uint32_t exceptionCode) : EMathError(kMessage, exceptionCode) {}
  [[nodiscard]] const char* ClassName() const noexcept override { return kClassName; }
};

namespace math_error_text {
inline constexpr char kInvalidOpName[] = "EInvalidOp";
inline constexpr char kInvalidOp[] = "Invalid floating point operation";
inline constexpr char kZeroDivideName[] = "EZeroDivide";
inline constexpr char kZeroDivide[] = "Floating point division by zero";
inline constexpr char kOverflowName[] = "EOverflow";
inline constexpr char kOverflow[] = "Floating point overflow";
inline constexpr char kUnderflowName[] = "EUnderflow";
inline constexpr char kUnderflow[] = "Floating point underflow";
}  // namespace math_error_text

using EInvalidOp = EMathErrorKind<math_error_text::kInvalidOpName, math_error_text::kInvalidOp>;
using EZeroDivide = EMathErrorKind<math_error_text::kZeroDivideName, math_error_text::kZeroDivide>;
using EOverflow = EMathErrorKind<math_error_text::kOverflowName, math_error_text::kOverflow>;
using EUnderflow = EMathErrorKind<math_error_text::kUnderflowName, math_error_text::kUnderflow>;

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
