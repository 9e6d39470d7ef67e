// The entry function of the Qt shell, apart from main() itself, so that tests
// and test builds can run it with a main window of their own.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>

#include "shell/qt/app/message_box.h"
#include "shell/qt/click_boxes.h"

namespace ohm::qt {

class TApplication;

// Makes the main window, invisible, showing its clicks' boxes through
// `boxes`. May throw: the start then fails.
using MainWindowFactory = std::function<std::unique_ptr<QWidget>(ClickBoxes boxes)>;

struct ApplicationHooks {
  // Shows every box of the program; the modal QMessageBox by default.
  MessageBoxPresenter presenter = ShowModalMessageBox;
  // Called once the main window is shown (tests drive the window from here).
  std::function<void(TApplication& application, QWidget& mainWindow)> onShown;
};

// Runs the program: sets up the floating-point unit and the number format,
// the Qt application, the application object and the quit signals; makes the main window, shows it
// and runs the event loop until the window is closed or the program is asked to end. Returns the
// exit code: 0 after a normal end, 1 when the start failed (after its error box). With no display
// to open, the process ends with 1 and a line on stderr. On Wayland the
// process ends here with that code instead, without Qt's own teardown of the connection, which can
// hang (see the source).
int RunApplication(int& argc, char** argv, const MainWindowFactory& makeMainWindow,
                   const ApplicationHooks& hooks = {});

// The same on an existing QApplication (widget tests make one per process).
int RunApplication(QApplication& application, const MainWindowFactory& makeMainWindow,
                   const ApplicationHooks& hooks = {});

}  // namespace ohm::qt
