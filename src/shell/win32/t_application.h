// The application object of the Win32 shell: the hidden application window
// that carries the task-bar button, the application title and icon, the
// message loop, minimising and restoring the whole program, and the error
// handling of everything that leaves the handling of a message.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "form/window_controller.h"
#include "shell/win32/box_frame.h"

namespace ohm::win32 {

class TForm1Window;

class TApplication final : public BoxShell {
 public:
  // Loads the icon, forms the title, creates the application window (hidden).
  TApplication();
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  [[nodiscard]] HWND Handle() const { return handle_; }
  [[nodiscard]] HICON Icon() const { return icon_; }
  // The application window's text, at most 255 characters.
  [[nodiscard]] std::string Title() const;
  [[nodiscard]] TForm1Window* MainForm() const { return mainForm_.get(); }

  // Creates `TForm1`'s window (hidden) and makes it the main window.
  void CreateForm();
  // Shows the main window as the process was started and turns the message
  // loop until the terminated flag is set.
  void Run();
  // Hides the owned windows and destroys the main window (the shutdown).
  void Shutdown();

  // Minimises or restores the whole program (the task-bar button's window).
  void Minimize();
  void Restore();
  // Shows the application window while the main window is visible, hides
  // it when not: the task-bar button follows the main window.
  void UpdateVisible();

  // An error that left the handling of a message of any of the program's
  // windows, or the message loop itself: the box shows the same whichever
  // window it left.
  void HandleError(const std::exception_ptr& error);
  // The standard error box for one Exception (EAbort included).
  void ShowError(const Exception& error);
  // The program's boxes, as the heart decides them.
  [[nodiscard]] BoxController& Boxes() { return *boxes_; }
  // Shows one box of a ShowBox command and returns once it is closed (and
  // the heart knows it is): the math library's report, or the error box
  // once the mouse capture is cancelled. Never throws.
  void ShowBox(const Command& show);

  // BoxShell: the boxes' font and the screen the next box opens on.
  [[nodiscard]] Size TextExtent(Face face, std::string_view text) const override;
  [[nodiscard]] BoxFrame BoxFrameFor(BoxKind kind) const override;

  // One message of the application window (ObjectWindowProc).
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // Hands the application window's activation on to the main window.
  void PassActivation();
  // Carries out the boxes' commands that `decide` answers (ShowBox), in
  // order. Never throws.
  void ShowBoxes(const std::function<std::vector<Command>()>& decide);
  void ShowMessageBox(const std::string& text, const std::string& caption);

  HICON icon_ = nullptr;
  HWND handle_ = nullptr;
  UINT taskbarCreated_ = 0;
  std::unique_ptr<TForm1Window> mainForm_;
  std::optional<BoxController> boxes_;
  MessageFont messageFont_;
  // Measured with the first box that needs them, for lines as wide as its
  // work area allows (measured again for another width).
  mutable std::optional<BoxFrame> boxMetrics_;
  mutable int boxMetricsWidth_ = 0;
  bool terminated_ = false;
  bool startedMinimized_ = false;
};

// The one application object of the process; null before it is created.
TApplication* Application();

// The window procedure of a window of the program whose user data names its
// object, a T (set once the window is made, cleared before it is destroyed):
// the object's HandleMessage, or the system's default where none is named.
template <class T>
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // Nothing unwinds through the system's frames: what leaves the handling of
  // a message goes to the application's error handling, and the message
  // counts as handled.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    Application()->HandleError(std::current_exception());
    return 0;
  }
}

}  // namespace ohm::win32
