#include "form/error_text.h"

namespace ohm {

std::string ErrorBoxText(std::string_view message, const CodePage& codePage) {
  std::string text(message);
  if (text.empty()) {
    return text;
  }
  const auto lead = static_cast<unsigned char>(text[LastCharStart(text, codePage)]);
  if (lead > static_cast<unsigned char>('.')) {
    text += '.';
  }
  return text;
}

std::string ErrorBoxCaption(std::string_view applicationTitle) {
  return std::string(applicationTitle.substr(0, kCaptionLimit));
}

ErrorAction ClassifyError(const std::exception_ptr& error) {
  if (!error) {
    return ErrorAction::kSilent;
  }
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return ErrorAction::kSilent;
  } catch (const Exception&) {
    return ErrorAction::kShowError;
  } catch (...) {
    return ErrorAction::kShowGeneric;
  }
}

std::string GenericErrorText(const std::exception_ptr& error) {
  if (!error) {
    return "Unknown error";
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace ohm
