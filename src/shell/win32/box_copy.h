// Ctrl+C on the error box copies the whole message, also where the box shows
// only the part of it that fits the screen.
#pragma once

#include <windows.h>

#include <string>

namespace ohm::win32 {

// While it lives, Ctrl+C (or Ctrl+Insert) on a dialog box of this thread
// copies that box as the system's boxes copy themselves (caption, message,
// buttons, between rules), with `message` as the message in place of the
// lines that the box shows. One at a time, on the GUI thread.
class WholeMessageCopy {
 public:
  explicit WholeMessageCopy(std::string message);
  ~WholeMessageCopy();
  WholeMessageCopy(const WholeMessageCopy&) = delete;
  WholeMessageCopy& operator=(const WholeMessageCopy&) = delete;

 private:
  static LRESULT CALLBACK OnDialogMessage(int code, WPARAM wParam, LPARAM lParam);

  std::string message_;
  HHOOK hook_ = nullptr;
};

}  // namespace ohm::win32
