#pragma once

// The start of the Qt application when there is no display to open.
//
// When no platform plugin can connect to a display (DISPLAY and
// WAYLAND_DISPLAY unset, or naming no running server), Qt 6 ends the process
// from inside QApplication's constructor through qFatal: abort(), code 134,
// with a hint to reinstall the program. For a user that is the wrong cause
// and the wrong code: the program says that it found no display and ends
// with 1, the code of a window that could not be created.

namespace ohm::qt {

// Held around the construction of the QApplication. Qt's messages of that
// time are kept back; if Qt gives up on every platform, the process prints
// one plain line to stderr naming the displays it looked for and ends with
// code 1 (output streams flushed). Otherwise the kept messages go on to the
// previous message handler when the guard ends, as if never held. Costs
// nothing on a normal start: no connection of its own, no check before Qt's.
class DisplayGuard {
 public:
  explicit DisplayGuard(const char* programPath);
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace ohm::qt
