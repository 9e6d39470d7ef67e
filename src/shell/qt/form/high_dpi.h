// The window scales its layout to the screen density itself (Unit1's density
// scaling); Qt's own high-DPI scaling must stay off so that nothing is scaled
// twice.
#pragma once

class QScreen;

namespace ohm::qt {

// Turns Qt's high-DPI scaling off (QT_ENABLE_HIGHDPI_SCALING=0). main() calls
// it before constructing the QApplication; it has no effect afterwards.
void PrepareHighDpi();

// The screen's logical density in pixels per inch (vertical), rounded: the
// density D that the window's layout is scaled for. 96 without a screen.
int ScreenDensity(const QScreen* screen);

}  // namespace ohm::qt
