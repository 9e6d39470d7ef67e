#include <windows.h>

#include <array>

#include "platform/platform.h"

namespace ohm::platform {

std::string ProgramPath() {
  std::array<char, MAX_PATH + 1> buffer{};
  const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), MAX_PATH);
  return {buffer.data(), static_cast<std::size_t>(length)};
}

std::optional<char> LocaleDecimalSeparator() {
  // A buffer of two characters: a separator longer than one character does
  // not fit, the call fails, and the caller falls back to ".". An empty
  // setting is no separator either: the call counts its terminator alone,
  // and a NUL taken for the separator would cut every written number short.
  std::array<char, 2> buffer{};
  if (GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL, buffer.data(), 2) == 2) {
    return buffer[0];
  }
  return std::nullopt;
}

int StartupShowCommand() {
  STARTUPINFOA info{};
  info.cb = sizeof info;
  GetStartupInfoA(&info);
  return (info.dwFlags & STARTF_USESHOWWINDOW) != 0 ? info.wShowWindow : kShowDefault;
}

}  // namespace ohm::platform
