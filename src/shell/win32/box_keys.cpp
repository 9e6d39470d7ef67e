#include "shell/win32/box_keys.h"

#include <cstring>
#include <string>

#include "shell/win32/ansi_text.h"
#include "shell/win32/win_keys.h"

namespace ohm::win32 {
namespace {

// The hook has no data of its own: the box whose keys are in force.
thread_local BoxKeys* current = nullptr;

// The captions of the box's buttons, one a line, as the box shows them.
BOOL CALLBACK AddButtonText(HWND child, LPARAM data) {
  char className[16] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Button") == 0) {
    auto& captions = *reinterpret_cast<std::string*>(data);
    if (!captions.empty()) {
      captions.push_back('\n');
    }
    std::string caption = WindowText(child);
    std::erase(caption, '&');
    captions += caption;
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

BoxKeys::BoxKeys(BoxController& boxes, std::int32_t box)
    : boxes_(boxes),
      box_(box),
      outer_(current),
      hook_(SetWindowsHookExA(WH_MSGFILTER, OnDialogMessage, nullptr, GetCurrentThreadId())) {
  current = this;
}

BoxKeys::~BoxKeys() {
  UnhookWindowsHookEx(hook_);  // does nothing when no hook could be set
  current = outer_;
}

LRESULT CALLBACK BoxKeys::OnDialogMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && current != nullptr && msg->message == WM_KEYDOWN) {
    // Nothing unwinds through the system's frames; a key that fails here
    // goes its usual way.
    try {
      HWND box = GetAncestor(msg->hwnd, GA_ROOT);
      Event key = MakeBoxEvent(EventKind::BoxKey, current->box_);
      key.key = KeyCodeOf(msg->wParam);
      key.modifiers = HeldModifiers();
      EnumChildWindows(box, AddButtonText, reinterpret_cast<LPARAM>(&key.text));
      const bool passKey = CarryOut(current->boxes_.Handle(key), [box](const Command& command) {
        if (command.kind == CommandKind::CopyBox) {
          PutOnClipboard(box, command.text);
        }
      });
      if (!passKey) {
        return TRUE;  // the key is handled
      }
    } catch (...) {
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace ohm::win32
