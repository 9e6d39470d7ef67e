// What the system's message box puts around its text, measured on this
// system, for the heart's box-fit rule: the box is laid out for trials that
// are never shown, with texts whose lines the rule can count.
#pragma once

#include <windows.h>

#include <string>

#include "form/box_fit.h"

namespace ohm::win32 {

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

// The message box of these flags (its buttons and icon), in pixels, for
// lines up to `lineWidth` wide: its height besides its lines (aroundText),
// the height each line adds (lineHeight), its width besides its text
// (besideText), and its narrowest width, that of its button row
// (buttonsWidth). All 0 where no trial box could be laid out; the work area
// and the icon's height are left for the caller.
BoxFrame MeasureMessageBox(UINT flags, int lineWidth, const MessageFont& font);

}  // namespace ohm::win32
