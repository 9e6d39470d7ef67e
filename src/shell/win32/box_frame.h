// What the system's message box puts around its text, measured on this
// system, for the heart's box-fit rule: the box is laid out for trials that
// are never shown, with texts whose lines the rule can count.
#pragma once

#include <windows.h>

#include <string>

#include "form/density_scaling.h"

namespace ohm::win32 {

// The message box of these flags (its buttons and icon), in pixels, for
// lines up to `lineWidth` wide: its height besides its lines, the height
// each line adds, its width besides its text, and its narrowest width (that
// of its button row). All 0 where no trial box could be laid out.
struct MessageBoxMetrics {
  int aroundText = 0;
  int lineHeight = 0;
  int besideText = 0;
  int buttonsWidth = 0;
};
class MessageFont;
MessageBoxMetrics MeasureMessageBox(UINT flags, int lineWidth, const MessageFont& font);

// The font the message boxes draw their texts in.
class MessageFont {
 public:
  MessageFont();
  ~MessageFont();
  MessageFont(const MessageFont&) = delete;
  MessageFont& operator=(const MessageFont&) = delete;
  // One line of ANSI text in that font; zero where the font cannot be had.
  [[nodiscard]] Size Extent(const std::string& text) const;

 private:
  HFONT font_ = nullptr;
  HDC dc_ = nullptr;  // a memory DC of the screen, the font selected
};

}  // namespace ohm::win32
