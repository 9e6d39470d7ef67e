// The window font. "MS Sans Serif" is not installed on Linux desktops; its
// stand-in is DejaVu Sans Condensed (Debian: fonts-dejavu-extra), whose "0"
// measures 13 pixels high at a character height of 11 pixels, as the design
// font's does, and whose captions are within a few pixels of the stored label
// widths. Whatever font the system actually delivers, its measured height
// decides the layout's scaling.
#pragma once

#include <QFont>

namespace ohm::qt {

inline constexpr const char* kStandInFontFamily = "DejaVu Sans Condensed";

// The stand-in's captions run 5 to 8 % wider than the design font's, too
// wide for some of the buttons' room ("Рассчёт сопротивления"): the window
// heart's caption fit draws each such caption condensed, at its full height,
// just enough to fit (PlaceControl's scale, applied as Qt's stretch).

// The stand-in is drawn without hinting: its advances and cell height are the
// same as with the light hinting that desktops set by default, and FreeType
// then runs no glyph analysis for each script (Latin digits, Cyrillic
// captions) on the way to the first paint.

// The stand-in font at a stored font height: negative is the character height
// without internal leading (Qt's pixel size), positive the cell height.
QFont FormFont(int fontHeight);

}  // namespace ohm::qt
