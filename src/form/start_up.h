// The start of the program, the same sequence for both desktop shells (Qt and
// Win32); the shell gives the steps that need its toolkit. The web page has
// no application object and no loop of its own: it resets the floating-point
// unit at its start, and its window controller reads the separator before
// the first calculation (WindowTexts::separatorOnFirstUse).
#pragma once

#include <functional>

#include "core/errors.h"

namespace ohm {

struct StartupSteps {
  // Makes the application object (title, icon, the boxes). When it throws an Exception, the start
  // ends there: showStartupFailure shows the error and the exit code is 1; without a
  // showStartupFailure the error leaves RunProgram.
  std::function<void()> createApplication;
  std::function<void(const Exception& error)> showStartupFailure;
  // The guarded block: makes the main window, shows it and turns the message
  // loop until the program ends; returns the exit code of a normal end.
  std::function<int()> run;
  // Shows an error that left the guarded block, in the application's box.
  std::function<void(const Exception& error)> showError;
  // Runs after the guarded block, however it ended (may be empty).
  std::function<void()> shutdown;
};

// 1. A clean floating-point unit under the default control word
//    (ResetFloatUnit) and the decimal separator of the user's locale
//    (LoadNumberFormat), before anything computes.
// 2. createApplication.
// 3. The guarded block (RunGuarded): run; an error that leaves it is shown
//    with showError, anything not an Exception as one with an empty message.
// 4. shutdown.
// Returns run's exit code, or 1 after a start that failed.
int RunProgram(const StartupSteps& steps);

}  // namespace ohm
