#include "shell/win32/box_copy.h"

#include <cstring>
#include <utility>
#include <vector>

#include "shell/common/box_copy_text.h"

namespace ohm::win32 {
namespace {

// The hook has no data of its own: the one copy in force.
thread_local const std::string* wholeMessage = nullptr;

std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

BOOL CALLBACK AddButtonText(HWND child, LPARAM data) {
  char className[16] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Button") == 0) {
    std::string text = WindowText(child);
    std::erase(text, '&');
    reinterpret_cast<std::vector<std::string>*>(data)->push_back(std::move(text));
  }
  return TRUE;
}

void PutOnClipboard(HWND owner, const std::string& text) {
  if (OpenClipboard(owner) == 0) {
    return;
  }
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (memory != nullptr) {
    if (void* bytes = GlobalLock(memory); bytes != nullptr) {
      std::memcpy(bytes, text.c_str(), text.size() + 1);
      GlobalUnlock(memory);
      if (SetClipboardData(CF_TEXT, memory) != nullptr) {
        memory = nullptr;  // the clipboard owns it now
      }
    }
    if (memory != nullptr) {
      // Still ours: the system takes the memory only when SetClipboardData
      // succeeds, which the checker's model of the call does not know.
      // cppcheck-suppress doubleFree
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

}  // namespace

WholeMessageCopy::WholeMessageCopy(std::string message)
    : message_(std::move(message)),
      hook_(SetWindowsHookExA(WH_MSGFILTER, OnDialogMessage, nullptr, GetCurrentThreadId())) {
  wholeMessage = &message_;
}

WholeMessageCopy::~WholeMessageCopy() {
  if (hook_ != nullptr) {
    UnhookWindowsHookEx(hook_);
  }
  wholeMessage = nullptr;
}

LRESULT CALLBACK WholeMessageCopy::OnDialogMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && wholeMessage != nullptr && msg->message == WM_KEYDOWN &&
      (msg->wParam == 'C' || msg->wParam == VK_INSERT) && GetKeyState(VK_CONTROL) < 0 &&
      GetKeyState(VK_MENU) >= 0) {
    // Nothing unwinds through the system's frames.
    try {
      HWND box = GetAncestor(msg->hwnd, GA_ROOT);
      std::vector<std::string> buttons;
      EnumChildWindows(box, AddButtonText, reinterpret_cast<LPARAM>(&buttons));
      PutOnClipboard(box, shell::BoxCopyText(WindowText(box), *wholeMessage, buttons, "\r\n"));
    } catch (...) {
      // Nothing is copied.
    }
    return TRUE;  // the key is handled
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace ohm::win32
