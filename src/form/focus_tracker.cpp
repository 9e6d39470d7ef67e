/*
 * Keeps one pending note between an event and the focus it brings: Saw overwrites it and FocusIn
 * uses it up, so an event must be noted before its focus arrives.
 */
#include "form/focus_tracker.h"

namespace ohm {

void FocusTracker::Saw(FocusEvent event) {
  if (event == FocusEvent::MouseRelease) {
    if (pending_ == FocusEvent::MousePress) {
      pending_.reset();
    }
    return;
  }
  pending_ = event;
}

FocusCause FocusTracker::FocusIn() {
  const std::optional<FocusEvent> seen = pending_;
  pending_.reset();
  // Updated before the early return, so even an unexplained focus makes a later activation count
  // as Reactivation.
  const bool first = !focusedBefore_;
  focusedBefore_ = true;
  if (!seen) {
    return kUnexplained;
  }
  switch (*seen) {
    case FocusEvent::KeyMove:
      return FocusCause::Keyboard;
    case FocusEvent::MousePress:
      return FocusCause::MousePress;
    case FocusEvent::WindowActivated:
    case FocusEvent::WindowDeactivated:
      // The first focus of the window, or the return to its last control.
      return first ? FocusCause::FirstActivation : FocusCause::Reactivation;
    // Saw never stores MouseRelease, so only ProgramMove gets here.
    case FocusEvent::ProgramMove:
    case FocusEvent::MouseRelease:
      break;
  }
  return FocusCause::Other;
}

}  // namespace ohm
