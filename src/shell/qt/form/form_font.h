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

// The stand-in's width, in Qt's stretch (100 is a normal width; the face
// itself is 87.5). Its captions run 5 to 8 % wider than the design font's,
// too wide for the buttons' room: "Рассчёт сопротивления" would need 123
// pixels at 96 dpi and 157 at 120, where the buttons leave 117 and 146 inside
// their frame and text margins. Drawn at 80 the face keeps its height (so
// the measured "0" and the density scaling stay as they are) and every
// caption fits its control at 96, 120, 144 and 192 dpi.
inline constexpr int kStandInStretch = 80;

// The stand-in is drawn without hinting: its advances and cell height are the
// same as with the light hinting that desktops set by default, and FreeType
// then runs no glyph analysis for each script (Latin digits, Cyrillic
// captions) on the way to the first paint.

// The stand-in font at a stored font height: negative is the character height
// without internal leading (Qt's pixel size), positive the cell height.
QFont FormFont(int fontHeight);

// H: the height of the text "0" in the font, its character cell height.
int MeasuredTextHeight(const QFont& font);

}  // namespace ohm::qt
