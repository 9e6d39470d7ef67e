// What Ctrl+C on a message box puts on the clipboard, as the system boxes of
// Windows copy themselves: the caption, the whole message and the buttons,
// between rules. A user can paste an error into a report, and a test can read
// a box back, also where the box shows only part of a long message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ohm {

// The copy of a box; `lineBreak` ends each line ("\r\n" on Windows).
std::string BoxCopyText(std::string_view caption, std::string_view message,
                        const std::vector<std::string>& buttons, std::string_view lineBreak);

}  // namespace ohm
