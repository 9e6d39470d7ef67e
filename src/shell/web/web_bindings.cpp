// The web page's bridge to the window heart: the stored layout, the density
// rule, the focus, key and paste rules of Unit1 and the clicks of shell/common,
// each handed to the page's script as it is. The page only draws and delivers:
// every decision is made here.
//
// Plain exported functions, read by the small wrapper in heart.js: a function
// that answers more than one number answers the address of a row of 32-bit
// words (an answer), in which a text is two words, the address and the length
// in bytes of its UTF-8, and a double is two words, its bits low word first.
// An answer and its texts stay valid until the next call. Texts from the page
// come the same way, as an address and a length, in memory the page owns.
//
// A click runs to its end inside one call and answers with its effects as
// shell/common gives them, in order: the math library's report, the field
// written, the error box. The page plays them back, awaiting each box, so the
// report comes before the field shows NAN, as on the desktop where the
// report's box holds the calculation up.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/float_unit.h"
#include "core/number_text.h"
#include "form/Unit1.h"
#include "form/caption_fit.h"
#include "form/field_paste.h"
#include "form/focus_tracker.h"
#include "platform/platform.h"
#include "shell/common/application_title.h"
#include "shell/common/box_copy_text.h"
#include "shell/common/click_effects.h"

namespace {

// The page's width of a caption in the heart's pixels, measured in the font
// the page draws with (the wrapper's `captionWidth` of the placement under
// way).
// clang-format off
EM_JS(int, OhmCaptionWidth, (const char* caption, int length), {
  return Module["captionWidth"](UTF8ToString(caption, length));
});
// clang-format on

int CaptionWidth(std::string_view caption) {
  return OhmCaptionWidth(caption.data(), static_cast<int>(caption.size()));
}

using ohm::ControlId;

// One answer under construction: its words, and the texts it points into.
class Answer {
 public:
  Answer& Int(int value) {
    words_.push_back(value);
    return *this;
  }
  // A double's bits, low word first.
  Answer& Double(double value) {
    const auto halves = std::bit_cast<std::array<std::int32_t, 2>>(value);
    words_.push_back(halves[0]);
    words_.push_back(halves[1]);
    return *this;
  }
  Answer& Text(std::string_view text) {
    words_.push_back(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(text.data())));
    words_.push_back(static_cast<std::int32_t>(text.size()));
    return *this;
  }
  // A text formed for this answer, kept with it.
  Answer& OwnText(std::string text) {
    owned_.push_front(std::move(text));
    return Text(owned_.front());
  }
  [[nodiscard]] const std::int32_t* Words() const { return words_.data(); }

 private:
  std::vector<std::int32_t> words_;
  std::forward_list<std::string> owned_;
};

// The answer of the latest call, emptied for the next.
Answer& NewAnswer() {
  static Answer answer;
  answer = Answer();
  return answer;
}

std::string_view PageText(const char* data, int length) {
  return {data, static_cast<std::size_t>(length)};
}

// The page's word for a control's kind.
std::string_view KindOf(ohm::ControlClass controlClass) {
  switch (controlClass) {
    case ohm::ControlClass::TLabel:
      return "label";
    case ohm::ControlClass::TEdit:
      return "field";
    case ohm::ControlClass::TButton:
      return "button";
  }
  return "";
}

// A control index from the page, or nothing when it names no control.
std::optional<ControlId> ToControl(int index) {
  if (index < 0 || index >= static_cast<int>(ohm::kControlCount)) {
    return std::nullopt;
  }
  return static_cast<ControlId>(index);
}

// A tab stop from the page, or nothing.
std::optional<ControlId> ToTabStop(int index) {
  const std::optional<ControlId> control = ToControl(index);
  if (!control || !ohm::IsTabStop(*control)) {
    return std::nullopt;
  }
  return control;
}

int ToIndex(ControlId id) { return static_cast<int>(ohm::IndexOf(id)); }

