#include "form/focus_rules.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace ohm {

namespace {

std::size_t RingPosition(ControlId id) {
  const auto it = std::find(kTabRing.begin(), kTabRing.end(), id);
  assert(it != kTabRing.end() && "control is not a tab stop");
  return static_cast<std::size_t>(it - kTabRing.begin());
}

KeyAction Move(ControlId target) { return {KeyAction::Kind::MoveFocus, target}; }
constexpr KeyAction kNothing{KeyAction::Kind::Nothing, ControlId::Edit1};
constexpr KeyAction kControlHandles{KeyAction::Kind::LetControlHandle, ControlId::Edit1};

}  // namespace

ControlId NextInTabOrder(ControlId from) {
  return kTabRing[(RingPosition(from) + 1) % kTabRing.size()];
}

ControlId PreviousInTabOrder(ControlId from) {
  return kTabRing[(RingPosition(from) + kTabRing.size() - 1) % kTabRing.size()];
}

ControlId FirstFocus() {
  // All controls are visible and enabled, so the first tab stop takes it.
  return kTabRing.front();
}

KeyAction KeyActionFor(ControlId focused, Key key, Modifiers mods) {
  const bool field = IsField(focused);
  switch (key) {
    case Key::Tab:
      // Ctrl+Tab and Alt+Tab are not navigation keys of the window.
      if (mods.ctrl || mods.alt) {
        return kNothing;
      }
      return Move(mods.shift ? PreviousInTabOrder(focused) : NextInTabOrder(focused));
    case Key::Right:
    case Key::Down:
      if (field) {
        return kControlHandles;  // caret movement
      }
      if (mods.alt) {
        return kNothing;
      }
      return Move(NextInTabOrder(focused));
    case Key::Left:
    case Key::Up:
      if (field) {
        return kControlHandles;
      }
      if (mods.alt) {
        return kNothing;
      }
      return Move(PreviousInTabOrder(focused));
    case Key::Enter:
      // No button is Default, so Enter in a field clicks nothing; a focused
      // button is the active one and answers a plain Enter.
      if (field || mods.shift || mods.ctrl || mods.alt) {
        return kNothing;
      }
      return {KeyAction::Kind::ClickOnPress, focused};
    case Key::Space:
      if (field) {
        return kControlHandles;  // types a space
      }
      // Alt+Space belongs to the window's system menu, not to the button.
      if (mods.alt) {
        return kNothing;
      }
      return {KeyAction::Kind::ClickOnRelease, focused};
    case Key::Escape:
      // No button is Cancel.
      return kNothing;
    case Key::Other:
      // Typing, editing and clipboard keys are the field's; no caption has an
      // access key, so nothing else in the window answers a key.
      return field ? kControlHandles : kNothing;
  }
  return kNothing;
}

std::optional<ControlId> DefaultButtonFor(ControlId focused) {
  if (IsButton(focused)) {
    return focused;
  }
  return std::nullopt;
}

bool SelectsAllOnFocus(FocusCause cause) {
  switch (cause) {
    case FocusCause::Keyboard:
    case FocusCause::FirstActivation:
    case FocusCause::Program:
      return true;
    case FocusCause::MousePress:
    case FocusCause::Reactivation:
      return false;
  }
  return false;
}

}  // namespace ohm
