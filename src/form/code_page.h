// How the shells see the 8-bit text of paths, fields and messages. In the Qt
// shell and the web page that text is UTF-8 and the steps below are the plain
// ones; the Win32 shell passes the ANSI code page's own functions
// (OemToCharA, CharLowerA, IsDBCSLeadByte), so that all three shells form
// titles and messages by the same rules.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ohm {

struct CodePage {
  // Converts a whole text from the OEM character set to the ANSI one.
  std::function<std::string(std::string_view)> OemToAnsi;
  // Lower-cases a text by the rules of the user's language.
  std::function<std::string(std::string_view)> LowerCase;
  // Number of bytes of the character that starts with this byte (1 or more).
  std::function<std::size_t(unsigned char leadByte)> CharLength;
};

// Identity OEM step, ASCII lower-casing, UTF-8 character lengths.
const CodePage& Utf8CodePage();

// The byte length of a UTF-8 character from its lead byte: 2, 3 or 4 for the
// lead bytes of multi-byte sequences, 1 for everything else (ASCII, stray
// continuation bytes and bytes that never start a sequence).
std::size_t Utf8CharLength(unsigned char leadByte);

// Lower-cases the ASCII letters A-Z; every other byte stays.
std::string AsciiLowerCase(std::string_view text);

// Splits text into its characters by the code page and returns the offset at
// which the last one starts (text.size() for an empty text). A character cut
// off by the end of the text still counts as one.
std::size_t LastCharStart(std::string_view text, const CodePage& codePage);

}  // namespace ohm
