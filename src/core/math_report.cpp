// The math library's domain-error report: text and caption formed here, shown
// by whatever presenter the shell installed (a line on stderr until then).
#include "core/math_report.h"

#include <cstdio>
#include <utility>

#include "platform/platform.h"

namespace ohm {
namespace {

constexpr std::size_t kMaxTextLength = 79;
constexpr std::size_t kMaxPathLength = 127;

MathReportPresenter& Presenter() {
  static MathReportPresenter presenter;
  return presenter;
}

}  // namespace

MathReportPresenter SetMathReportPresenter(MathReportPresenter presenter) {
  return std::exchange(Presenter(), std::move(presenter));
}

std::string MathReportText(std::string_view functionName, std::string_view kindName) {
  std::string text;
  text.reserve(functionName.size() + kindName.size() + 8);
  text.append(functionName).append(": ").append(kindName).append(" error");
  if (text.size() > kMaxTextLength) {
    text.resize(kMaxTextLength);
  }
  return text;
}

std::string MathReportCaption(std::string_view programPath) {
  const std::string_view path = programPath.substr(0, kMaxPathLength);
  std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    cut = path.find_last_of(':');
  }
  if (cut == std::string_view::npos) {
    return std::string(path);
  }
  return std::string(path.substr(cut + 1));
}

void ReportMathError(std::string_view functionName, std::string_view kindName) {
  try {
    const std::string text = MathReportText(functionName, kindName);
    const std::string caption = MathReportCaption(platform::ProgramPath());
    if (const MathReportPresenter& presenter = Presenter()) {
      presenter(text, caption);
    } else {
      // Put together and written whole, without the formatted-print
      // machinery, which nothing else of the core needs.
      const std::string line = caption + ": " + text + "\n";
      std::fputs(line.c_str(), stderr);
    }
  } catch (...) {
    // The report raises nothing: the caller goes on with its default result.
  }
}

}  // namespace ohm
