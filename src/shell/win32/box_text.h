// The text of a message box made to fit the screen that the box opens on.
#pragma once

#include <windows.h>

#include <string>

namespace ohm::win32 {

// What the box shows of `text`: the text broken into lines no wider than 5/8
// of the work area of the monitor nearest to the window `nearWindow`,
// measured in the message-box font, so that the box and its close box stay
// on the screen however long the message is. Where the box would still be
// taller than the work area, the text is cut where the box, laid out by the
// system for a trial that is never shown, just fits, and ends in an ellipsis;
// the OK button stays on the screen. The text comes back unchanged when the
// font cannot be had.
std::string FitMessageToScreen(const std::string& text, const std::string& caption, UINT flags,
                               HWND nearWindow);

}  // namespace ohm::win32
