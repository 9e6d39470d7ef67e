// The message boxes' line breaking, with a made-up font: every byte is 10
// pixels wide, except where a test says otherwise.
#include "form/text_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace ohm {
namespace {

int TenPerByte(std::string_view text) { return static_cast<int>(text.size()) * 10; }

std::size_t SingleByte(unsigned char /*leadByte*/) { return 1; }

std::string Wrap(std::string_view text, int maxWidth) {
  return WrapToWidth(text, maxWidth, TenPerByte, SingleByte);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(WrapToWidth, BreaksAtTheLastSpaceThatFitsAndCutsUnbrokenRuns) {
  struct Case {
    const char* text;
    int maxWidth;
    const char* wrapped;
  };
  const Case cases[] = {
      {"short text", 100, "short text"},
      {"", 100, ""},
      // Exactly the width fits.
      {"0123456789", 100, "0123456789"},
      {"one two three four", 100, "one two\nthree four"},
      // The space right after the part that fits is the break.
      {"abcde fghij", 50, "abcde\nfghij"},
      // A run without spaces is cut after its last character that fits.
      {"01234567890123456789012", 100, "0123456789\n0123456789\n012"},
      // A long run after a word: the word ends its line, the run is cut.
      {"'0123456789012x' is wrong", 100, "'012345678\n9012x' is\nwrong"},
      // Breaks in the text stay; each line is wrapped by itself.
      {"ab cd\nef gh ij", 50, "ab cd\nef gh\nij"},
      {"ab cd ef\r\ngh", 50, "ab cd\nef\r\ngh"},
      // A closing space takes no line of its own.
      {"abcde ", 50, "abcde "},
      // A character wider than the line still goes on, one to a line.
      {"abc", 5, "a\nb\nc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wrap(c.text, c.maxWidth), c.wrapped) << c.text << " at " << c.maxWidth;
  }
}

TEST(WrapToWidth, TheLongErrorTextKeepsEveryCharacterOnLinesThatFit) {
  // The error text for 250 digits and an "x" in a field, as the box shows it.
  const std::string digits(250, '7');
  const std::string text = "'" + digits + "x' is not a valid floating point value.";
  const std::string wrapped = Wrap(text, 800);
  for (const std::string& line : Lines(wrapped)) {
    EXPECT_LE(TenPerByte(line), 800) << line;
  }
  // Only line breaks were put in: runs are cut, spaces become breaks.
  std::string back = wrapped;
  std::string original = text;
  back.erase(std::remove_if(back.begin(), back.end(), [](char c) { return c == '\n' || c == ' '; }),
             back.end());
  original.erase(std::remove(original.begin(), original.end(), ' '), original.end());
  EXPECT_EQ(back, original);
  EXPECT_EQ(Lines(wrapped).size(), 4U);
}

TEST(WrapToWidth, ATwoByteCharacterIsNeverCut) {
  // A double-byte code page: 0x81 starts a character of two bytes.
  const auto charLength = [](unsigned char leadByte) -> std::size_t {
    return leadByte == 0x81 ? 2 : 1;
  };
  const std::string text = "a\x81\x40\x81\x40\x81\x40";
  EXPECT_EQ(WrapToWidth(text, 20, TenPerByte, charLength), "a\n\x81\x40\n\x81\x40\n\x81\x40");
}

TEST(WrapToWidth, MeasuresWithTheCallersFont) {
  // Proportional widths: "W" is wide, "i" narrow.
  const auto width = [](std::string_view text) {
    int total = 0;
    for (char c : text) {
      total += c == 'W' ? 20 : c == 'i' ? 4 : 10;
    }
    return total;
  };
  EXPECT_EQ(WrapToWidth("iiiiiiiiii WWW", 40, width, SingleByte), "iiiiiiiiii\nWW\nW");
}

}  // namespace
}  // namespace ohm
