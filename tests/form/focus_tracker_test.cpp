#include "form/focus_tracker.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace ohm {
namespace {

// What the shell saw before a focus arrived, and the cause the tracker then
// gives. Each case starts with a window that has had its first focus,
// unless it says otherwise.
struct TrackerCase {
  const char* what;
  bool focusedBefore;
  std::vector<FocusEvent> seen;
  FocusCause cause;
};

const TrackerCase kCases[] = {
    {"first activation", false, {FocusEvent::WindowActivated}, FocusCause::FirstActivation},
    {"a later activation returns", true, {FocusEvent::WindowActivated}, FocusCause::Reactivation},
    {"back after a deactivation", true, {FocusEvent::WindowDeactivated}, FocusCause::Reactivation},
    {"a key rule moved it", true, {FocusEvent::KeyMove}, FocusCause::Keyboard},
    {"a mouse press", true, {FocusEvent::MousePress}, FocusCause::MousePress},
    {"code moved it", true, {FocusEvent::ProgramMove}, FocusCause::Other},
    {"nothing explains it", true, {}, FocusCause::Other},
    {"nothing explains the very first focus", false, {}, FocusCause::Other},
    {"the latest note explains",
     true,
     {FocusEvent::MousePress, FocusEvent::KeyMove},
     FocusCause::Keyboard},
    {"a press released without a focus is over",
     true,
     {FocusEvent::MousePress, FocusEvent::MouseRelease},
     FocusCause::Other},
    {"a release leaves a key move standing",
     true,
     {FocusEvent::KeyMove, FocusEvent::MouseRelease},
     FocusCause::Keyboard},
};

TEST(FocusTracker, CauseFromWhatTheShellSaw) {
  for (const TrackerCase& c : kCases) {
    FocusTracker tracker;
    if (c.focusedBefore) {
      tracker.Saw(FocusEvent::WindowActivated);
      ASSERT_EQ(tracker.FocusIn(), FocusCause::FirstActivation) << c.what;
    }
    for (const FocusEvent event : c.seen) {
      tracker.Saw(event);
    }
    EXPECT_EQ(tracker.FocusIn(), c.cause) << c.what;
  }
}

TEST(FocusTracker, ANoteExplainsOneFocusOnly) {
  FocusTracker tracker;
  tracker.Saw(FocusEvent::WindowActivated);
  EXPECT_EQ(tracker.FocusIn(), FocusCause::FirstActivation);
  tracker.Saw(FocusEvent::MousePress);
  EXPECT_EQ(tracker.FocusIn(), FocusCause::MousePress);
  // The next focus, say from a screen reader, is no mouse press.
  EXPECT_EQ(tracker.FocusIn(), FocusTracker::kUnexplained);
}

TEST(FocusTracker, ForgetDropsANoteThatNoFocusFollowed) {
  FocusTracker tracker;
  tracker.Saw(FocusEvent::WindowActivated);
  tracker.FocusIn();
  // A key rule aimed at the control that had the focus already: no focus-in.
  tracker.Saw(FocusEvent::KeyMove);
  tracker.Forget();
  EXPECT_EQ(tracker.FocusIn(), FocusTracker::kUnexplained);
}

TEST(FocusTracker, AnUnexplainedFocusSelectsTheFieldsText) {
  EXPECT_TRUE(SelectsAllOnFocus(FocusTracker::kUnexplained));
}

}  // namespace
}  // namespace ohm
