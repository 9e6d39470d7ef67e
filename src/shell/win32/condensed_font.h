// Captions drawn condensed: a caption wider than the room its control gives
// it is drawn in a narrower variant of the window's font, at the font's full
// height. How much narrower is the form's caption-fit rule; this only finds
// the font that draws it.
#pragma once

#include <windows.h>

#include <string>

namespace ohm::win32 {

// The widest variant of `font` (its face and height, a smaller average
// character width) in which `text` is at most `scale` times as wide as in
// `font` itself. Null for a scale of 1 or more, and where no variant is
// narrow enough (a face that cannot be drawn narrower): the caption is then
// drawn in `font`. The caller owns the font it gets.
HFONT CondensedFont(HFONT font, const std::string& text, double scale);

}  // namespace ohm::win32