// The application title, formed once from the page's file name.
const std::string& Title() {
  static const std::string title = ohm::shell::ApplicationTitle(ohm::platform::ProgramPath());
  return title;
}

// The value a page's name stands for in a table of names, or nothing.
template <typename T, std::size_t N>
std::optional<T> Named(const std::array<std::pair<std::string_view, T>, N>& table,
                       std::string_view name) {
  for (const auto& [entryName, value] : table) {
    if (entryName == name) {
      return value;
    }
  }
  return std::nullopt;
}

ohm::Key ToKey(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, ohm::Key>, 8> kKeys{{
      {"Tab", ohm::Key::Tab},
      {"Left", ohm::Key::Left},
      {"Right", ohm::Key::Right},
      {"Up", ohm::Key::Up},
      {"Down", ohm::Key::Down},
      {"Enter", ohm::Key::Enter},
      {"Space", ohm::Key::Space},
      {"Escape", ohm::Key::Escape},
  }};
  return Named(kKeys, name).value_or(ohm::Key::Other);
}

std::string_view KindName(ohm::KeyAction::Kind kind) {
  switch (kind) {
    case ohm::KeyAction::Kind::PassOn:
      return "passOn";
    case ohm::KeyAction::Kind::Swallow:
      return "swallow";
    case ohm::KeyAction::Kind::MoveCaret:
      return "moveCaret";
    case ohm::KeyAction::Kind::MoveFocus:
      return "moveFocus";
    case ohm::KeyAction::Kind::ClickOnPress:
      return "clickOnPress";
    case ohm::KeyAction::Kind::ClickOnRelease:
      return "clickOnRelease";
  }
  return "passOn";
}

// The page's one window, and why its controls get the focus.
ohm::FocusTracker& Tracker() {
  static ohm::FocusTracker tracker;
  return tracker;
}

// The decimal separator of the browser's language, read at the first
// calculation unless the page asked for it before. Reading it is the
// browser's first use of its number formats, which costs more than all the
// rest of the start-up together, so the page asks for it once the window is
// usable rather than before.
bool& NumberFormatLoaded() {
  static bool loaded = false;
  return loaded;
}

void LoadNumberFormat() {
  ohm::LoadNumberFormat();
  NumberFormatLoaded() = true;
}

// The three fields of one click as the page sent them.
class ClickFields : public ohm::FormFields {
 public:
  explicit ClickFields(std::array<std::string, 3> texts) : texts_(std::move(texts)) {}
  [[nodiscard]] std::string Text(ControlId field) const override { return texts_[Slot(field)]; }
  void SetText(ControlId field, const std::string& text) override { texts_[Slot(field)] = text; }

 private:
  static std::size_t Slot(ControlId field) {
    return ohm::IndexOf(field) - ohm::IndexOf(ControlId::Edit1);
  }
  std::array<std::string, 3> texts_;
};

std::string_view EffectKind(ohm::shell::ClickEffect::Kind kind) {
  using Kind = ohm::shell::ClickEffect::Kind;
  switch (kind) {
    case Kind::kFieldWritten:
      return "setText";
    case Kind::kReportBox:
      return "report";
    case Kind::kErrorBox:
      return "error";
  }
  return "error";
}

}  // namespace

