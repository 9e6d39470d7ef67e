// What the operating system tells the program: its own path and the user's
// decimal separator. One small implementation file for each platform.
#pragma once

#include <optional>
#include <string>

namespace ohm::platform {

// Full path of the running program's executable file; empty when unknown.
std::string ProgramPath();

// The decimal separator of the user's current locale, when it is exactly one
// byte; nothing otherwise.
std::optional<char> LocaleDecimalSeparator();

// The show command the process was started with (the start-up information's
// wShowWindow when its STARTF_USESHOWWINDOW flag is set), else
// kShowDefault. Systems without such a notion always give kShowDefault.
inline constexpr int kShowDefault = 10;       // SW_SHOWDEFAULT
inline constexpr int kShowMaximized = 3;      // SW_SHOWMAXIMIZED
inline constexpr int kShowMinNoActivate = 7;  // SW_SHOWMINNOACTIVE
int StartupShowCommand();

// The state the main window starts in: maximised for kShowMaximized,
// minimised (the whole application) for kShowMinNoActivate, and normal for
// every other command, SW_SHOWMINIMIZED, SW_HIDE and kShowDefault included.
enum class StartupWindowState { kNormal, kMaximized, kMinimized };
constexpr StartupWindowState WindowStateForShowCommand(int showCommand) {
  if (showCommand == kShowMaximized) {
    return StartupWindowState::kMaximized;
  }
  if (showCommand == kShowMinNoActivate) {
    return StartupWindowState::kMinimized;
  }
  return StartupWindowState::kNormal;
}

}  // namespace ohm::platform
