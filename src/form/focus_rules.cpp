#include "form/focus_rules.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace ohm {

namespace {

std::size_t RingPosition(ControlId id) {
  const auto* const it = std::find(kTabRing.begin(), kTabRing.end(), id);
  assert(it != kTabRing.end() && "control is not a tab stop");
  return static_cast<std::size_t>(it - kTabRing.begin());
}

KeyAction Move(ControlId from, Direction direction) {
  return {KeyAction::Kind::MoveFocus,
          direction == Direction::Forward ? NextInTabOrder(from) : PreviousInTabOrder(from),
          direction};
}
KeyAction Caret(Direction direction) {
  return {KeyAction::Kind::MoveCaret, ControlId::Edit1, direction};
}
constexpr KeyAction kSwallow{KeyAction::Kind::Swallow};
constexpr KeyAction kPassOn{KeyAction::Kind::PassOn};

}  // namespace

Modifiers ModifiersOf(std::int32_t bits) {
  return {.shift = (bits & ModifierBits::kShift) != 0,
          .ctrl = (bits & ModifierBits::kCtrl) != 0,
          .alt = (bits & ModifierBits::kAlt) != 0};
}

std::int32_t BitsOf(Modifiers modifiers) {
  return (modifiers.shift ? ModifierBits::kShift : 0) | (modifiers.ctrl ? ModifierBits::kCtrl : 0) |
         (modifiers.alt ? ModifierBits::kAlt : 0);
}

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
      // Alt+Tab is the system's; Ctrl+Tab is not a navigation key of the
      // window and moves nothing.
      if (mods.alt) {
        return kPassOn;
      }
      if (mods.ctrl) {
        return kSwallow;
      }
      return Move(focused, mods.shift ? Direction::Backward : Direction::Forward);
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down: {
      // With Alt an arrow is neither caret nor navigation key.
      if (mods.alt) {
        return kPassOn;
      }
      const Direction direction =
          key == Key::Left || key == Key::Up ? Direction::Backward : Direction::Forward;
      if (!field) {
        return Move(focused, direction);
      }
      // A single-line field has no lines to go up and down: Up and Down move
      // the caret as Left and Right do, which the field does itself.
      return key == Key::Up || key == Key::Down ? Caret(direction) : kPassOn;
    }
    case Key::Enter:
      // No button is Default, so Enter in a field clicks nothing; a focused
      // button is the active one and answers a plain Enter.
      if (field || mods.shift || mods.ctrl || mods.alt) {
        return kSwallow;
      }
      return {KeyAction::Kind::ClickOnPress, focused};
    case Key::Space:
      // A field types the space; Alt+Space opens the system menu.
      if (field || mods.alt) {
        return kPassOn;
      }
      return {KeyAction::Kind::ClickOnRelease, focused};
    case Key::Escape:
      // No button is Cancel; Alt+Escape and Ctrl+Escape are the system's.
      if (mods.alt || mods.ctrl) {
        return kPassOn;
      }
      return kSwallow;
    case Key::Other:
    case Key::C:
    case Key::Insert:
      // Typing, editing and clipboard keys are the field's; no caption has an
      // access key, so Alt+letter, F10 and Alt+F4 are the system's.
      return kPassOn;
  }
  return kPassOn;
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
    case FocusCause::Other:
      return true;
    case FocusCause::MousePress:
    case FocusCause::Reactivation:
      return false;
  }
  return false;
}

FocusGain OnFocusGained(ControlId control, FocusCause cause) {
  return {IsField(control) && SelectsAllOnFocus(cause), DefaultButtonFor(control)};
}

}  // namespace ohm
