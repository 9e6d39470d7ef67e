#include "form/start_up.h"

#include "core/float_unit.h"
#include "core/number_text.h"
#include "form/error_text.h"

namespace ohm {

int RunProgram(const StartupSteps& steps) {
  ResetFloatUnit();
  LoadNumberFormat();
  if (steps.showStartupFailure) {
    try {
      steps.createApplication();
    } catch (const Exception& error) {
      steps.showStartupFailure(error);
      return 1;
    }
  } else {
    steps.createApplication();
  }
  const int exitCode = RunGuarded(steps.run, steps.showError);
  if (steps.shutdown) {
    steps.shutdown();
  }
  return exitCode;
}

}  // namespace ohm
