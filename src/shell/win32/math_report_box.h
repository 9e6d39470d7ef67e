// The math library's report box of the Win32 shell.
#pragma once

#include <string>

namespace ohm::win32 {

// Shows the math library's report as a click brings it: a task-modal error
// box with no owner, brought to the foreground; the window that was active
// before it is active again after it. Returns when it has been closed.
void ShowMathReportBox(const std::string& text, const std::string& caption);

}  // namespace ohm::win32
