// The window controller's words: the events a shell hands it and the
// commands it answers with. Both are flat records of whole numbers and texts,
// so that every shell can speak them: the desktop shells fill the structs,
// the web page sends and reads them as rows of numbers (window_codec.h).
//
// Each enum and each record's fields are listed once, in a list macro; the
// enum, the record's encoding and the names the page reads come from that
// one list, so no second table mirrors them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ohm {

// Expands a list entry to an enumerator with its value.
#define OHM_ENUMERATOR(name, value) name = (value),

// The keys the window tells apart, in no toolkit's codes; every other key is
// Other. C and Insert matter to a box only (Ctrl+C and Ctrl+Insert copy it).
#define OHM_KEYS(X) \
  X(Tab, 0)         \
  X(Left, 1)        \
  X(Right, 2)       \
  X(Up, 3)          \
  X(Down, 4)        \
  X(Enter, 5)       \
  X(Space, 6)       \
  X(Escape, 7)      \
  X(Other, 8)       \
  X(C, 9)           \
  X(Insert, 10)

// Modifier keys held, as bits of one number.
#define OHM_MODIFIER_BITS(X) \
  X(kShift, 1)               \
  X(kCtrl, 2)                \
  X(kAlt, 4)

// Why the toolkit says a control got the focus.
#define OHM_FOCUS_REASONS(X) \
  X(Unknown, 0)              \
  X(Keyboard, 1)             \
  X(Mouse, 2)                \
  X(Activation, 3)

// One step a scroll bar asks for, in no toolkit's codes: a line or a page
// back (up, left) or forward, to the thumb's position, to the start or end.
#define OHM_SCROLL_STEPS(X) \
  X(LineBack, 0)            \
  X(LineForward, 1)         \
  X(PageBack, 2)            \
  X(PageForward, 3)         \
  X(Thumb, 4)               \
  X(ToStart, 5)             \
  X(ToEnd, 6)

// Which scroll bar.
#define OHM_SCROLL_AXES(X) \
  X(Horizontal, 0)         \
  X(Vertical, 1)

// What happened to the window.
//   Start           the window is built: answers where its controls go
//   KeyPress        `key` with `modifiers` went down while `control` had the
//                   focus; `number` is 1 for a repeat of a key held down
//   KeyRelease      `key` went up (`control`, `modifiers` as above)
//   FocusIn         `control` got the focus; `number` is its FocusReason
//   MousePress      the left mouse button went down on `control`
//   MouseRelease    it went up again (`control` where it went down)
//   Activate        the window became the active one
//   Deactivate      it stopped being the active one
//   Click           the toolkit clicked button `control` (a mouse click on it)
//   Resize          the client area is now `x` wide and `y` high
//   Scrolled        the user scrolled the client area to `x`, `y` (where
//                   the toolkit's scroll bars move the content themselves)
//   SettingsChange  the system said its settings changed (locale, theme,
//                   fonts; on Windows WM_WININICHANGE and "TaskbarCreated")
//   BoxKey          `key` with `modifiers` went down in box `box`; `text` is
//                   its buttons' captions as the box shows them, one a line
//   BoxClosed       box `box` was closed
//   ScrollBar       the user worked scroll bar `x` (a ScrollAxis) of a
//                   toolkit that leaves the scrolling to the program:
//                   `number` is the ScrollStep it asks for; for Thumb, `y`
//                   is where the thumb is on that bar. Answers ScrollTo
#define OHM_EVENT_KINDS(X) \
  X(Start, 0)              \
  X(KeyPress, 1)           \
  X(KeyRelease, 2)         \
  X(FocusIn, 3)            \
  X(MousePress, 4)         \
  X(MouseRelease, 5)       \
  X(Activate, 6)           \
  X(Deactivate, 7)         \
  X(Click, 8)              \
  X(Resize, 9)             \
  X(Scrolled, 10)          \
  X(SettingsChange, 11)    \
  X(BoxKey, 12)            \
  X(BoxClosed, 13)         \
  X(ScrollBar, 14)

// What the shell is to do, in the order given.
//   PlaceControl     put `control` at `x`, `y` with the size `width` x
//                    `height`; its caption is drawn condensed horizontally to
//                    `number` thousandths of its width (1000: as it is)
//   SetScrollRange   the content the client area scrolls is `width` x `height`
//   SetFocus         give `control` the focus; `number` is +1 for a forward,
//                    -1 for a backward keyboard move, 0 for any other
//   SelectAll        field `control` selects its whole text
//   SetDefaultButton `control` alone is drawn as the default button (-1: none)
//   ScrollTo         show the content from `x`, `y` at the client area's corner
//   MoveCaret        field `control` moves its caret one character forward
//                    (`number` +1) or back (-1), as Right or Left with
//                    `modifiers` would (Shift extends the selection, Ctrl
//                    moves by words)
//   PressButton      draw button `control` pushed down (Space is held on it)
//   ReleaseButton    draw it up again
//   WriteField       field `control` now holds `text`
//   ShowBox          show box `box` with `text` and `caption`, an error icon
//                    and one OK button, `width` x `height` outside; `number`
//                    is its BoxKind. Where boxes are modal, show it and
//                    return once it is closed (then send BoxClosed) before
//                    the next command: the report box comes before the field
//                    shows NAN
//   CopyBox          put `text`, the copy of box `box`, on the clipboard
//   Announce         say `text` to assistive technology, without moving the
//                    focus (`control` is the field it is about)
//   ReloadSeparator  read the decimal separator from the locale again
//   PassKey          the key is not the window's: let it go its usual way to
//                    the control and the system (without it, the shell
//                    consumes the key)
#define OHM_COMMAND_KINDS(X) \
  X(PlaceControl, 0)         \
  X(SetScrollRange, 1)       \
  X(SetFocus, 2)             \
  X(SelectAll, 3)            \
  X(SetDefaultButton, 4)     \
  X(ScrollTo, 5)             \
  X(MoveCaret, 6)            \
  X(PressButton, 7)          \
  X(ReleaseButton, 8)        \
  X(WriteField, 9)           \
  X(ShowBox, 10)             \
  X(CopyBox, 11)             \
  X(Announce, 12)            \
  X(ReloadSeparator, 13)     \
  X(PassKey, 14)

