#include "shell/qt/app/run_application.h"

#include <QApplication>
#include <QEvent>

#include <clocale>
#include <optional>

#include "form/start_up.h"
#include "platform/platform.h"
#include "shell/qt/app/display_guard.h"
#include "shell/qt/app/qt_translations.h"
#include "shell/qt/app/quit_signals.h"
#include "shell/qt/app/t_application.h"
#include "shell/qt/form/wayland_exit.h"

namespace ohm::qt {
namespace {

// A close request for the main window (its close box, Alt+F4 and the other
// routes of the window manager, all arriving as WM_DELETE_WINDOW) ends the
// program at once with code 0, without a question. While a box is open Qt
// holds the request back, since the window is blocked. Installed on the main
// window only; a filter that goes leaves the window's list of its own accord.
struct CloseEndsProgram final : QObject {
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      QCoreApplication::exit(0);
    }
    return false;
  }
};

}  // namespace

int RunApplication(QApplication& application, const MainWindowFactory& makeMainWindow,
                   const ApplicationHooks& hooks) {
  // The start every shell shares: the floating-point unit and the number
  // format first; then the application object (title, icon, the boxes) and
  // the signals that end the loop.
  std::optional<TApplication> app;
  std::optional<QuitSignals> quitSignals;
  // The guarded block: make the main window, show it, run the loop. An error
  // that leaves it is shown in the error box and the run ends with code 1.
  // Linux has no start-up show state: the window opens normally.
  std::unique_ptr<QWidget> mainWindow;
  // Qt's own texts (context menus, box buttons) in the user's language.
  const std::unique_ptr<QTranslator> qtTexts = InstallQtTranslations();
  return RunProgram({
      .createApplication =
          [&] {
            application.setQuitOnLastWindowClosed(false);
            app.emplace(application, platform::ProgramPath(), hooks.presenter);
            quitSignals.emplace();
          },
      .showStartupFailure = {},
      .run =
          [&] {
            mainWindow = makeMainWindow(app->Boxes());
            CloseEndsProgram closeWatcher;
            mainWindow->installEventFilter(&closeWatcher);
            mainWindow->show();
            if (hooks.onShown) {
              hooks.onShown(*app, *mainWindow);
            }
            return QApplication::exec();
          },
      .showError =
          [&](const Exception& error) {
            mainWindow.reset();
            app->ShowError(error);
          },
      .shutdown = {},
  });
}

int RunApplication(int& argc, char** argv, const MainWindowFactory& makeMainWindow,
                   const ApplicationHooks& hooks) {
  std::optional<DisplayGuard> displayGuard(std::in_place, argc > 0 ? argv[0] : nullptr);
  QApplication application(argc, argv);
  displayGuard.reset();
  // QApplication takes the whole C locale from the environment; numbers are
  // read and written by the core's own rules with the separator that
  // LoadNumberFormat fetches, so the C library keeps the "C" number format.
  std::setlocale(LC_NUMERIC, "C");
  const int exitCode = RunApplication(application, makeMainWindow, hooks);
  // Everything of the program's own is gone by now.
  ExitBeforeWaylandTeardown(exitCode);
  return exitCode;
}

}  // namespace ohm::qt
