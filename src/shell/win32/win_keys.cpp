#include "shell/win32/win_keys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ohm::win32 {

KeyCode KeyCodeOf(WPARAM virtualKey) {
  static constexpr std::array<std::pair<WPARAM, KeyCode>, 10> kKeys{{{VK_TAB, KeyCode::Tab},
                                                                     {VK_LEFT, KeyCode::Left},
                                                                     {VK_RIGHT, KeyCode::Right},
                                                                     {VK_UP, KeyCode::Up},
                                                                     {VK_DOWN, KeyCode::Down},
                                                                     {VK_RETURN, KeyCode::Enter},
                                                                     {VK_SPACE, KeyCode::Space},
                                                                     {VK_ESCAPE, KeyCode::Escape},
                                                                     {'C', KeyCode::C},
                                                                     {VK_INSERT, KeyCode::Insert}}};
  const auto* found =
      std::ranges::find_if(kKeys, [&](const auto& key) { return key.first == virtualKey; });
  return found != kKeys.end() ? found->second : KeyCode::Other;
}

std::optional<ScrollStep> ScrollStepOf(WORD request) {
  static constexpr std::array<std::pair<WORD, ScrollStep>, 8> kSteps{
      {{SB_LINEUP, ScrollStep::LineBack},
       {SB_LINEDOWN, ScrollStep::LineForward},
       {SB_PAGEUP, ScrollStep::PageBack},
       {SB_PAGEDOWN, ScrollStep::PageForward},
       {SB_THUMBTRACK, ScrollStep::Thumb},
       {SB_THUMBPOSITION, ScrollStep::Thumb},
       {SB_TOP, ScrollStep::ToStart},
       {SB_BOTTOM, ScrollStep::ToEnd}}};
  const auto* found =
      std::ranges::find_if(kSteps, [&](const auto& step) { return step.first == request; });
  return found != kSteps.end() ? std::optional(found->second) : std::nullopt;
}

std::int32_t HeldModifiers() {
  const auto held = [](int virtualKey) { return GetKeyState(virtualKey) < 0; };
  return (held(VK_SHIFT) ? ModifierBits::kShift : 0) |
         (held(VK_CONTROL) ? ModifierBits::kCtrl : 0) | (held(VK_MENU) ? ModifierBits::kAlt : 0);
}

}  // namespace ohm::win32
