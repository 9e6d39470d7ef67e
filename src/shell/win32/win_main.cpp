// The entry function of ohmcalc.exe.
#include <windows.h>

#include <memory>

#include "form/start_up.h"
#include "shell/win32/t_application.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  // The start every shell shares (floating-point unit and number format
  // first), then the application object.
  std::unique_ptr<ohm::win32::TApplication> application;
  // 0 after a normal close; 1 after a start that failed, once its box is shown.
  return ohm::RunProgram({
      .createApplication = [&] { application = std::make_unique<ohm::win32::TApplication>(); },
      .showStartupFailure =
          [](const ohm::Exception& error) {
            MessageBoxA(nullptr, error.Message().c_str(), nullptr, MB_OK | MB_ICONERROR);
          },
      .run =
          [&] {
            application->CreateForm();
            application->Run();
            return 0;
          },
      .showError = [&](const ohm::Exception& error) { application->ShowError(error); },
      .shutdown =
          [&] {
            application->Shutdown();
            application.reset();
          },
  });
}
