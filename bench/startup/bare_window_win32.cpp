// The baseline of the Windows start-up figures: a bare Win32 window with the
// same nine controls as the calculator (three labels, three edit fields,
// three push buttons) at the same places, in the same font, and nothing else.
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Closing the window ends in WM_DESTROY; the quit message posted here makes GetMessageA return
  // 0, which ends the loop in WinMain.
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = "bare";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "bare", "bare", WS_OVERLAPPEDWINDOW, 192, 107, 405, 163, nullptr,
                                nullptr, instance, nullptr);
  // A negative height sets the character height, 11 units, without internal leading.
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  for (int row = 0; row < 3; ++row) {
    // Row tops are 24, 56 and 88; the label sits 4 lower, at 28 in the first row.
    const int top = 24 + 32 * row;
    HWND controls[] = {
        CreateWindowExA(0, "STATIC", "Label", WS_CHILD | WS_VISIBLE, 20, top + 4, 70, 13, window,
                        nullptr, instance, nullptr),
        CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "0",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 104, top, 121, 21,
                        window, nullptr, instance, nullptr),
        CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                        240, top, 125, 25, window, nullptr, instance, nullptr),
    };
    // Controls start in the system font; FALSE skips the redraw, as the window is still hidden.
    for (HWND control : controls) {
      SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
  }
  ShowWindow(window, showCommand);
  MSG message{};
  // Testing for > 0 also leaves the loop on -1, the error return.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Handles Tab moves between the WS_TABSTOP controls; a message it has processed must not be
    // dispatched again.
    if (!IsDialogMessageA(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // The controls only borrow the font, so it must live until the loop is over.
  DeleteObject(font);
  return 0;
}
