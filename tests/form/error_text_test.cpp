#include "form/error_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace ohm {
namespace {

struct TextCase {
  const char* name;
  std::string message;
  std::string shown;
};

TEST(ErrorBoxText, PeriodRule) {
  const TextCase cases[] = {
      {"convert error", "'abc' is not a valid floating point value",
       "'abc' is not a valid floating point value."},
      {"math error", "Floating point division by zero", "Floating point division by zero."},
      {"ends in a full stop", "Done.", "Done."},
      {"ends in a parenthesis", "(see above)", "(see above)"},
      {"ends in a hyphen", "half-", "half-"},
      {"ends in a comma", "a,", "a,"},
      {"ends in '!'", "Stop!", "Stop!"},
      {"ends in a space", "trailing ", "trailing "},
      {"ends in a line break", "line\n", "line\n"},
      {"ends in '/', just above '.'", "a/", "a/."},
      {"ends in a digit", "code 7", "code 7."},
      {"ends in a letter", "x", "x."},
      {"Cyrillic two-byte letter", "\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0",
       "\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0."},
      {"three-byte character", "\xE2\x80\x94", "\xE2\x80\x94."},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.name;
  }
}

TEST(ErrorBoxText, LeadByteOfTheLastCharacterDecides) {
  // A code page in which 0x81 leads two-byte characters: the trailing byte
  // ',' (below '.') doesn't decide; the lead byte 0x81 (above '.') does.
  CodePage codePage = Utf8CodePage();
  codePage.CharLength = [](unsigned char lead) -> std::size_t { return lead == 0x81 ? 2 : 1; };
  EXPECT_EQ(ErrorBoxText("x\x81,", codePage), "x\x81,.");
  EXPECT_EQ(ErrorBoxText("x,", codePage), "x,");
}

TEST(ErrorBoxCaption, CutTo255Bytes) {
  EXPECT_EQ(ErrorBoxCaption("Ohmcalc"), "Ohmcalc");
  EXPECT_EQ(ErrorBoxCaption(std::string(300, 'a')), std::string(255, 'a'));
}

TEST(ClassifyError, AbortSilentExceptionShownOthersGeneric) {
  EXPECT_EQ(ClassifyError(std::make_exception_ptr(EAbort())), ErrorAction::kSilent);
  EXPECT_EQ(ClassifyError(std::make_exception_ptr(Exception("x"))), ErrorAction::kShowError);
  EXPECT_EQ(ClassifyError(std::make_exception_ptr(EConvertError("x"))), ErrorAction::kShowError);
  EXPECT_EQ(ClassifyError(std::make_exception_ptr(EZeroDivide(kStatusFloatDivideByZero))),
            ErrorAction::kShowError);
  EXPECT_EQ(ClassifyError(std::make_exception_ptr(std::runtime_error("x"))),
            ErrorAction::kShowGeneric);
  EXPECT_EQ(ClassifyError(std::make_exception_ptr(42)), ErrorAction::kShowGeneric);
  EXPECT_EQ(GenericErrorText(std::make_exception_ptr(std::runtime_error("disk"))), "disk");
  EXPECT_EQ(GenericErrorText(std::make_exception_ptr(42)), "Unknown error");
}

TEST(RunGuarded, ExceptionShownOtherErrorsShownEmptyFailureExitsOne) {
  std::string shown = "<none>";
  auto show = [&](const Exception& e) { shown = e.Message(); };

  EXPECT_EQ(RunGuarded([] { return 0; }, show), 0);
  EXPECT_EQ(shown, "<none>");

  EXPECT_EQ(RunGuarded([]() -> int { throw EConvertError("bad"); }, show), 1);
  EXPECT_EQ(shown, "bad");

  // The entry function shows an EAbort too (unlike HandleError).
  EXPECT_EQ(RunGuarded([]() -> int { throw EAbort(); }, show), 1);
  EXPECT_EQ(shown, "Operation aborted");

  shown = "<none>";
  EXPECT_EQ(RunGuarded([]() -> int { throw std::runtime_error("lost"); }, show), 1);
  EXPECT_EQ(shown, "");
}

}  // namespace
}  // namespace ohm
