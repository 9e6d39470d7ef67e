#include "shell/win32/math_report_box.h"

#include <windows.h>

namespace ohm::win32 {

void ShowMathReportBox(const std::string& text, const std::string& caption) {
  // The box has no owner: when it closes, the system need not activate any
  // window of the program. The window that was active before it (the main
  // window, whose click led here) is made active again. Task-modal: the
  // program's windows take no input while it is open (the Windows 95 line's
  // system-modal box for a thread without windows is not a case on the
  // systems the program declares).
  HWND active = GetActiveWindow();
  MessageBoxA(nullptr, text.c_str(), caption.c_str(),
              MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
  if (active != nullptr && IsWindow(active) != 0) {
    SetForegroundWindow(active);
    SetActiveWindow(active);
  }
}

}  // namespace ohm::win32
