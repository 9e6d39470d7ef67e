// What the main window needs of the application object for its boxes: the
// program's boxes (the heart that decides every box, a click's as well as any
// other error's, and what a box's keys do), what they ask of the toolkit, and
// the one place that carries a box's commands out: a ShowBox is shown, modal,
// and returns once the box is closed; a CopyBox goes to the clipboard.
#pragma once

#include <functional>

#include "form/window_controller.h"

namespace ohm::qt {

struct ClickBoxes {
  BoxController* boxes = nullptr;
  const BoxShell* measure = nullptr;
  std::function<void(const Command& command)> apply;
};

}  // namespace ohm::qt
