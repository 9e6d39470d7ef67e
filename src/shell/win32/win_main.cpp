// The entry function of ohmcalc.exe.
#include <windows.h>

#include <memory>

#include "core/float_unit.h"
#include "core/number_text.h"
#include "shell/common/error_text.h"
#include "shell/win32/math_report_box.h"
#include "shell/win32/t_application.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  // Before the entry proper: the floating-point unit, the locale's number
  // format, the math library's report box, then the application object.
  ohm::ResetFloatUnit();
  ohm::LoadNumberFormat();
  ohm::win32::InstallMathReportBox();
  std::unique_ptr<ohm::win32::TApplication> application;
  try {
    application = std::make_unique<ohm::win32::TApplication>();
  } catch (const ohm::Exception& error) {
    MessageBoxA(nullptr, error.Message().c_str(), nullptr, MB_OK | MB_ICONERROR);
    return 1;
  }

  // 0 after a normal close; 1 after a start that failed, once its box is shown.
  const int exitCode = ohm::shell::RunGuarded(
      [&] {
        application->Initialize();
        application->CreateForm();
        application->Run();
        return 0;
      },
      [&](const ohm::Exception& error) { application->ShowError(error); });

  application->Shutdown();
  application.reset();
  return exitCode;
}
