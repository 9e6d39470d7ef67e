// Focus and keyboard rules of the main window, free of any toolkit: the tab
// ring, what a key does for the focused control, which button looks like the
// default one, and when a field selects its whole text on gaining the focus.
// A toolkit translates its key events into `Key` + `Modifiers`, asks
// `KeyActionFor` and carries the answer out.
#pragma once

#include <array>
#include <optional>

#include "form/form_layout.h"

namespace ohm {

// The controls that take the focus, in tab order (TabOrder 0..5).
inline constexpr std::array<ControlId, 6> kTabRing{
    ControlId::Edit1,   ControlId::Edit2,   ControlId::Edit3,
    ControlId::Button1, ControlId::Button2, ControlId::Button3,
};

// Next and previous control in the tab ring, wrapping around. `from` must be
// a control of the ring.
ControlId NextInTabOrder(ControlId from);
ControlId PreviousInTabOrder(ControlId from);

// The control that gets the focus when the window is activated for the first
// time: the first tab stop that can take the focus.
ControlId FirstFocus();

enum class Key { Tab, Left, Right, Up, Down, Enter, Space, Escape, Other };

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct KeyAction {
  enum class Kind {
    Nothing,           // the key is swallowed; nothing happens
    LetControlHandle,  // the focused control uses the key itself (caret, typing)
    MoveFocus,         // focus goes to `target` (a keyboard focus change)
    ClickOnPress,      // `target`'s OnClick runs now
    ClickOnRelease,    // `target` is pushed down now and clicks on the key's release
  };
  Kind kind = Kind::Nothing;
  ControlId target = ControlId::Edit1;  // meaningful for MoveFocus and the clicks
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// What pressing `key` with `modifiers` does while `focused` has the focus.
KeyAction KeyActionFor(ControlId focused, Key key, Modifiers modifiers);

// The button drawn as the default push button (and the only one Enter
// clicks): the focused button; none while a field has the focus.
std::optional<ControlId> DefaultButtonFor(ControlId focused);

// How a control came to have the focus.
enum class FocusCause {
  Keyboard,         // Tab, Shift+Tab, an arrow key
  MousePress,       // a press of the left mouse button on the control
  FirstActivation,  // the window's first activation (first focus)
  Reactivation,     // a later activation returning to the last focused control
  Program,          // set by code
};

// AutoSelect: whether a field that gains the focus this way selects its text.
bool SelectsAllOnFocus(FocusCause cause);

}  // namespace ohm
