#include "form/focus_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace ohm {
namespace {

using Kind = KeyAction::Kind;
using enum ControlId;

TEST(TabRing, RunsThroughFieldsThenButtonsAndWraps) {
  struct Neighbours {
    ControlId control;
    ControlId next;
    ControlId previous;
  };
  for (const Neighbours& n :
       {Neighbours{Edit1, Edit2, Button3}, Neighbours{Edit2, Edit3, Edit1},
        Neighbours{Edit3, Button1, Edit2}, Neighbours{Button1, Button2, Edit3},
        Neighbours{Button2, Button3, Button1}, Neighbours{Button3, Edit1, Button2}}) {
    const std::string name(StoredLayout().Control(n.control).name);
    EXPECT_EQ(NextInTabOrder(n.control), n.next) << name;
    EXPECT_EQ(PreviousInTabOrder(n.control), n.previous) << name;
  }
  // The ring is the stored layout's TabOrder 0..5.
  const ControlId ring[] = {Edit1, Edit2, Edit3, Button1, Button2, Button3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(StoredLayout().Control(ring[i]).tabOrder, i);
  }
}

TEST(FirstFocus, IsTheFirstTabStop) { EXPECT_EQ(FirstFocus(), Edit1); }

constexpr Modifiers kNone{};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kCtrlShift{.shift = true, .ctrl = true};

struct KeyCase {
  ControlId focused;
  Key key;
  Modifiers mods;
  KeyAction expected;
};

std::string Describe(const KeyCase& c) {
  return std::string(StoredLayout().Control(c.focused).name) + " key " +
         std::to_string(static_cast<int>(c.key)) + " shift " + std::to_string(c.mods.shift) +
         " ctrl " + std::to_string(c.mods.ctrl) + " alt " + std::to_string(c.mods.alt);
}

KeyAction MoveTo(ControlId id) { return {Kind::MoveFocus, id}; }
KeyAction Press(ControlId id) { return {Kind::ClickOnPress, id}; }
KeyAction Release(ControlId id) { return {Kind::ClickOnRelease, id}; }
constexpr KeyAction kNothing{Kind::Nothing, Edit1};
constexpr KeyAction kOwn{Kind::LetControlHandle, Edit1};

// Every row of the keyboard table, for a field and for a button.
const KeyCase kKeyCases[] = {
    // Tab and Shift+Tab move along the ring from fields and buttons alike.
    {Edit1, Key::Tab, kNone, MoveTo(Edit2)},
    {Edit3, Key::Tab, kNone, MoveTo(Button1)},
    {Button3, Key::Tab, kNone, MoveTo(Edit1)},
    {Edit1, Key::Tab, kShift, MoveTo(Button3)},
    {Button1, Key::Tab, kShift, MoveTo(Edit3)},
    {Edit2, Key::Tab, kShift, MoveTo(Edit1)},
    // Ctrl or Alt with Tab: no move.
    {Edit1, Key::Tab, kCtrl, kNothing},
    {Button2, Key::Tab, kCtrl, kNothing},
    {Button2, Key::Tab, kCtrlShift, kNothing},
    {Edit2, Key::Tab, kAlt, kNothing},
    // Arrows: the field's own caret keys; navigation on a button.
    {Edit1, Key::Left, kNone, kOwn},
    {Edit2, Key::Right, kNone, kOwn},
    {Edit3, Key::Up, kNone, kOwn},
    {Edit3, Key::Down, kNone, kOwn},
    {Edit2, Key::Left, kShift, kOwn},
    {Button1, Key::Right, kNone, MoveTo(Button2)},
    {Button1, Key::Down, kNone, MoveTo(Button2)},
    {Button1, Key::Left, kNone, MoveTo(Edit3)},
    {Button1, Key::Up, kNone, MoveTo(Edit3)},
    {Button2, Key::Up, kNone, MoveTo(Button1)},
    {Button3, Key::Right, kNone, MoveTo(Edit1)},
    {Button3, Key::Down, kNone, MoveTo(Edit1)},
    {Button2, Key::Down, kCtrl, MoveTo(Button3)},
    {Button2, Key::Left, kShift, MoveTo(Button1)},
    {Button2, Key::Down, kAlt, kNothing},
    {Button1, Key::Left, kAlt, kNothing},
    // Enter: only a plain Enter on a button clicks it, at once.
    {Edit1, Key::Enter, kNone, kNothing},
    {Edit3, Key::Enter, kCtrl, kNothing},
    {Button2, Key::Enter, kNone, Press(Button2)},
    {Button1, Key::Enter, kShift, kNothing},
    {Button1, Key::Enter, kCtrl, kNothing},
    {Button3, Key::Enter, kAlt, kNothing},
    // Space: typed in a field; clicks a button on release.
    {Edit2, Key::Space, kNone, kOwn},
    {Button3, Key::Space, kNone, Release(Button3)},
    {Button1, Key::Space, kAlt, kNothing},
    // Escape never does anything.
    {Edit1, Key::Escape, kNone, kNothing},
    {Button1, Key::Escape, kNone, kNothing},
    {Button2, Key::Escape, kShift, kNothing},
    // Other keys: typing in a field, nothing on a button (no access keys).
    {Edit1, Key::Other, kNone, kOwn},
    {Edit1, Key::Other, kCtrl, kOwn},
    {Button1, Key::Other, kNone, kNothing},
    {Button2, Key::Other, kAlt, kNothing},
};

TEST(KeyActionFor, FollowsTheKeyboardTable) {
  for (const KeyCase& c : kKeyCases) {
    const KeyAction got = KeyActionFor(c.focused, c.key, c.mods);
    EXPECT_EQ(got.kind, c.expected.kind) << Describe(c);
    if (got.kind == Kind::MoveFocus || got.kind == Kind::ClickOnPress ||
        got.kind == Kind::ClickOnRelease) {
      EXPECT_EQ(got.target, c.expected.target) << Describe(c);
    }
  }
}

TEST(KeyActionFor, ArrowsOnButtonsWalkTheWholeRing) {
  // Down and Right to the next control, Up and Left to the previous one,
  // wrapping at both ends of the ring.
  struct ArrowCase {
    ControlId button;
    ControlId forward;
    ControlId backward;
  };
  for (const ArrowCase& c :
       {ArrowCase{Button1, Button2, Edit3}, ArrowCase{Button2, Button3, Button1},
        ArrowCase{Button3, Edit1, Button2}}) {
    const std::string name(StoredLayout().Control(c.button).name);
    for (const Key key : {Key::Down, Key::Right}) {
      EXPECT_EQ(KeyActionFor(c.button, key, kNone), MoveTo(c.forward)) << name;
    }
    for (const Key key : {Key::Up, Key::Left}) {
      EXPECT_EQ(KeyActionFor(c.button, key, kNone), MoveTo(c.backward)) << name;
    }
  }
}

TEST(DefaultButtonFor, IsTheFocusedButtonAndNoneForAField) {
  EXPECT_EQ(DefaultButtonFor(Button1), Button1);
  EXPECT_EQ(DefaultButtonFor(Button3), Button3);
  EXPECT_FALSE(DefaultButtonFor(Edit1).has_value());
  EXPECT_FALSE(DefaultButtonFor(Edit3).has_value());
}

TEST(SelectsAllOnFocus, EveryWayButAMousePressOrAReturnToTheWindow) {
  EXPECT_TRUE(SelectsAllOnFocus(FocusCause::Keyboard));
  EXPECT_TRUE(SelectsAllOnFocus(FocusCause::FirstActivation));
  EXPECT_TRUE(SelectsAllOnFocus(FocusCause::Program));
  EXPECT_FALSE(SelectsAllOnFocus(FocusCause::MousePress));
  EXPECT_FALSE(SelectsAllOnFocus(FocusCause::Reactivation));
}

}  // namespace
}  // namespace ohm
