// window_probe.exe: prints what another program of the same Wine (or Windows)
// session shows, for the end-to-end tests: every visible or owner-bearing
// top-level window of the desktop with its class, caption, state and owner,
// its child windows with their texts (fields with their selection), and the
// focused and active window of each GUI thread. Texts are printed as UTF-8.
//
//   window <hwnd> class=<class> visible=<0|1> enabled=<0|1> iconic=<0|1>
//          owner=<hwnd> pid=<pid> rect=<x>,<y>,<w>,<h> client=<w>,<h>
//          hscroll=<0|1> vscroll=<0|1> title=<text>
//   child <hwnd> parent=<hwnd> id=<n> class=<class> sel=<from>,<to>
//         rect=<x>,<y>,<w>,<h> font=<height> style=<hex> text=<text>
//
// A rect is the outer rectangle: a top-level window's on the screen, a
// child's in its parent's client area. A child's font is the height of the
// font it was given (WM_GETFONT, LOGFONT's lfHeight; 0 when none could be
// read). The caret height is that of the focused thread's caret, 0 with none.
//   focus <hwnd> active=<hwnd> thread=<id> caret=<height>
//
// With --font NAME HEIGHT it prints instead what a font of that name and
// height (LOGFONT's lfHeight) measures in this session, at its density:
//
//   font height=<lfHeight> density=<dpi> zero=<height of the text "0">
//
// The probe declares itself aware of the screen density, so that the
// geometry it reads is the one on the screen.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string WindowText(HWND window) {
  // WM_GETTEXT through SendMessageTimeout: a hung program does not hang us.
  std::wstring text(1024, L'\0');
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 2000, &copied) == 0) {
    return "<no answer>";
  }
  text.resize(static_cast<std::size_t>(copied));
  return Utf8(text);
}

std::string ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return Utf8(name);
}

unsigned long long Id(HWND window) { return reinterpret_cast<unsigned long long>(window); }

// Whether the window shows a scroll bar (the style that showing it sets).
bool HasScrollBar(HWND window, LONG_PTR style) {
  return (GetWindowLongPtrW(window, GWL_STYLE) & style) != 0;
}

// The height of the font the window was given; 0 when none could be read.
long FontHeight(HWND window) {
  DWORD_PTR font = 0;
  if (SendMessageTimeoutW(window, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 2000, &font) == 0 ||
      font == 0) {
    return 0;
  }
  LOGFONTW description{};
  if (GetObjectW(reinterpret_cast<HFONT>(font), sizeof description, &description) == 0) return 0;
  return description.lfHeight;
}

std::vector<HWND> topLevel;
std::vector<HWND> children;

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM) {
  topLevel.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM) {
  children.push_back(window);
  return TRUE;
}

}  // namespace

int PrintFont(const char* name, int height) {
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, name);
  const HGDIOBJ old = SelectObject(screen, font);
  SIZE zero{};
  GetTextExtentPoint32A(screen, "0", 1, &zero);
  std::printf("font height=%d density=%d zero=%ld\n", height, GetDeviceCaps(screen, LOGPIXELSY),
              zero.cy);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return 0;
}

int main(int argc, char* argv[]) {
  SetProcessDPIAware();
  if (argc == 4 && std::string(argv[1]) == "--font") return PrintFont(argv[2], std::atoi(argv[3]));
  EnumWindows(CollectTopLevel, 0);
  std::set<DWORD> threads;
  for (HWND window : topLevel) {
    const bool visible = IsWindowVisible(window) != 0;
    HWND owner = GetWindow(window, GW_OWNER);
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId()) continue;
    const std::string className = ClassOf(window);
    // Only windows of programs: the system's own hidden helpers are left out.
    if (!visible && owner == nullptr && className != "TApplication") continue;
    threads.insert(thread);
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    std::printf(
        "window %llu class=%s visible=%d enabled=%d iconic=%d owner=%llu pid=%lu "
        "rect=%ld,%ld,%ld,%ld client=%ld,%ld hscroll=%d vscroll=%d title=%s\n",
        Id(window), className.c_str(), visible ? 1 : 0, IsWindowEnabled(window) ? 1 : 0,
        IsIconic(window) ? 1 : 0, Id(owner), pid, outer.left, outer.top, outer.right - outer.left,
        outer.bottom - outer.top, client.right, client.bottom,
        HasScrollBar(window, WS_HSCROLL) ? 1 : 0, HasScrollBar(window, WS_VSCROLL) ? 1 : 0,
        WindowText(window).c_str());
    children.clear();
    EnumChildWindows(window, CollectChild, 0);
    for (HWND child : children) {
      const std::string childClass = ClassOf(child);
      DWORD from = 0;
      DWORD to = 0;
      if (childClass == "Edit") {
        // EM_GETSEL's pointers do not cross processes; its result does.
        DWORD_PTR packed = 0;
        SendMessageTimeoutW(child, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &packed);
        from = LOWORD(packed);
        to = HIWORD(packed);
      }
      HWND parent = GetParent(child);
      RECT r{};
      GetWindowRect(child, &r);
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
      std::printf(
          "child %llu parent=%llu id=%d class=%s sel=%lu,%lu rect=%ld,%ld,%ld,%ld font=%ld "
          "style=%lx text=%s\n",
          Id(child), Id(parent), GetDlgCtrlID(child), childClass.c_str(), from, to, r.left, r.top,
          r.right - r.left, r.bottom - r.top, FontHeight(child),
          static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE)), WindowText(child).c_str());
    }
  }
  for (DWORD thread : threads) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(thread, &info) != 0) {
      std::printf("focus %llu active=%llu thread=%lu caret=%ld\n", Id(info.hwndFocus),
                  Id(info.hwndActive), thread, info.rcCaret.bottom - info.rcCaret.top);
    }
  }
  return 0;
}
