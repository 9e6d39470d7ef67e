// window_probe.exe: prints what another program of the same Wine (or Windows)
// session shows, for the end-to-end tests: every visible or owner-bearing
// top-level window of the desktop with its class, caption, state and owner,
// its child windows with their texts (fields with their selection), and the
// focused and active window of each GUI thread. Texts are printed as UTF-8.
//
//   window <hwnd> class=<class> visible=<0|1> enabled=<0|1> iconic=<0|1>
//          owner=<hwnd> pid=<pid> title=<text>
//   child <hwnd> parent=<hwnd> id=<n> class=<class> sel=<from>,<to> text=<text>
//   focus <hwnd> active=<hwnd> thread=<id>
#include <windows.h>

#include <cstdio>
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

int main() {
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
    std::printf(
        "window %llu class=%s visible=%d enabled=%d iconic=%d owner=%llu pid=%lu title=%s\n",
        Id(window), className.c_str(), visible ? 1 : 0, IsWindowEnabled(window) ? 1 : 0,
        IsIconic(window) ? 1 : 0, Id(owner), pid, WindowText(window).c_str());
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
      std::printf("child %llu parent=%llu id=%d class=%s sel=%lu,%lu text=%s\n", Id(child),
                  Id(GetParent(child)), GetDlgCtrlID(child), childClass.c_str(), from, to,
                  WindowText(child).c_str());
    }
  }
  for (DWORD thread : threads) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(thread, &info) != 0) {
      std::printf("focus %llu active=%llu thread=%lu\n", Id(info.hwndFocus), Id(info.hwndActive),
                  thread);
    }
  }
  return 0;
}
