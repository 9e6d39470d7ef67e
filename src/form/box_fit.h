// How a message box fits its text to the screen it opens on, the same rule in
// every shell: the shell tells the work area of that screen and what the box
// puts around its text (measured in its own toolkit), the heart answers with
// the text as the box is to show it and the box's outer size.
//
// The rule is that of the system's message box: lines at most 5/8 of the work
// area wide (a longer line breaks at a space, a word wider than that between
// its characters), so that the box and its close box stay on the screen
// however long the message is; a box that would still be taller than the work
// area keeps the lines that fit and ends in the cut mark, so that its button
// stays on the screen too.
#pragma once

#include <string>
#include <string_view>

#include "form/density_scaling.h"
#include "form/text_wrap.h"

namespace ohm {

// What the shell measures of the box it is about to show, in pixels.
struct BoxFrame {
  Size workArea;         // the work area of the screen the box opens on
  int besideText = 0;    // the box's width besides its text: frame, margins, icon and its gap
  int aroundText = 0;    // the box's height besides its text: title bar, frame, margins, buttons
  int iconHeight = 0;    // the text stands beside the icon: at least this high
  int buttonsWidth = 0;  // the narrowest box that holds the button row, frame included
  int lineHeight = 0;    // one line of the box's font
  friend bool operator==(const BoxFrame&, const BoxFrame&) = default;
};

// The widest a line of a box's text may be on a work area this wide.
int BoxLineWidth(const Size& workArea);

struct FittedBox {
  std::string text;  // with "\n" where a line breaks; cut and marked where too tall
  Size size;         // the box's outer size
  friend bool operator==(const FittedBox&, const FittedBox&) = default;
};

// `width` measures a piece of a line in the box's font; `cutMark` ends a text
// that was cut (an ellipsis, in the text's code page).
FittedBox FitBox(std::string_view text, const BoxFrame& frame, const TextWidth& width,
                 const CharLength& charLength, std::string_view cutMark);

}  // namespace ohm
