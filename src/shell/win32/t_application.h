// The application object of the Win32 shell: the hidden application window
// that carries the task-bar button, the application title and icon, the
// message loop, minimising and restoring the whole program, and the error
// handling of everything that leaves the handling of a message.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>

#include "core/errors.h"
#include "shell/common/click_effects.h"

namespace ohm::win32 {

class TForm1Window;

class TApplication {
 public:
  // Loads the icon, forms the title, creates the application window (hidden).
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  [[nodiscard]] HWND Handle() const { return handle_; }
  [[nodiscard]] HICON Icon() const { return icon_; }
  // The application window's text, at most 255 characters.
  [[nodiscard]] std::string Title() const;
  [[nodiscard]] TForm1Window* MainForm() const { return mainForm_.get(); }
  [[nodiscard]] bool Terminated() const { return terminated_; }

  // Creates `TForm1`'s window (hidden) and makes it the main window.
  void CreateForm();
  // Shows the main window as the process was started and turns the message
  // loop until the terminated flag is set.
  void Run();
  // The main window's close: posts the quit message.
  void Terminate();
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
  // Shows a box of a click, as it comes: the math library's report; the
  // error box, once the mouse capture is cancelled. Never throws.
  void ShowClickBox(const shell::ClickEffect& box);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ProcessMessage();
  // Hands the application window's activation on to the main window.
  void PassActivation();
  void ShowMessageBox(const std::string& text, const std::string& caption, UINT flags);

  HICON icon_ = nullptr;
  HWND handle_ = nullptr;
  WNDPROC classProc_ = nullptr;
  UINT taskbarCreated_ = 0;
  std::unique_ptr<TForm1Window> mainForm_;
  bool terminated_ = false;
  bool startedMinimized_ = false;
};

// The one application object of the process; null before it is created.
TApplication* Application();

}  // namespace ohm::win32
