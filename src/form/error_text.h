// What an error box says, and which errors get one: the rules every shell
// applies before any drawing (click_effects.h puts them together for a click).
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "form/code_page.h"

namespace ohm {

// The text of the standard error box: the message, with a "." appended when
// its last character has a code above that of "." (0x2E). A multi-byte
// character counts as one, its lead byte deciding. A message ending in ".",
// in a space, a control character or one of "!" to "-" stays as it is; an
// empty message stays empty.
std::string ErrorBoxText(std::string_view message, const CodePage& codePage = Utf8CodePage());

// Longest caption of an error box, in bytes: the title as the window holds it.
inline constexpr std::size_t kCaptionLimit = 255;
std::string ErrorBoxCaption(std::string_view applicationTitle);

// What HandleError does with an error that left a message's handling.
enum class ErrorAction {
  kSilent,       // an EAbort (or a class derived from it): a silent stop
  kShowError,    // any other Exception: the standard error box
  kShowGeneric,  // anything else: the generic report
};
ErrorAction ClassifyError(const std::exception_ptr& error);

// The text of the generic report of an error that is not an Exception: its
// what() text where it is a std::exception, else a fixed notice.
std::string GenericErrorText(const std::exception_ptr& error);

// The entry function's guarded block. Runs body; an Exception that leaves it
// is shown with showError, anything else as an Exception with an empty
// message. Returns body's result, or 1 after an error was shown: a start that
// failed is reported to the caller as a failure.
template <typename Body, typename ShowError>
int RunGuarded(Body&& body, ShowError&& showError) {
  try {
    try {
      return body();
    } catch (const Exception&) {
      throw;
    } catch (...) {
      throw Exception(std::string());
    }
  } catch (const Exception& error) {
    showError(error);
  }
  return 1;
}

}  // namespace ohm
