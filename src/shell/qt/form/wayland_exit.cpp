/*
 * Leaves a Wayland session through _Exit, so no atexit handlers or static destructors run.
 */
#include "shell/qt/form/wayland_exit.h"

#include <QGuiApplication>
#include <QLatin1String>

#include <cstdio>
#include <cstdlib>

namespace ohm::qt {

void ExitBeforeWaylandTeardown(int exitCode) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    // _Exit may discard buffered output, so flush all streams first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
  }
}

}  // namespace ohm::qt
