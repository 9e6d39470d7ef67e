// The main window on its own, as the application will show it; used for
// screenshots. An optional argument builds it for that density instead of the
// screen's.
#include <QApplication>
#include <cstdlib>

#include "shell/qt/form/form_window.h"
#include "shell/qt/form/high_dpi.h"

int main(int argc, char** argv) {
  ohm::qt::PrepareHighDpi();
  QApplication app(argc, argv);
  auto window =
      argc > 1 ? std::make_unique<ohm::qt::FormWindow>(ohm::qt::ErrorSink{}, std::atoi(argv[1]))
               : std::make_unique<ohm::qt::FormWindow>(ohm::qt::ErrorSink{});
  window->show();
  return QApplication::exec();
}
