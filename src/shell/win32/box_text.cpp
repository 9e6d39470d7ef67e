#include "shell/win32/box_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "shell/common/text_cut.h"
#include "shell/win32/ansi_text.h"
#include "shell/win32/text_wrap.h"

namespace ohm::win32 {
namespace {

// The height of the trial box being laid out; the hook that ends the trial has
// no other way to hand it back.
thread_local int* trialHeight = nullptr;

// Ends a trial box as soon as its layout is done, before it is shown: the
// window is destroyed and MessageBoxA returns at once.
LRESULT CALLBACK EndTrialAfterLayout(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && trialHeight != nullptr && *trialHeight == 0) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (call->message == WM_INITDIALOG) {
      RECT rect{};
      GetWindowRect(call->hwnd, &rect);
      *trialHeight = rect.bottom - rect.top;
      DestroyWindow(call->hwnd);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The outer height of the box that MessageBoxA lays out for this text,
// caption and buttons; 0 when it cannot be measured.
int BoxHeight(const std::string& text, const std::string& caption, UINT flags) {
  int height = 0;
  trialHeight = &height;
  HHOOK hook =
      SetWindowsHookExA(WH_CALLWNDPROCRET, EndTrialAfterLayout, nullptr, GetCurrentThreadId());
  if (hook != nullptr) {
    // Only what shapes the box: its buttons and icon.
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), flags & (MB_TYPEMASK | MB_ICONMASK));
    UnhookWindowsHookEx(hook);
  }
  trialHeight = nullptr;
  return height;
}

// The cut mark (an ellipsis) in the ANSI code page, or three full stops
// where the code page has no ellipsis.
std::string CutMark() {
  const wchar_t ellipsis = L'\u2026';
  char converted[8] = {};
  BOOL usedDefault = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &ellipsis, 1, converted,
                                       sizeof converted, nullptr, &usedDefault);
  return size > 0 && usedDefault == FALSE ? std::string(converted, static_cast<std::size_t>(size))
                                          : std::string("...");
}

// The lines of a text, without their breaks.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) {
      return lines;
    }
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::string FitMessageToScreen(const std::string& text, const std::string& caption, UINT flags,
                               HWND nearWindow) {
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
  const shell::CodePage& codePage = AnsiCodePage();
  std::string shown = WrapToWidth(text, maxWidth, width, codePage.CharLength);
  const int room = work.bottom - work.top;
  const std::vector<std::string_view> lines = Lines(shown);
  // Only a text that may not fit is laid out for a trial: one whose lines,
  // at twice their height (the most any system's box was seen to reserve),
  // would take more than half the work area.
  TEXTMETRICA textMetrics{};
  const bool plainlyFits = GetTextMetricsA(dc, &textMetrics) != 0 &&
                           static_cast<long long>(lines.size()) * textMetrics.tmHeight * 4 <= room;
  const int wholeHeight = plainlyFits || lines.size() < 2 ? 0 : BoxHeight(shown, caption, flags);
  if (wholeHeight > room) {
    const std::string mark = CutMark();
    // The first `count` lines, the last of them cut to leave room for the
    // mark on it.
    const auto firstLines = [&](std::size_t count) {
      const std::string_view last = lines[count - 1];
      const std::vector<std::size_t> starts = CharStarts(last, codePage.CharLength);
      const std::size_t kept = shell::CutLength(starts.size(), [&](std::size_t n) {
        return width(std::string(last.substr(0, starts[n])) + mark) <= maxWidth;
      });
      const std::size_t end = static_cast<std::size_t>(last.data() - shown.data()) + starts[kept];
      return shown.substr(0, end) + mark;
    };
    const auto fits = [&](std::size_t count) {
      return BoxHeight(firstLines(count), caption, flags) <= room;
    };
    // The box grows by about the same height with each line: the first
    // guess comes from a box of one line and the whole one, and the boxes
    // laid out around it decide.
    const int oneLineHeight = BoxHeight(firstLines(1), caption, flags);
    std::size_t count = 1;
    if (oneLineHeight > 0 && oneLineHeight <= room && wholeHeight > oneLineHeight) {
      const auto perLine =
          static_cast<double>(wholeHeight - oneLineHeight) / static_cast<double>(lines.size() - 1);
      count = std::clamp<std::size_t>(
          1 + static_cast<std::size_t>((room - oneLineHeight) / perLine), 1, lines.size() - 1);
      while (count > 1 && !fits(count)) {
        --count;
      }
      while (count + 1 < lines.size() && fits(count + 1)) {
        ++count;
      }
    }
    shown = firstLines(count);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return shown;
}

}  // namespace ohm::win32
