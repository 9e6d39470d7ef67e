// The text of a message box made to fit the screen that the box opens on.
#pragma once

#include <windows.h>

#include <string>

namespace ohm::win32 {

// The text broken into lines no wider than 5/8 of the work area of the
// monitor nearest to the window `nearWindow`, measured in the message-box font:
// the box, its close box and its button stay on the screen however long the
// message is. The text comes back unchanged when the font cannot be had.
std::string FitMessageToScreen(const std::string& text, HWND nearWindow);

}  // namespace ohm::win32
