#include "form/application_title.h"

#include <gtest/gtest.h>

#include <string>

namespace ohm {
namespace {

struct TitleCase {
  const char* name;
  std::string path;
  std::string title;
};

TEST(ApplicationTitle, FormedFromTheProgramPath) {
  // As on Linux: both separators; the first character keeps its case.
  const TitleCase cases[] = {
      {"Linux binary", "/usr/local/bin/ohmcalc", "ohmcalc"},
      {"DOS name", "C:\\PROGRA~1\\ZODOVADI.EXE", "Zodovadi"},
      {"cut at the first full stop", "C:\\Tools\\Ohm.Meter.exe", "Ohm"},
      {"no full stop, lower-cased after the first", "/opt/OhmCALC", "Ohmcalc"},
      {"full stop in a directory", "/opt/ohm.d/calc", "calc"},
      {"backslash also counts on Linux", "/tmp/a\\Bc", "Bc"},
      {"leading full stop", "/home/u/.hidden", ""},
      {"no directory", "ohmcalc.exe", "ohmcalc"},
      {"one character", "/x/q", "q"},
      {"first letter kept", "/bin/zODOVADI", "zodovadi"},
      {"first character not a letter", "/bin/7Zip", "7zip"},
      {"ends in a separator", "/bin/", ""},
      {"Cyrillic name keeps its bytes", "/bin/\xD0\x9E\xD0\xBC.exe", "\xD0\x9E\xD0\xBC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplicationTitle(c.path, Utf8CodePage(), "\\/"), c.title) << c.name;
  }
}

TEST(ApplicationTitle, WindowsRuleKeepsTheFirstCharacter) {
  const TitleCase cases[] = {
      {"DOS name", "C:\\BIN\\ZODOVADI.EXE", "Zodovadi"},
      {"lower-case file", "C:\\bin\\ohmcalc.exe", "ohmcalc"},
      {"capital file", "C:\\bin\\Ohmcalc.exe", "Ohmcalc"},
      {"slash is no separator there", "C:\\bin\\a/B.exe", "a/b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplicationTitle(c.path, Utf8CodePage(), "\\"), c.title) << c.name;
  }
}

TEST(ApplicationTitle, PathIsCutTo255BytesFirst) {
  // The full stop at byte 256 is past the cut, so the name is used whole.
  const std::string dir = "/" + std::string(240, 'd') + "/";
  const std::string name = std::string(255 - dir.size(), 'N');
  ASSERT_EQ(dir.size() + name.size(), 255U);
  std::string expected(name.size(), 'n');
  expected[0] = 'N';
  EXPECT_EQ(ApplicationTitle(dir + name + ".exe", Utf8CodePage(), "/"), expected);
  // A separator past the cut doesn't count either.
  EXPECT_EQ(ApplicationTitle(dir + name + "/Other", Utf8CodePage(), "/"), expected);
}

TEST(ApplicationTitle, UsesTheCodePageSteps) {
  // A code page whose OEM step maps '#' to a backslash and whose lower case
  // maps 'Q' to '!', and in which 0x81 leads a two-byte character.
  CodePage codePage{
      [](std::string_view text) {
        std::string out(text);
        for (char& c : out) {
          c = c == '#' ? '\\' : c;
        }
        return out;
      },
      [](std::string_view text) {
        std::string out(text);
        for (char& c : out) {
          c = c == 'Q' ? '!' : c;
        }
        return out;
      },
      [](unsigned char lead) -> std::size_t { return lead == 0x81 ? 2 : 1; },
  };
  EXPECT_EQ(ApplicationTitle("dir#QQQ.EXE", codePage, "\\"), "Q!!");
  // 0x81 0x5C is one character: its trailing byte is no backslash, and 0x81
  // 0x2E no full stop.
  EXPECT_EQ(ApplicationTitle("a\\b\x81\\c", codePage, "\\"), "b\x81\\c");
  EXPECT_EQ(ApplicationTitle("Ab\x81.c.d", codePage, "\\"), "Ab\x81.c");
}

}  // namespace
}  // namespace ohm
