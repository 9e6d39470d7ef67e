// ohmcalc-start-fault: the program's own entry function with a main window
// that cannot be created. The calculator itself has no way to be told to
// fail (it reads no options, files or variables), so this test build runs
// the same RunApplication with a window factory that gives up halfway, as a
// window whose layout can't be read would: the error box must appear with
// no main window, and the process must end with code 1 once it is closed.
#include <QLabel>

#include <memory>

#include "core/errors.h"
#include "shell/qt/app/run_application.h"

int main(int argc, char* argv[]) {
  return ohm::qt::RunApplication(argc, argv, [](const ohm::qt::ClickBoxes&) {
    auto window = std::make_unique<QLabel>(QStringLiteral("never shown"));
    throw ohm::Exception("The main window could not be created");
    return std::unique_ptr<QWidget>(std::move(window));
  });
}
