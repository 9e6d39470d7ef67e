// Focus and keyboard rules of the main window, free of any toolkit: the tab
// ring, what a key does for the focused control, which button looks like the
// default one, and when a field selects its whole text on gaining the focus.
// A toolkit translates its key events into `Key` + `Modifiers`, asks
// `KeyActionFor` and carries the answer out.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "form/form_layout.h"
#include "form/window_events.h"

namespace ohm {

namespace detail {

constexpr std::size_t TabStopCount(const WindowLayout& layout) {
  return static_cast<std::size_t>(
      std::count_if(layout.controls.begin(), layout.controls.end(),
                    [](const ControlLayout& c) { return c.tabOrder >= 0; }));
}

// The tab stops sorted by their TabOrder, which must run 0, 1, ... without
// a gap or a repeat (else a slot stays unfilled and the check below fails).
template <std::size_t N>
constexpr std::optional<std::array<ControlId, N>> TabRingOf(const WindowLayout& layout) {
  std::array<std::optional<ControlId>, N> bySlot{};
  for (const ControlLayout& c : layout.controls) {
    if (c.tabOrder < 0) {
      continue;
    }
    const auto slot = static_cast<std::size_t>(c.tabOrder);
    if (slot >= N || bySlot[slot]) {
      return std::nullopt;
    }
    bySlot[slot] = c.id;
  }
  std::array<ControlId, N> ring{};
  for (std::size_t i = 0; i < N; ++i) {
    ring[i] = *bySlot[i];  // all N filled: N stops over N distinct slots
  }
  return ring;
}

}  // namespace detail

inline constexpr std::size_t kTabStopCount = detail::TabStopCount(kStoredLayout);
static_assert(detail::TabRingOf<kTabStopCount>(kStoredLayout).has_value(),
              "the stored TabOrder values must run 0, 1, ... without gap or repeat");

// The controls that take the focus, in tab order: the stored layout's
// TabOrder column, read while compiling.
inline constexpr std::array<ControlId, kTabStopCount> kTabRing =
    *detail::TabRingOf<kTabStopCount>(kStoredLayout);

// Next and previous control in the tab ring, wrapping around. `from` must be
// a control of the ring.
ControlId NextInTabOrder(ControlId from);
ControlId PreviousInTabOrder(ControlId from);

// The control that gets the focus when the window is activated for the first
// time: the first tab stop that can take the focus.
ControlId FirstFocus();

// The keys the rules tell apart (window_events.h lists them).
using Key = KeyCode;

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};
// The modifiers of a ModifierBits number, and back.
Modifiers ModifiersOf(std::int32_t bits);
std::int32_t BitsOf(Modifiers modifiers);

// Which way a focus or caret move goes.
enum class Direction { Forward, Backward };

struct KeyAction {
  enum class Kind {
    // Not the window's key: it goes its usual way, to the focused control
    // (a field types, edits and moves its caret with it) and from there to
    // the system (Alt+Space opens the system menu, Alt+F4 closes, F10 enters
    // the menu mode). A shell must not consume it.
    PassOn,
    // The window's key, and it does nothing here: the shell consumes it.
    Swallow,
    // A single-line field moves its caret one step in `direction` as with
    // Left (Backward) or Right (Forward), the same modifiers held: Shift
    // extends the selection, Ctrl moves by words. Up and Down do this.
    MoveCaret,
    MoveFocus,       // focus goes to `target` (a keyboard focus change)
    ClickOnPress,    // `target`'s OnClick runs now
    ClickOnRelease,  // `target` is pushed down now and clicks on the key's release
  };
  Kind kind = Kind::PassOn;
  ControlId target = ControlId::Edit1;       // meaningful for MoveFocus and the clicks
  Direction direction = Direction::Forward;  // meaningful for MoveFocus and MoveCaret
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
  Other,            // set by code, or a way the shell could not tell
};

// AutoSelect: whether a field that gains the focus this way selects its text.
bool SelectsAllOnFocus(FocusCause cause);

// What the window does when `control` gains the focus for `cause`: whether
// the field selects its whole text, and which button becomes the default one.
struct FocusGain {
  bool selectAll = false;
  std::optional<ControlId> defaultButton;
  friend bool operator==(const FocusGain&, const FocusGain&) = default;
};
FocusGain OnFocusGained(ControlId control, FocusCause cause);

}  // namespace ohm
