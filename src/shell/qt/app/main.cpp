// ohmcalc: the calculator's entry point. Everything but the choice of the main
// window lives in RunApplication.
#include <QApplication>
#include <QGuiApplication>

#include <memory>

#include "shell/qt/app/run_application.h"
#include "shell/qt/form/form_window.h"
#include "shell/qt/form/high_dpi.h"

int main(int argc, char* argv[]) {
  // The window scales its stored pixel layout to the screen density itself;
  // Qt's own scaling must be off before the QApplication exists.
  ohm::qt::PrepareHighDpi();
  return ohm::qt::RunApplication(argc, argv, [](ohm::qt::ClickBoxes boxes) {
    // The window's font is the application's from the start: every widget
    // is made in it, and the platform's default face is never loaded for
    // widgets that would drop it a moment later (message boxes ask for the
    // platform's font themselves).
    const int density = ohm::qt::ScreenDensity(QGuiApplication::primaryScreen());
    QApplication::setFont(ohm::qt::FormWindow::WindowFont(density));
    return std::make_unique<ohm::qt::FormWindow>(std::move(boxes), density);
  });
}