extern "C" {

// What the page builds the window from: its caption, outer width and
// height; the tab ring's length and its control indices; the number of
// controls and per control (in the heart's index order) its name, kind, text
// and the field a label names (-1 for none).
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_layout() {
  const ohm::WindowLayout& layout = ohm::StoredLayout();
  Answer& answer = NewAnswer();
  answer.Text(layout.caption).Int(layout.width).Int(layout.height);
  answer.Int(static_cast<int>(ohm::kTabRing.size()));
  for (const ControlId id : ohm::kTabRing) {
    answer.Int(ToIndex(id));
  }
  answer.Int(static_cast<int>(layout.controls.size()));
  for (const ohm::ControlLayout& c : layout.controls) {
    answer.Text(c.name).Text(KindOf(c.controlClass)).Text(c.text);
    answer.Int(c.labelFor ? ToIndex(*c.labelFor) : -1);
  }
  return answer.Words();
}

// The window font's height in pixels at `density` (negative: the height of
// the characters without internal leading).
EMSCRIPTEN_KEEPALIVE int ohm_window_font_height(int density) {
  return ohm::FontHeightForDensity(ohm::StoredLayout(), density);
}

// Where the controls go for the font the page got: `textHeight` is what "0"
// measures in it, a caption's advance comes from the page's `captionWidth`,
// and `buttonFrame` is the width of a button's frame on each side. Answers the
// scroll width and height (of the controls as drawn), the number of controls,
// then of each its left, top, width and height and the horizontal scale its
// caption is drawn at, as a double in two words (low word first).
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_place_controls(int textHeight, int buttonFrame) {
  const ohm::FontMeasure measure{textHeight, [textHeight](std::string_view caption) {
                                   return ohm::Size{CaptionWidth(caption), textHeight};
                                 }};
  const auto placed = ohm::PlaceControls(ohm::StoredLayout(), measure);
  const auto fitted = ohm::FitCaptions(ohm::StoredLayout(), placed, measure, buttonFrame);
  std::array<ohm::Rect, ohm::kControlCount> drawn{};
  for (std::size_t i = 0; i < fitted.size(); ++i) {
    drawn[i] = fitted[i].rect;
  }
  const ohm::Size range = ohm::ScrollRange(drawn);
  Answer& answer = NewAnswer();
  answer.Int(range.width).Int(range.height).Int(static_cast<int>(fitted.size()));
  for (const ohm::FittedControl& control : fitted) {
    const ohm::Rect& rect = control.rect;
    answer.Int(rect.left).Int(rect.top).Int(rect.width).Int(rect.height);
    answer.Double(control.captionScale);
  }
  return answer.Words();
}

// What a key does while control `focused` has the focus: its kind, the
// target control and whether it goes backward.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_key_action(int focused, bool shift, bool ctrl,
                                                        bool alt, const char* key, int keyLength) {
  Answer& answer = NewAnswer();
  const std::optional<ControlId> control = ToTabStop(focused);
  if (!control) {
    answer.Text(KindName(ohm::KeyAction::Kind::PassOn)).Int(-1).Int(0);
    return answer.Words();
  }
  const ohm::KeyAction action =
      ohm::KeyActionFor(*control, ToKey(PageText(key, keyLength)), {shift, ctrl, alt});
  answer.Text(KindName(action.kind)).Int(ToIndex(action.target));
  answer.Int(action.direction == ohm::Direction::Backward ? 1 : 0);
  return answer.Words();
}

EMSCRIPTEN_KEEPALIVE int ohm_first_focus() { return ToIndex(ohm::FirstFocus()); }

// Tells the tracker what the page saw; an unknown name tells nothing.
EMSCRIPTEN_KEEPALIVE void ohm_focus_event(const char* name, int nameLength) {
  static constexpr std::array<std::pair<std::string_view, ohm::FocusEvent>, 6> kEvents{{
      {"keyMove", ohm::FocusEvent::KeyMove},
      {"mousePress", ohm::FocusEvent::MousePress},
      {"mouseRelease", ohm::FocusEvent::MouseRelease},
      {"windowActivated", ohm::FocusEvent::WindowActivated},
      {"windowDeactivated", ohm::FocusEvent::WindowDeactivated},
      {"programMove", ohm::FocusEvent::ProgramMove},
  }};
  if (const std::optional<ohm::FocusEvent> event = Named(kEvents, PageText(name, nameLength))) {
    Tracker().Saw(*event);
  }
}

EMSCRIPTEN_KEEPALIVE void ohm_forget_focus_event() { Tracker().Forget(); }

