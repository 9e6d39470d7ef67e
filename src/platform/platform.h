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

}  // namespace ohm::platform
