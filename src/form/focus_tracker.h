// Why a control got the focus, worked out once for every shell: the shell
// tells the tracker what it saw happen (a key rule moved the focus, the left
// button went down on a control, the window was activated, ...) and asks it
// for the cause when a control reports the focus arriving.
#pragma once

#include <optional>

#include "form/focus_rules.h"

namespace ohm {

// What a shell saw that may bring the focus to a control.
enum class FocusEvent {
  KeyMove,            // the key rules moved the focus (KeyAction::MoveFocus)
  MousePress,         // the left mouse button went down on a control
  MouseRelease,       // it went up again: a press that moved no focus is over
  WindowActivated,    // the window is being activated; its focus arrives with it
  WindowDeactivated,  // the window lost the activation; the focus that comes
                      // back with the next activation returns to it
  ProgramMove,        // code moves the focus
};

class FocusTracker {
 public:
  // The cause of a focus that nothing explains. A field selects its whole
  // text whenever it gains the focus in any way but a press of the mouse on
  // it or a return to the window, so a focus the shell could not trace (a
  // screen reader moving it, the focus walking in from outside the window)
  // selects: typing then replaces the field's text, as after any keyboard
  // focus change.
  static constexpr FocusCause kUnexplained = FocusCause::Other;

  // Notes an event; the latest note explains the next focus. MouseRelease
  // drops a pending MousePress only.
  void Saw(FocusEvent event);
  // Drops the pending note: the event that made it is over and moved no
  // focus (the control it aimed at had the focus already).
  void Forget() { pending_.reset(); }
  // A control gained the focus: why, from the pending note (used up).
  FocusCause FocusIn();

 private:
  std::optional<FocusEvent> pending_;
  bool focusedBefore_ = false;
};

}  // namespace ohm
