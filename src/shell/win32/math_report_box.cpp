#include "shell/win32/math_report_box.h"

#include <windows.h>

namespace ohm::win32 {
namespace {

BOOL CALLBACK CountTopLevelWindow(HWND /*window*/, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}

UINT ModalityFlag() {
  // On the Windows 95 line (top bit of the version set) a thread without any
  // top-level window gets a system-modal box.
  if ((GetVersion() & 0x80000000U) != 0) {
    int windows = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountTopLevelWindow,
                      reinterpret_cast<LPARAM>(&windows));
    return windows > 0 ? MB_TASKMODAL : MB_SYSTEMMODAL;
  }
  return MB_TASKMODAL;
}

}  // namespace

void ShowMathReportBox(const std::string& text, const std::string& caption) {
  // The box has no owner: when it closes, the system need not activate any
  // window of the program. The window that was active before it (the main
  // window, whose click led here) is made active again.
  HWND active = GetActiveWindow();
  MessageBoxA(nullptr, text.c_str(), caption.c_str(),
              MB_ICONERROR | MB_SETFOREGROUND | ModalityFlag());
  if (active != nullptr && IsWindow(active) != 0) {
    SetForegroundWindow(active);
    SetActiveWindow(active);
  }
}

}  // namespace ohm::win32
