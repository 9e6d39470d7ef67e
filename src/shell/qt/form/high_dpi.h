// The window scales its layout to the screen density itself (Unit1's density
// scaling); Qt's own high-DPI scaling must stay off so that nothing is scaled
// twice.
//
// The density D is the screen's LOGICAL density, in pixels per inch of the
// coordinates that widgets are laid out in:
// - X11: the X server's (or Xft.dpi's) density, 96 on a usual screen, 120,
//   144 or 192 where the desktop is set larger. Qt's scaling is off, so a
//   logical pixel is a device pixel and the layout follows the window's rule:
//   font -11 x D / 96, controls by the measured text height, window kept at
//   its stored size.
// - Wayland: 96 (or what QT_WAYLAND_FORCE_DPI says). An output scale of 2 is
//   not a density of 192: the compositor counts window sizes in logical
//   pixels, and Qt draws each window at the output's scale as its device
//   pixel ratio (a buffer scale the switch above does not turn off). The
//   layout is that of 96 dpi, drawn with twice the pixels in each direction:
//   sharp text as large on the screen as at 192 dpi, the window 810 x 326
//   device pixels. Taking D = 96 x scale would enlarge everything twice.
#pragma once

class QScreen;

namespace ohm::qt {

// Turns Qt's high-DPI scaling off (QT_ENABLE_HIGHDPI_SCALING=0). main() calls
// it before constructing the QApplication; it has no effect afterwards.
void PrepareHighDpi();

// The screen's logical density in pixels per inch (vertical), rounded: the
// density D that the window's layout is scaled for. 96 without a screen. The
// screen's device pixel ratio (Wayland's output scale) is not part of it.
int ScreenDensity(const QScreen* screen);

}  // namespace ohm::qt