// Control `index` got the focus: whether a field selects its text, and the
// default button (-1 for none).
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_focus_gained(int index) {
  const std::optional<ControlId> control = ToTabStop(index);
  const ohm::FocusGain gain =
      control ? ohm::OnFocusGained(*control, Tracker().FocusIn()) : ohm::FocusGain{};
  Answer& answer = NewAnswer();
  answer.Int(gain.selectAll ? 1 : 0);
  answer.Int(gain.defaultButton ? ToIndex(*gain.defaultButton) : -1);
  return answer.Words();
}

// What a field keeps of a pasted text.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_pasted_field_text(const char* pasted,
                                                               int pastedLength) {
  Answer& answer = NewAnswer();
  answer.OwnText(std::string(ohm::PastedFieldText(PageText(pasted, pastedLength))));
  return answer.Words();
}

// A click on control `button` with the fields holding the three texts: the
// number of effects, then each in order as its kind ("report", "error" or
// "setText"), the control written (-1 for a box), its text and its caption
// (empty but for a box). A result the field held already comes as its field
// written with the text it holds.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_click(int button, const char* text1, int length1,
                                                   const char* text2, int length2,
                                                   const char* text3, int length3) {
  std::vector<ohm::shell::ClickEffect> effects;
  const std::optional<ControlId> control = ToControl(button);
  if (control && ohm::IsButton(*control)) {
    if (!NumberFormatLoaded()) {
      LoadNumberFormat();
    }
    ClickFields fields({std::string(PageText(text1, length1)),
                        std::string(PageText(text2, length2)),
                        std::string(PageText(text3, length3))});
    ohm::shell::RunClick(ohm::StoredLayout().Control(*control).onClick, fields, {Title()},
                         [&](const ohm::shell::ClickEffect& effect) {
                           if (effect.kind == ohm::shell::ClickEffect::Kind::kFieldWritten) {
                             fields.SetText(effect.field, effect.text);
                           }
                           effects.push_back(effect);
                         });
    // A calculation that gave the result its field held already wrote
    // nothing; it is still said, as every calculation's result is: its
    // field as it stands.
    const ohm::ClickHandler handler = ohm::StoredLayout().Control(*control).onClick;
    const bool answered = std::any_of(effects.begin(), effects.end(), [](const auto& effect) {
      return effect.kind != ohm::shell::ClickEffect::Kind::kReportBox;
    });
    if (const std::optional<ControlId> target = ohm::TForm1::TargetOf(handler);
        target && !answered) {
      effects.push_back(ohm::shell::ClickEffect::FieldWritten(*target, fields.Text(*target)));
    }
  }
  Answer& answer = NewAnswer();
  answer.Int(static_cast<int>(effects.size()));
  for (ohm::shell::ClickEffect& effect : effects) {
    const bool written = effect.kind == ohm::shell::ClickEffect::Kind::kFieldWritten;
    answer.Text(EffectKind(effect.kind)).Int(written ? ToIndex(effect.field) : -1);
    answer.OwnText(std::move(effect.text)).OwnText(std::move(effect.caption));
  }
  return answer.Words();
}

// What Ctrl+C on the box with this caption and text copies.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_box_copy_text(const char* caption, int captionLength,
                                                           const char* text, int textLength) {
  Answer& answer = NewAnswer();
  answer.OwnText(ohm::shell::BoxCopyText(PageText(caption, captionLength),
                                         PageText(text, textLength), {"OK"}, "\n"));
  return answer.Words();
}

// Reads the decimal separator from the browser's language again; answers it.
EMSCRIPTEN_KEEPALIVE int ohm_load_number_format() {
  LoadNumberFormat();
  return static_cast<unsigned char>(ohm::DecimalChar());
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_application_title() {
  Answer& answer = NewAnswer();
  answer.Text(Title());
  return answer.Words();
}

}  // extern "C"

int main() {
  // Start-up, as the desktop program's: a clean floating-point unit. The
  // decimal separator of the user's language follows (see LoadNumberFormat
  // above), before any number is read or written.
  ohm::ResetFloatUnit();
  return 0;
}
