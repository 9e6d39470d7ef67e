// The Win32 shell's text rules on the ANSI code page of a Russian system
// (1251; the tests run with LANG=ru_RU.UTF-8 under Wine), and the start-up
// show state, and the decimal separator of an empty setting.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "core/number_text.h"
#include "core/quantity_calc.h"
#include "form/application_title.h"
#include "form/error_text.h"
#include "form/window_rules.h"
#include "platform/platform.h"
#include "shell/win32/ansi_text.h"

namespace ohm::win32 {
namespace {

class RussianCodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 1251U) << "these tests need the Russian ANSI code page (LANG=ru_RU.UTF-8)";
  }
};

TEST_F(RussianCodePage, CaptionsBecomeCodePage1251) {
  // "Рассчёт" in code page 1251: one byte per letter, ё = 0xB8.
  EXPECT_EQ(Utf8ToAnsi("Рассчёт"), "\xD0\xE0\xF1\xF1\xF7\xB8\xF2");
  EXPECT_EQ(Utf8ToAnsi("Рассчёт.Эм.Чего-то там").size(), 22U);
  EXPECT_EQ(Utf8ToAnsi("0"), "0");
  EXPECT_EQ(Utf8ToAnsi(""), "");
}

TEST_F(RussianCodePage, ACharacterTheCodePageLacksBecomesTheDefaultCharacter) {
  // The Greek alpha has no place in code page 1251.
  EXPECT_EQ(Utf8ToAnsi("a\xCE\xB1z"), "a?z");
}

TEST_F(RussianCodePage, ApplicationTitleUsesTheCodePagesOwnSteps) {
  const auto title = [](std::string_view path) {
    return ApplicationTitle(path, AnsiCodePage(), "\\");
  };
  EXPECT_EQ(title("C:\\BIN\\ZODOVADI.EXE"), "Zodovadi");
  EXPECT_EQ(title("C:\\Tools\\Ohm.Meter.exe"), "Ohm");
  EXPECT_EQ(title("C:\\my.dir\\ohmcalc.exe"), "ohmcalc");
  EXPECT_EQ(title("C:\\bin\\.hidden"), "");
  // CharLowerA lower-cases Cyrillic capitals of code page 1251 (Р = 0xD0 -> р = 0xF0),
  // the first character keeps its case; OemToCharA has already mapped the
  // OEM bytes (866: 0x90 = Р) to their ANSI letters.
  EXPECT_EQ(title("C:\\\x90\x90.exe"), "\xD0\xF0");
}

TEST_F(RussianCodePage, ErrorTextEndingInACyrillicLetterGetsAPeriod) {
  EXPECT_EQ(ErrorBoxText("\xD0\xE0\xF1", AnsiCodePage()), "\xD0\xE0\xF1.");
  EXPECT_EQ(ErrorBoxText("Floating point overflow", AnsiCodePage()), "Floating point overflow.");
  EXPECT_EQ(ErrorBoxText("(x)", AnsiCodePage()), "(x)");
}

TEST(StartupShowState, TheRulesShowCommandsAreWindowsOwn) {
  // The rule itself is tested with the form's rules; here its numbers.
  EXPECT_EQ(platform::kShowDefault, SW_SHOWDEFAULT);
  EXPECT_EQ(kShowMaximized, SW_SHOWMAXIMIZED);
  EXPECT_EQ(kShowMinNoActivate, SW_SHOWMINNOACTIVE);
}

// The user's decimal separator set to nothing: no separator, so "." (a NUL
// taken for it would cut every written number at its separator).
TEST(DecimalSeparator, AnEmptySettingGivesThePoint) {
  std::array<char, 8> saved{};
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved.data(),
                           static_cast<int>(saved.size())),
            0);
  if (SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, "") == 0) {
    GTEST_SKIP() << "this system refuses an empty decimal separator setting";
  }
  SetThreadLocale(LOCALE_USER_DEFAULT);
  std::array<char, 8> empty{'x'};
  const int emptyCount = GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL, empty.data(),
                                        static_cast<int>(empty.size()));
  const std::optional<char> separator = platform::LocaleDecimalSeparator();
  LoadNumberFormat();
  const char loaded = DecimalChar();
  const std::string written = CalcResistance("5", "10");
  SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved.data());
  LoadNumberFormat();
  // The setting really was empty: the call counted its terminator alone.
  EXPECT_EQ(emptyCount, 1);
  EXPECT_EQ(separator, std::nullopt);
  EXPECT_EQ(loaded, '.');
  EXPECT_EQ(written, "2.5");
}

}  // namespace
}  // namespace ohm::win32
