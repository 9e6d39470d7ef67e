// The math library's report box of the Win32 shell.
#pragma once

namespace ohm::win32 {

// Installs the presenter of ReportMathError: a task-modal error box with no
// owner, brought to the foreground; the window that was active before it is
// active again after it.
void InstallMathReportBox();

}  // namespace ohm::win32
