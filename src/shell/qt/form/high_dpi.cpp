/*
 * Overwrites an environment variable to stop Qt's scaling, and rounds a screen's vertical logical
 * density to a whole number.
 */
#include "shell/qt/form/high_dpi.h"

#include <QScreen>
#include <QtGlobal>
#include <cmath>

namespace ohm::qt {

void PrepareHighDpi() { qputenv("QT_ENABLE_HIGHDPI_SCALING", "0"); }

int ScreenDensity(const QScreen* screen) {
  if (screen == nullptr) {
    return 96;
  }
  return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

}  // namespace ohm::qt
