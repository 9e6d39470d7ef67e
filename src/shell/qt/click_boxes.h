// What the main window needs of the application object for its boxes: the
// program's boxes (the heart that decides every box, a click's as well as any
// other error's, and what a box's keys do), what they ask of the toolkit, and
// the one place that carries a box's commands out: a ShowBox is shown, modal,
// and returns once the box is closed; a CopyBox goes to the clipboard. And
// the error box of whatever else leaves the handling of an event.
#pragma once

#include <exception>
#include <functional>

#include "form/window_controller.h"

namespace ohm::qt {

struct ClickBoxes {
  BoxController* boxes = nullptr;
  const BoxShell* measure = nullptr;
  std::function<void(const Command& command)> apply;
  std::function<void(const std::exception_ptr& error)> handleError;
};

}  // namespace ohm::qt
