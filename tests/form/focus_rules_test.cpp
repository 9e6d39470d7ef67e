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
    const std::string name(kStoredLayout.Control(n.control).name);
    EXPECT_EQ(NextInTabOrder(n.control), n.next) << name;
    EXPECT_EQ(PreviousInTabOrder(n.control), n.previous) << name;
  }
  // The ring is the stored layout's TabOrder 0..5.
  const ControlId ring[] = {Edit1, Edit2, Edit3, Button1, Button2, Button3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(kStoredLayout.Control(ring[i]).tabOrder, i);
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
  return std::string(kStoredLayout.Control(c.focused).name) + " key " +
         std::to_string(static_cast<int>(c.key)) + " shift " + std::to_string(c.mods.shift) +
         " ctrl " + std::to_string(c.mods.ctrl) + " alt " + std::to_string(c.mods.alt);
}

KeyAction MoveTo(ControlId id, Direction direction = Direction::Forward) {
  return {Kind::MoveFocus, id, direction};
}
KeyAction Back(ControlId id) { return MoveTo(id, Direction::Backward); }
KeyAction Press(ControlId id) { return {Kind::ClickOnPress, id}; }
KeyAction Release(ControlId id) { return {Kind::ClickOnRelease, id}; }
constexpr KeyAction kSwallow{Kind::Swallow};
constexpr KeyAction kPassOn{Kind::PassOn};
constexpr KeyAction kCaretBack{Kind::MoveCaret, Edit1, Direction::Backward};
constexpr KeyAction kCaretForward{Kind::MoveCaret, Edit1, Direction::Forward};

// Every row of the keyboard table, for a field and for a button.
const KeyCase kKeyCases[] = {
    // Tab and Shift+Tab move along the ring from fields and buttons alike.
    {Edit1, Key::Tab, kNone, MoveTo(Edit2)},
    {Edit3, Key::Tab, kNone, MoveTo(Button1)},
    {Button3, Key::Tab, kNone, MoveTo(Edit1)},
    {Edit1, Key::Tab, kShift, Back(Button3)},
    {Button1, Key::Tab, kShift, Back(Edit3)},
    {Edit2, Key::Tab, kShift, Back(Edit1)},
    // Ctrl+Tab: no move, and the key goes nowhere else.
    {Edit1, Key::Tab, kCtrl, kSwallow},
    {Button2, Key::Tab, kCtrl, kSwallow},
    {Button2, Key::Tab, kCtrlShift, kSwallow},
    // Left and Right: the field's own caret keys; navigation on a button.
    {Edit1, Key::Left, kNone, kPassOn},
    {Edit2, Key::Right, kNone, kPassOn},
    {Edit2, Key::Left, kShift, kPassOn},
    {Edit2, Key::Right, kCtrlShift, kPassOn},
    // Up and Down in a single-line field: the caret as with Left and Right.
    {Edit3, Key::Up, kNone, kCaretBack},
    {Edit3, Key::Down, kNone, kCaretForward},
    {Edit1, Key::Up, kShift, kCaretBack},
    {Edit2, Key::Down, kCtrlShift, kCaretForward},
    {Button1, Key::Right, kNone, MoveTo(Button2)},
    {Button1, Key::Down, kNone, MoveTo(Button2)},
    {Button1, Key::Left, kNone, Back(Edit3)},
    {Button1, Key::Up, kNone, Back(Edit3)},
    {Button2, Key::Up, kNone, Back(Button1)},
    {Button3, Key::Right, kNone, MoveTo(Edit1)},
    {Button3, Key::Down, kNone, MoveTo(Edit1)},
    {Button2, Key::Down, kCtrl, MoveTo(Button3)},
    {Button2, Key::Left, kShift, Back(Button1)},
    // Enter: only a plain Enter on a button clicks it, at once.
    {Edit1, Key::Enter, kNone, kSwallow},
    {Edit3, Key::Enter, kCtrl, kSwallow},
    {Button2, Key::Enter, kNone, Press(Button2)},
    {Button1, Key::Enter, kShift, kSwallow},
    {Button1, Key::Enter, kCtrl, kSwallow},
    {Button3, Key::Enter, kAlt, kSwallow},
    // Space: typed in a field; clicks a button on release.
    {Edit2, Key::Space, kNone, kPassOn},
    {Button3, Key::Space, kNone, Release(Button3)},
    // Escape never does anything.
    {Edit1, Key::Escape, kNone, kSwallow},
    {Button1, Key::Escape, kNone, kSwallow},
    {Button2, Key::Escape, kShift, kSwallow},
    // Other keys: typing and editing in a field.
    {Edit1, Key::Other, kNone, kPassOn},
    {Edit1, Key::Other, kCtrl, kPassOn},
};

