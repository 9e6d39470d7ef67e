// The math library's report of a domain error (the square root of a negative
// number): a box with "sqrt: DOMAIN error" captioned with the program's file
// name. The core forms text and caption; the shell installs the presenter
// that shows them. Until one is installed, the report is one line on stderr.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ohm {

// Shows text and caption and returns when the user has dismissed them.
// Must not throw.
using MathReportPresenter =
    std::function<void(const std::string& text, const std::string& caption)>;

// Installs a presenter; an empty one restores the stderr line. Returns the old one.
MathReportPresenter SetMathReportPresenter(MathReportPresenter presenter);

// "%s: %s error", at most 79 characters.
std::string MathReportText(std::string_view functionName, std::string_view kindName);
// The file name of a program path: the path cut to 127 characters, then what
// follows the last path separator ("\" or "/"); with none, what follows the
// last ":"; with neither, the whole path. Extension and letter case are kept.
std::string MathReportCaption(std::string_view programPath);

// Forms the report for the running program and presents it. Raises nothing.
void ReportMathError(std::string_view functionName, std::string_view kindName);

}  // namespace ohm
