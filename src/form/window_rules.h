// Window rules that are not drawing, besides focus and keys: the state the
// main window starts in (the Win32 shell's start asks it; Linux and the page
// have no start-up show state), and how far the client area scrolls to show
// a control (the window controller asks it). The system is asked nothing
// here: the start-up show command comes from platform.h.
#pragma once

#include "form/density_scaling.h"

namespace ohm {

// The show commands that choose a start-up state (SW_SHOWMAXIMIZED and
// SW_SHOWMINNOACTIVE).
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinNoActivate = 7;

// The state the main window starts in: maximised for kShowMaximized,
// minimised (the whole application) for kShowMinNoActivate, and normal for
// every other command, SW_SHOWMINIMIZED, SW_HIDE and SW_SHOWDEFAULT included.
enum class StartupWindowState { kNormal, kMaximized, kMinimized };
constexpr StartupWindowState WindowStateForShowCommand(int showCommand) {
  if (showCommand == kShowMaximized) {
    return StartupWindowState::kMaximized;
  }
  if (showCommand == kShowMinNoActivate) {
    return StartupWindowState::kMinimized;
  }
  return StartupWindowState::kNormal;
}

// The client area's scroll position: the point of the content (the controls'
// coordinates) shown at the client area's top-left corner.
struct ScrollPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScrollPosition&, const ScrollPosition&) = default;
};

// The scroll position that brings `control` into a client area of the given
// size, moving as little as possible from `current`: on each axis a control
// cut off before the shown part is aligned with its start, one cut off behind
// it with its end; a control larger than the client area shows its start.
ScrollPosition ScrollIntoView(ScrollPosition current, Size client, const Rect& control);

}  // namespace ohm
