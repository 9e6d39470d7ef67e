// The program's boxes for widget tests: decided by the window heart's
// BoxController as in the program, on a screen so large that no message is
// wrapped or cut, and recorded instead of shown, so that no test ever waits
// on a dialog.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "form/window_controller.h"
#include "shell/qt/click_boxes.h"

namespace ohm::qt {

class RecordedBoxes : public BoxShell {
 public:
  struct Shown {
    BoxKind kind;
    std::string text;
    std::string caption;
  };
  // The boxes shown, unless onShown takes each instead (a long run keeps
  // none).
  std::vector<Shown> shown;
  std::function<void(const Shown& box)> onShown;

  ClickBoxes Boxes() {
    return {&controller_, this, [this](const Command& command) { Apply(command); },
            [this](const std::exception_ptr& error) {
              for (const Command& command : controller_.HandleError(error)) {
                Apply(command);
              }
            }};
  }

  [[nodiscard]] Size TextExtent(Face /*face*/, std::string_view text) const override {
    return {static_cast<int>(text.size()), 16};
  }
  [[nodiscard]] BoxFrame BoxFrameFor(BoxKind /*kind*/) const override {
    return {.workArea = {1 << 24, 1 << 24},
            .besideText = 60,
            .aroundText = 80,
            .iconHeight = 32,
            .buttonsWidth = 100,
            .lineHeight = 16};
  }

 private:
  void Apply(const Command& command) {
    if (command.kind != CommandKind::ShowBox) {
      return;
    }
    const Shown box{static_cast<BoxKind>(command.number), command.text, command.caption};
    if (onShown) {
      onShown(box);
    } else {
      shown.push_back(box);
    }
    Event closed;
    closed.kind = EventKind::BoxClosed;
    closed.box = command.box;
    controller_.Handle(closed);
  }

  BoxController controller_{*this, {.applicationTitle = "ohmcalc"}};
};

}  // namespace ohm::qt
