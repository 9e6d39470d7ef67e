// A box's keys while it is shown: each key pressed in a dialog box of this
// thread goes to the program's boxes in the window heart, which answer
// whether it copies the box (Ctrl+C: the whole message, also where the box
// shows only the part of it that fits the screen) or goes its usual way.
#pragma once

#include <windows.h>

#include <cstdint>

#include "form/window_controller.h"

namespace ohm::win32 {

// While it lives, the keys of the dialog boxes of this thread are those of
// box `box`. On the GUI thread; a box shown from within another's keys
// takes them over until it is closed.
class BoxKeys {
 public:
  BoxKeys(BoxController& boxes, std::int32_t box);
  ~BoxKeys();
  BoxKeys(const BoxKeys&) = delete;
  BoxKeys& operator=(const BoxKeys&) = delete;

 private:
  static LRESULT CALLBACK OnDialogMessage(int code, WPARAM wParam, LPARAM lParam);

  BoxController& boxes_;
  std::int32_t box_;
  BoxKeys* outer_;
  HHOOK hook_ = nullptr;
};

}  // namespace ohm::win32
