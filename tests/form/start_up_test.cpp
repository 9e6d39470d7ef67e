#include "form/start_up.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/float_unit.h"
#include "core/number_text.h"

namespace ohm {
namespace {

// The steps of a start, recording what ran in which order.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // A unit left dirty and a separator that no locale gives: the start must
    // put both right before the application object is made.
    ThreadFloatUnit().LoadControlWord(0x037F);
    ThreadFloatUnit().Raise(kFlagPrecision);
    SetDecimalChar('#');
#ifndef _WIN32
    setenv("LC_ALL", "C", 1);
#endif
  }
  void TearDown() override {
#ifndef _WIN32
    unsetenv("LC_ALL");
#endif
    ResetFloatUnit();
    LoadNumberFormat();
  }

  StartupSteps Steps() {
    return {
        .createApplication =
            [this] {
              log.push_back("create");
              controlWordAtCreate = ThreadFloatUnit().ControlWord();
              flagsAtCreate = ThreadFloatUnit().Flags();
              separatorAtCreate = DecimalChar();
            },
        .showStartupFailure = {},
        .run =
            [this] {
              log.push_back("run");
              return 0;
            },
        .showError = [this](const Exception& error) { log.push_back("error:" + error.Message()); },
        .shutdown = [this] { log.push_back("shutdown"); },
    };
  }

  std::vector<std::string> log;
  std::uint16_t controlWordAtCreate = 0;
  FpFlags flagsAtCreate = kAllFlags;
  char separatorAtCreate = '?';
};

using Log = std::vector<std::string>;

TEST_F(StartUp, ResetsTheUnitAndReadsTheLocaleBeforeTheApplicationObject) {
  EXPECT_EQ(RunProgram(Steps()), 0);
  EXPECT_EQ(log, (Log{"create", "run", "shutdown"}));
  EXPECT_EQ(controlWordAtCreate, 0x1332);
  EXPECT_EQ(flagsAtCreate, 0);
#ifdef _WIN32
  EXPECT_NE(separatorAtCreate, '#');  // the user's locale, whatever it gives
#else
  EXPECT_EQ(separatorAtCreate, '.');  // the "C" locale's
#endif
}

TEST_F(StartUp, ANormalEndGivesTheLoopsExitCode) {
  StartupSteps steps = Steps();
  steps.run = [] { return 7; };
  EXPECT_EQ(RunProgram(steps), 7);
}

TEST_F(StartUp, AnErrorInTheGuardedBlockIsShownThenShutdownRunsAndTheCodeIsOne) {
  struct Case {
    std::function<int()> run;
    std::string shown;
  };
  const Case cases[] = {
      {[]() -> int { throw EConvertError("no layout"); }, "error:no layout"},
      {[]() -> int { throw std::runtime_error("not an Exception"); }, "error:"},
      {[]() -> int { throw 42; }, "error:"},
  };
  for (const Case& c : cases) {
    log.clear();
    StartupSteps steps = Steps();
    steps.run = c.run;
    EXPECT_EQ(RunProgram(steps), 1) << c.shown;
    EXPECT_EQ(log, (Log{"create", c.shown, "shutdown"}));
  }
}

TEST_F(StartUp, AnApplicationObjectThatFailsEndsTheStartBeforeTheGuardedBlock) {
  StartupSteps steps = Steps();
  steps.createApplication = [] { throw Exception("no window class"); };
  steps.showStartupFailure = [this](const Exception& error) {
    log.push_back("failure:" + error.Message());
  };
  EXPECT_EQ(RunProgram(steps), 1);
  EXPECT_EQ(log, (Log{"failure:no window class"}));

  // Without a step to show it, the error leaves the start.
  log.clear();
  steps.showStartupFailure = {};
  EXPECT_THROW(RunProgram(steps), Exception);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace ohm
