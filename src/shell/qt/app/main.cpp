// ohmcalc: the calculator's entry point. Everything but the choice of the main
// window lives in RunApplication.
#include <memory>

#include "shell/qt/app/run_application.h"
#include "shell/qt/form/form_window.h"
#include "shell/qt/form/high_dpi.h"

int main(int argc, char* argv[]) {
  // The window scales its stored pixel layout to the screen density itself;
  // Qt's own scaling must be off before the QApplication exists.
  ohm::qt::PrepareHighDpi();
  return ohm::qt::RunApplication(argc, argv, [](ohm::qt::ErrorSink onError) {
    return std::make_unique<ohm::qt::FormWindow>(std::move(onError));
  });
}
