// The math library's report: its text, its caption, and its presenter.
#include "core/math_report.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace ohm {
namespace {

// The caption keeps the extension: "core_tests.exe" on Windows.
#ifdef _WIN32
constexpr const char* kTestProgramFileName = "core_tests.exe";
#elif defined(__EMSCRIPTEN__)
constexpr const char* kTestProgramFileName = "core_tests.js";  // the script Node runs
#else
constexpr const char* kTestProgramFileName = "core_tests";
#endif

// The cut falls on the joined text, not on the function name: 70 letters plus ": DOMAIN " make 79
// characters, so "error" is lost whole, while a name of 100 letters leaves no room for the kind.
TEST(MathReport, TextIsFunctionAndKindCutTo79Characters) {
  EXPECT_EQ(MathReportText("sqrt", "DOMAIN"), "sqrt: DOMAIN error");
  const std::string longName(100, 'f');
  const std::string text = MathReportText(longName, "DOMAIN");
  EXPECT_EQ(text.size(), 79U);
  EXPECT_EQ(text, std::string(79, 'f'));
  EXPECT_EQ(MathReportText(std::string(70, 'g'), "DOMAIN"), std::string(70, 'g') + ": DOMAIN ");
}

TEST(MathReport, CaptionIsTheProgramFileName) {
  // The parts add up to 3 + 100 + 9 + 60 = 172 characters. CALC.EXE ends at character 112, so a
  // cut at 127 keeps 15 of the 60 x's in the caption.
  const std::string longPath = "C:\\" + std::string(100, 'd') + "\\CALC.EXE" + std::string(60, 'x');
  ASSERT_EQ(longPath.size(), 172U);
  const struct {
    std::string path;
    std::string caption;
  } cases[] = {
      {"C:\\PROGRA~1\\CALC.EXE", "CALC.EXE"},
      {"/usr/bin/ohmcalc", "ohmcalc"},
      {"C:CALC.EXE", "CALC.EXE"},
      {"calc.exe", "calc.exe"},
      {"C:\\dir/sub\\Calc.Exe", "Calc.Exe"},
      {"dir\\", ""},
      {"", ""},
      // cut to 127 characters first: the name is whatever follows the last
      // separator within them
      {longPath, "CALC.EXE" + std::string(127 - 112, 'x')},
      {std::string(200, 'a') + "\\CALC.EXE", std::string(127, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MathReportCaption(c.path), c.caption);
  }
}

TEST(MathReport, PresenterGetsTextAndCaption) {
  std::string seenText;
  std::string seenCaption;
  int calls = 0;
  // The lambda holds references to this test's locals, so the previous presenter has to be back in
  // place before they go out of scope.
  const auto previous =
      SetMathReportPresenter([&](const std::string& text, const std::string& caption) {
        seenText = text;
        seenCaption = caption;
        ++calls;
      });
  ReportMathError("sqrt", "DOMAIN");
  SetMathReportPresenter(previous);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenText, "sqrt: DOMAIN error");
  EXPECT_EQ(seenCaption, MathReportCaption(platform::ProgramPath()));
  // The fixed name backs up the check above it, where both sides go through the same caption code.
  EXPECT_EQ(seenCaption, kTestProgramFileName);
}

TEST(MathReport, AThrowingPresenterDoesNotEscape) {
  // The previous presenter is restored after the check, so later tests do not meet the throwing
  // one.
  const auto previous = SetMathReportPresenter(
      [](const std::string&, const std::string&) { throw std::runtime_error("box failed"); });
  EXPECT_NO_THROW(ReportMathError("sqrt", "DOMAIN"));
  SetMathReportPresenter(previous);
}

TEST(MathReport, WithoutPresenterWritesOneLineToStderr) {
#ifdef __EMSCRIPTEN__
  // The skip returns from the test at once, so on this platform nothing below it runs.
  GTEST_SKIP() << "emscripten's file system cannot duplicate a file descriptor (dup fails), "
                  "which capturing standard error needs";
#endif
  const auto previous = SetMathReportPresenter(nullptr);
  ::testing::internal::CaptureStderr();
  ReportMathError("sqrt", "DOMAIN");
  // This call also ends the capture, so it has to follow the report.
  const std::string line = ::testing::internal::GetCapturedStderr();
  SetMathReportPresenter(previous);
  EXPECT_EQ(line, std::string(kTestProgramFileName) + ": sqrt: DOMAIN error\n");
}

}  // namespace
}  // namespace ohm
