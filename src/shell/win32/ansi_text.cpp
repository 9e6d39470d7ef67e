#include "shell/win32/ansi_text.h"

#include <vector>

namespace ohm::win32 {

std::string Utf8ToAnsi(std::string_view utf8) {
  // An empty text, which the system does not convert, comes back empty too.
  const int utf8Length = static_cast<int>(utf8.size());
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Length, nullptr, 0);
  if (wideLength <= 0) {
    return {};
  }
  std::vector<wchar_t> wide(static_cast<std::size_t>(wideLength));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Length, wide.data(), wideLength);
  // No default character given: the code page's own is used.
  const int ansiLength =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (ansiLength <= 0) {
    return {};
  }
  std::string ansi(static_cast<std::size_t>(ansiLength), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, ansi.data(), ansiLength, nullptr,
                      nullptr);
  return ansi;
}

Size TextExtentIn(HDC dc, HFONT font, std::string_view ansi) {
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, ansi.data(), static_cast<int>(ansi.size()), &size);
  SelectObject(dc, old);
  return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

std::string CutMark() {
  const wchar_t ellipsis = L'\u2026';
  char converted[8] = {};
  BOOL usedDefault = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &ellipsis, 1, converted,
                                       sizeof converted, nullptr, &usedDefault);
  return size > 0 && usedDefault == FALSE ? std::string(converted, static_cast<std::size_t>(size))
                                          : std::string("...");
}

const CodePage& AnsiCodePage() {
  static const CodePage codePage{
      [](std::string_view text) {
        std::string converted(text);
        // Converted in place; the result is never longer than its source.
        OemToCharA(converted.c_str(), converted.data());
        return converted;
      },
      [](std::string_view text) {
        std::string lowered(text);
        CharLowerA(lowered.data());
        // CharLowerA stops at the first zero byte; the text holds none.
        return lowered;
      },
      [](unsigned char leadByte) -> std::size_t { return IsDBCSLeadByte(leadByte) ? 2 : 1; }};
  return codePage;
}

}  // namespace ohm::win32