// Which box: the standard error box, or the math library's report.
#define OHM_BOX_KINDS(X) \
  X(ErrorBox, 0)         \
  X(ReportBox, 1)

enum class KeyCode : std::int32_t { OHM_KEYS(OHM_ENUMERATOR) };
struct ModifierBits {
  enum : std::int32_t { OHM_MODIFIER_BITS(OHM_ENUMERATOR) };
};
enum class FocusReason : std::int32_t { OHM_FOCUS_REASONS(OHM_ENUMERATOR) };
enum class ScrollStep : std::int32_t { OHM_SCROLL_STEPS(OHM_ENUMERATOR) };
enum class ScrollAxis : std::int32_t { OHM_SCROLL_AXES(OHM_ENUMERATOR) };
enum class EventKind : std::int32_t { OHM_EVENT_KINDS(OHM_ENUMERATOR) };
enum class CommandKind : std::int32_t { OHM_COMMAND_KINDS(OHM_ENUMERATOR) };
enum class BoxKind : std::int32_t { OHM_BOX_KINDS(OHM_ENUMERATOR) };

// No control: a control field's value where a record names none.
inline constexpr std::int32_t kNoControl = -1;

// The fields of an event: (type, name), numbers first, then texts.
#define OHM_EVENT_FIELDS(NUMBER, TEXT) \
  NUMBER(EventKind, kind)              \
  NUMBER(std::int32_t, control)        \
  NUMBER(KeyCode, key)                 \
  NUMBER(std::int32_t, modifiers)      \
  NUMBER(std::int32_t, number)         \
  NUMBER(std::int32_t, x)              \
  NUMBER(std::int32_t, y)              \
  NUMBER(std::int32_t, box)            \
  TEXT(text)

// The fields of a command, likewise.
#define OHM_COMMAND_FIELDS(NUMBER, TEXT) \
  NUMBER(CommandKind, kind)              \
  NUMBER(std::int32_t, control)          \
  NUMBER(std::int32_t, x)                \
  NUMBER(std::int32_t, y)                \
  NUMBER(std::int32_t, width)            \
  NUMBER(std::int32_t, height)           \
  NUMBER(std::int32_t, number)           \
  NUMBER(std::int32_t, modifiers)        \
  NUMBER(std::int32_t, box)              \
  TEXT(text)                             \
  TEXT(caption)

#define OHM_NUMBER_MEMBER(type, name) type name{};
#define OHM_TEXT_MEMBER(name) std::string name;

struct Event {
  OHM_EVENT_FIELDS(OHM_NUMBER_MEMBER, OHM_TEXT_MEMBER)
  friend bool operator==(const Event&, const Event&) = default;
};

struct Command {
  OHM_COMMAND_FIELDS(OHM_NUMBER_MEMBER, OHM_TEXT_MEMBER)
  friend bool operator==(const Command&, const Command&) = default;
};

#undef OHM_NUMBER_MEMBER
#undef OHM_TEXT_MEMBER

// An event of `kind` about `control` (kNoControl: none), with its number.
inline Event MakeEvent(EventKind kind, std::int32_t control = kNoControl, std::int32_t number = 0) {
  Event event;
  event.kind = kind;
  event.control = control;
  event.number = number;
  return event;
}

// An event of `kind` at `x`, `y` (Resize, Scrolled).
inline Event MakeEventAt(EventKind kind, std::int32_t x, std::int32_t y) {
  Event event = MakeEvent(kind);
  event.x = x;
  event.y = y;
  return event;
}

// An event of `kind` about box `box` (BoxKey, BoxClosed).
inline Event MakeBoxEvent(EventKind kind, std::int32_t box) {
  Event event = MakeEvent(kind);
  event.box = box;
  return event;
}

// Carries out an answer's commands in their order through apply, all but
// PassKey, which only says that the key goes its usual way: the answer.
template <class Apply>
bool CarryOut(const std::vector<Command>& commands, Apply&& apply) {
  bool passKey = false;
  for (const Command& command : commands) {
    if (command.kind == CommandKind::PassKey) {
      passKey = true;
    } else {
      apply(command);
    }
  }
  return passKey;
}

}  // namespace ohm
