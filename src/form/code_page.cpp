#include "form/code_page.h"

namespace ohm {

std::size_t Utf8CharLength(unsigned char leadByte) {
  if (leadByte >= 0xC2 && leadByte <= 0xDF) {
    return 2;
  }
  if (leadByte >= 0xE0 && leadByte <= 0xEF) {
    return 3;
  }
  if (leadByte >= 0xF0 && leadByte <= 0xF4) {
    return 4;
  }
  return 1;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

const CodePage& Utf8CodePage() {
  static const CodePage codePage{
      [](std::string_view text) { return std::string(text); },
      AsciiLowerCase,
      Utf8CharLength,
  };
  return codePage;
}

std::size_t LastCharStart(std::string_view text, const CodePage& codePage) {
  // Walk forward from the start: only the lead byte of a character tells how
  // long it is, so the last one can't be found by looking backwards.
  std::size_t start = text.size();
  for (std::size_t at = 0; at < text.size();) {
    start = at;
    const std::size_t length = codePage.CharLength(static_cast<unsigned char>(text[at]));
    at += length == 0 ? 1 : length;
  }
  return start;
}

}  // namespace ohm
