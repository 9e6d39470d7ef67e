#include "shell/win32/box_frame.h"

#include <algorithm>
#include <string>

#include "shell/win32/ansi_text.h"

namespace ohm::win32 {
namespace {

// The size of the trial box being laid out; the hook that ends the trial has
// no other way to hand it back.
thread_local SIZE* trialSize = nullptr;

// Ends a trial box as soon as its layout is done, before it is shown: the
// window is destroyed and MessageBoxA returns at once.
LRESULT CALLBACK EndTrialAfterLayout(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && trialSize != nullptr && trialSize->cy == 0) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (call->message == WM_INITDIALOG) {
      RECT rect{};
      GetWindowRect(call->hwnd, &rect);
      *trialSize = {rect.right - rect.left, rect.bottom - rect.top};
      DestroyWindow(call->hwnd);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The outer size of the box that MessageBoxA lays out for this text and
// these buttons and icon; zero when it cannot be measured.
SIZE BoxSize(const std::string& text, UINT flags) {
  SIZE size{};
  trialSize = &size;
  HHOOK hook =
      SetWindowsHookExA(WH_CALLWNDPROCRET, EndTrialAfterLayout, nullptr, GetCurrentThreadId());
  if (hook != nullptr) {
    MessageBoxA(nullptr, text.c_str(), "", flags & (MB_TYPEMASK | MB_ICONMASK));
    UnhookWindowsHookEx(hook);
  }
  trialSize = nullptr;
  return size;
}

}  // namespace

BoxFrame MeasureMessageBox(UINT flags, int lineWidth, const MessageFont& font) {
  // Lines as wide as the text's lines may be: a box may reserve more height
  // for a wide line than for a narrow one (Wine's, twice as much). Four and
  // five of them stand higher than the icon beside them.
  const int letter = std::max(1, font.Extent("x").width);
  const std::string line(static_cast<std::size_t>(std::max(1, lineWidth / letter)), 'x');
  const int lineExtent = font.Extent(line).width;
  const SIZE four = BoxSize(line + "\n" + line + "\n" + line + "\n" + line, flags);
  const SIZE five = BoxSize(line + "\n" + line + "\n" + line + "\n" + line + "\n" + line, flags);
  const SIZE narrowest = BoxSize("0", flags);
  BoxFrame metrics;
  if (four.cy == 0 || five.cy <= four.cy) {
    return metrics;
  }
  metrics.lineHeight = static_cast<int>(five.cy - four.cy);
  metrics.aroundText = static_cast<int>(four.cy) - 4 * metrics.lineHeight;
  metrics.besideText = static_cast<int>(four.cx) - lineExtent;
  metrics.buttonsWidth = static_cast<int>(narrowest.cx);
  return metrics;
}

MessageFont::MessageFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0) {
    font_ = CreateFontIndirectA(&metrics.lfMessageFont);
  }
  if (font_ != nullptr) {
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, font_);
  }
}

MessageFont::~MessageFont() {
  // Either may be null: the calls then do nothing.
  DeleteDC(dc_);
  DeleteObject(font_);
}

Size MessageFont::Extent(const std::string& text) const {
  return dc_ != nullptr ? TextExtentIn(dc_, font_, text) : Size{};
}

}  // namespace ohm::win32
