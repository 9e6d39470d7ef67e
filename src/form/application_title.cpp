#include "form/application_title.h"

namespace ohm {

std::string ApplicationTitle(std::string_view programPath, const CodePage& codePage,
                             std::string_view separators) {
  std::string text = codePage.OemToAnsi(programPath.substr(0, kTitlePathLimit));

  // One walk over whole characters finds the last separator and, after it,
  // the first full stop.
  std::size_t nameStart = 0;
  std::size_t firstStop = std::string::npos;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    std::size_t length = codePage.CharLength(static_cast<unsigned char>(c));
    length = length == 0 ? 1 : length;
    if (length == 1 && separators.find(c) != std::string_view::npos) {
      nameStart = at + 1;
      firstStop = std::string::npos;
    } else if (length == 1 && c == '.' && firstStop == std::string::npos) {
      firstStop = at;
    }
    at += length;
  }
  const std::size_t end = firstStop == std::string::npos ? text.size() : firstStop;
  text = text.substr(nameStart, end - nameStart);

  if (text.size() > 1) {
    text.replace(1, std::string::npos, codePage.LowerCase(std::string_view(text).substr(1)));
  }
  return text;
}

}  // namespace ohm
