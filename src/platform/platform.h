// What the operating system tells the program: its own path, the user's
// decimal separator and the start-up show command. One small implementation
// file for each platform.
#pragma once

#include <optional>
#include <string>

namespace ohm::platform {

// Full path of the running program's executable file; empty when unknown.
std::string ProgramPath();

// The decimal separator of the user's current locale, when it is exactly one
// byte; nothing otherwise (longer, empty, or not to be had).
std::optional<char> LocaleDecimalSeparator();

// The show command the process was started with (the start-up information's
// wShowWindow when its STARTF_USESHOWWINDOW flag is set), else kShowDefault.
// Systems without such a notion always give kShowDefault. What the command
// means for the main window is a window rule (form/window_rules.h).
inline constexpr int kShowDefault = 10;  // SW_SHOWDEFAULT
int StartupShowCommand();

}  // namespace ohm::platform