TEST(KeyActionFor, FollowsTheKeyboardTable) {
  for (const KeyCase& c : kKeyCases) {
    const KeyAction got = KeyActionFor(c.focused, c.key, c.mods);
    EXPECT_EQ(got.kind, c.expected.kind) << Describe(c);
    if (got.kind == Kind::MoveFocus || got.kind == Kind::ClickOnPress ||
        got.kind == Kind::ClickOnRelease) {
      EXPECT_EQ(got.target, c.expected.target) << Describe(c);
    }
    if (got.kind == Kind::MoveFocus || got.kind == Kind::MoveCaret) {
      EXPECT_EQ(got.direction, c.expected.direction) << Describe(c);
    }
  }
}

// The system's keys reach the system whatever control has the focus: the
// window acts on none of them (no menu, no access keys), so a shell that
// consumed one would take the system menu (Alt+Space), the close (Alt+F4),
// the menu mode (F10) or the task switch away from the user.
TEST(KeyActionFor, PassesTheSystemKeysOnFromEveryControl) {
  struct SystemKey {
    const char* name;
    Key key;
    Modifiers mods;
  };
  const SystemKey systemKeys[] = {
      {"Alt+Space", Key::Space, kAlt},
      {"Alt+F4 (and any Alt+function key)", Key::Other, kAlt},
      {"F10", Key::Other, kNone},
      {"Shift+F10", Key::Other, kShift},
      {"Alt+letter", Key::Other, kAlt},
      {"Alt+Tab", Key::Tab, kAlt},
      {"Alt+Shift+Tab", Key::Tab, Modifiers{.shift = true, .alt = true}},
      {"Alt+Escape", Key::Escape, kAlt},
      {"Ctrl+Escape", Key::Escape, kCtrl},
      {"Alt+Left", Key::Left, kAlt},
      {"Alt+Right", Key::Right, kAlt},
      {"Alt+Up", Key::Up, kAlt},
      {"Alt+Down", Key::Down, kAlt},
  };
  for (const ControlId control : kTabRing) {
    for (const SystemKey& k : systemKeys) {
      EXPECT_EQ(KeyActionFor(control, k.key, k.mods).kind, Kind::PassOn)
          << k.name << " on " << kStoredLayout.Control(control).name;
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
    const std::string name(kStoredLayout.Control(c.button).name);
    for (const Key key : {Key::Down, Key::Right}) {
      EXPECT_EQ(KeyActionFor(c.button, key, kNone), MoveTo(c.forward)) << name;
    }
    for (const Key key : {Key::Up, Key::Left}) {
      EXPECT_EQ(KeyActionFor(c.button, key, kNone), Back(c.backward)) << name;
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
  EXPECT_TRUE(SelectsAllOnFocus(FocusCause::Other));
  EXPECT_FALSE(SelectsAllOnFocus(FocusCause::MousePress));
  EXPECT_FALSE(SelectsAllOnFocus(FocusCause::Reactivation));
}

TEST(OnFocusGained, SelectsInAFieldAndMakesAButtonTheDefault) {
  EXPECT_EQ(OnFocusGained(Edit2, FocusCause::Keyboard), (FocusGain{true, std::nullopt}));
  EXPECT_EQ(OnFocusGained(Edit2, FocusCause::MousePress), (FocusGain{false, std::nullopt}));
  EXPECT_EQ(OnFocusGained(Edit1, FocusCause::Reactivation), (FocusGain{false, std::nullopt}));
  EXPECT_EQ(OnFocusGained(Button2, FocusCause::Keyboard), (FocusGain{false, Button2}));
  EXPECT_EQ(OnFocusGained(Button3, FocusCause::MousePress), (FocusGain{false, Button3}));
}

}  // namespace
}  // namespace ohm
