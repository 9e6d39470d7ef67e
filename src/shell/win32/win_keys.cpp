#include "shell/win32/win_keys.h"

namespace ohm::win32 {

KeyCode KeyCodeOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_TAB:
      return KeyCode::Tab;
    case VK_LEFT:
      return KeyCode::Left;
    case VK_RIGHT:
      return KeyCode::Right;
    case VK_UP:
      return KeyCode::Up;
    case VK_DOWN:
      return KeyCode::Down;
    case VK_RETURN:
      return KeyCode::Enter;
    case VK_SPACE:
      return KeyCode::Space;
    case VK_ESCAPE:
      return KeyCode::Escape;
    case 'C':
      return KeyCode::C;
    case VK_INSERT:
      return KeyCode::Insert;
    default:
      return KeyCode::Other;
  }
}

std::int32_t HeldModifiers() {
  const auto held = [](int virtualKey) { return GetKeyState(virtualKey) < 0; };
  return (held(VK_SHIFT) ? ModifierBits::kShift : 0) |
         (held(VK_CONTROL) ? ModifierBits::kCtrl : 0) | (held(VK_MENU) ? ModifierBits::kAlt : 0);
}

}  // namespace ohm::win32
