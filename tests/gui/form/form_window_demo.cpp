// The main window on its own, as the application will show it; used for
// screenshots. An optional argument builds it for that density instead of the
// screen's. Its clicks' boxes are the application object's real ones.
#include <QApplication>
#include <cstdlib>
#include <memory>

#include "shell/qt/app/message_box.h"
#include "shell/qt/app/t_application.h"
#include "shell/qt/form/form_window.h"
#include "shell/qt/form/high_dpi.h"

int main(int argc, char** argv) {
  ohm::qt::PrepareHighDpi();
  QApplication app(argc, argv);
  ohm::qt::TApplication application(app, argv[0], ohm::qt::ShowModalMessageBox);
  auto window = argc > 1
                    ? std::make_unique<ohm::qt::FormWindow>(application.Boxes(), std::atoi(argv[1]))
                    : std::make_unique<ohm::qt::FormWindow>(application.Boxes());
  window->show();
  return QApplication::exec();
}
