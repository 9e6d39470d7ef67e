/*
 * Checks two window rules as plain tables of inputs and expected results: the startup state chosen
 * from a show command, and the scroll position that brings a control into the client area.
 */
#include "form/window_rules.h"

#include <gtest/gtest.h>

namespace ohm {
namespace {

// Command 2 counts as normal in spite of its name; of the commands listed, 7 alone gives minimised
// and 3 alone maximised.
TEST(WindowStateForShowCommand, MaximisedMinimisedOrNormal) {
  struct Case {
    int command;
    StartupWindowState state;
  };
  // SW_HIDE 0, SW_SHOWNORMAL 1, SW_SHOWMINIMIZED 2, SW_SHOWMAXIMIZED 3,
  // SW_SHOWMINNOACTIVE 7, SW_SHOWDEFAULT 10.
  for (const Case& c :
       {Case{3, StartupWindowState::kMaximized}, Case{7, StartupWindowState::kMinimized},
        Case{2, StartupWindowState::kNormal}, Case{0, StartupWindowState::kNormal},
        Case{1, StartupWindowState::kNormal}, Case{10, StartupWindowState::kNormal}}) {
    EXPECT_EQ(WindowStateForShowCommand(c.command), c.state) << c.command;
  }
}

TEST(ScrollIntoView, MovesAsLittleAsShowsTheControl) {
  struct Case {
    const char* what;
    ScrollPosition current;
    Size client;
    // In content coordinates, not relative to the current scroll. Button1's right edge is 240 +
    // 125 = 365, so a client 300 wide scrolls to 365 - 300 = 65, and one 365 wide needs no move.
    // At 100 wide the button can't fit, and its left edge, 240, wins.
    Rect control;
    ScrollPosition expected;
  };
  // The stored layout's Button1 (240, 24, 125 x 25) and Edit1 (104, 24, 121 x 21).
  const Case cases[] = {
      {"shown whole: no move", {0, 0}, {405, 130}, {240, 24, 125, 25}, {0, 0}},
      {"cut off on the right: its right edge to the client's",
       {0, 0},
       {300, 130},
       {240, 24, 125, 25},
       {65, 0}},
      {"cut off on the left: its left edge to the client's",
       {150, 0},
       {300, 130},
       {104, 24, 121, 21},
       {104, 0}},
      {"cut off below", {0, 0}, {405, 40}, {240, 88, 125, 25}, {0, 73}},
      {"cut off above", {20, 80}, {405, 40}, {104, 24, 121, 21}, {20, 24}},
      {"both axes at once", {0, 0}, {300, 40}, {240, 88, 125, 25}, {65, 73}},
      {"wider than the client: its left edge", {0, 0}, {100, 130}, {240, 24, 125, 25}, {240, 0}},
      {"wider, from the right: its left edge", {300, 0}, {100, 130}, {240, 24, 125, 25}, {240, 0}},
      {"exactly fitting at the right edge", {0, 0}, {365, 130}, {240, 24, 125, 25}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScrollIntoView(c.current, c.client, c.control), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace ohm
