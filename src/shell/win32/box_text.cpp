#include "shell/win32/box_text.h"

#include <string_view>

#include "shell/win32/ansi_text.h"
#include "shell/win32/text_wrap.h"

namespace ohm::win32 {

std::string FitMessageToScreen(const std::string& text, HWND nearWindow) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) == 0) {
    return text;
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoA(MonitorFromWindow(nearWindow, MONITOR_DEFAULTTOPRIMARY), &monitor) == 0) {
    return text;
  }
  const RECT& work = monitor.rcWork;
  const int maxWidth = (work.right - work.left) * 5 / 8;
  // The font the box draws its text in.
  HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
  if (font == nullptr) {
    return text;
  }
  HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  const auto width = [dc](std::string_view piece) {
    SIZE size{};
    GetTextExtentPoint32A(dc, piece.data(), static_cast<int>(piece.size()), &size);
    return static_cast<int>(size.cx);
  };
  std::string wrapped = WrapToWidth(text, maxWidth, width, AnsiCodePage().CharLength);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return wrapped;
}

}  // namespace ohm::win32
