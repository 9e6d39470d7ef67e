// ohmcalc-start-fault.exe: the program itself (win_main.cpp, linked
// unchanged) on a system where the main window's buttons cannot be created.
// Before the entry function runs, this file registers a window class
// "Button" of the program's own module, which Windows finds before the
// system's class of that name: a superclass of the system's buttons whose
// windows refuse to be created inside the main window (class "TForm1") and
// are plain buttons anywhere else, as in the error box. The main window is
// then built halfway (its window and fields exist) when the first button
// fails: the error box must appear with no main window left behind, and the
// process must end with code 1 once the box is closed.
#include <windows.h>

#include <cstring>

namespace {

WNDPROC systemButtonProc = nullptr;

LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    char parentClass[32] = {};
    GetClassNameA(create->hwndParent, parentClass, sizeof parentClass);
    if (std::strcmp(parentClass, "TForm1") == 0) return FALSE;  // no window
  }
  return CallWindowProcA(systemButtonProc, window, message, wParam, lParam);
}

bool RegisterRefusingButtonClass() {
  WNDCLASSA windowClass{};
  if (GetClassInfoA(nullptr, "Button", &windowClass) == 0) return false;
  systemButtonProc = windowClass.lpfnWndProc;
  windowClass.lpfnWndProc = RefusingProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "Button";
  return RegisterClassA(&windowClass) != 0;
}

// Before WinMain, as part of the program's static initialisation.
const bool refusingButtonClass = RegisterRefusingButtonClass();

}  // namespace
