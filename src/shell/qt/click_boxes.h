// What the main window needs of the application object for a click: the
// application title, which captions the error box, and the one place that
// shows a click's boxes (the math library's report and the error box), each
// at the moment it comes, with the window as sender. Showing returns when the
// box is closed and never throws.
#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "shell/common/click_effects.h"

namespace ohm::qt {

struct ClickBoxes {
  std::string applicationTitle;
  std::function<void(const shell::ClickEffect& box, QObject* sender)> show;
};

}  // namespace ohm::qt
