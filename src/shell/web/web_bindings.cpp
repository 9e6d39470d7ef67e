// The web page's bridge to the window heart: the stored layout, the density
// rule, the focus, key and paste rules of Unit1 and the clicks of shell/common,
// each handed to the page's script as it is. The page only draws and delivers:
// every decision is made here.
//
// A click runs to its end inside one call and answers with its effects as
// shell/common gives them, in order: the math library's report, the field
// written, the error box. The page plays them back, awaiting each box, so the
// report comes before the field shows NAN, as on the desktop where the
// report's box holds the calculation up.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/float_unit.h"
#include "core/number_text.h"
#include "form/Unit1.h"
#include "form/caption_fit.h"
#include "form/field_paste.h"
#include "form/focus_tracker.h"
#include "platform/platform.h"
#include "shell/common/application_title.h"
#include "shell/common/click_effects.h"

namespace {

using emscripten::val;
using ohm::ControlId;

// The page's word for a control's kind.
const char* KindOf(ohm::ControlClass controlClass) {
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

val RectValue(const ohm::Rect& rect) {
  val out = val::object();
  out.set("left", rect.left);
  out.set("top", rect.top);
  out.set("width", rect.width);
  out.set("height", rect.height);
  return out;
}

// The application title, formed once from the page's file name.
const std::string& Title() {
  static const std::string title = ohm::shell::ApplicationTitle(ohm::platform::ProgramPath());
  return title;
}

// What the page builds the window from: its caption and outer size, the tab
// ring, and per control (in the heart's index order) its name, kind, text and
// the field a label names (-1 for none).
val Layout() {
  const ohm::WindowLayout& layout = ohm::StoredLayout();
  val out = val::object();
  out.set("caption", std::string(layout.caption));
  out.set("width", layout.width);
  out.set("height", layout.height);
  val ring = val::array();
  for (const ControlId id : ohm::kTabRing) {
    ring.call<void>("push", ToIndex(id));
  }
  out.set("tabRing", ring);
  val controls = val::array();
  for (const ohm::ControlLayout& c : layout.controls) {
    val control = val::object();
    control.set("name", std::string(c.name));
    control.set("kind", std::string(KindOf(c.controlClass)));
    control.set("text", std::string(c.text));
    control.set("labelFor", c.labelFor ? ToIndex(*c.labelFor) : -1);
    controls.call<void>("push", control);
  }
  out.set("controls", controls);
  return out;
}

// The window font's height in pixels at `density` (negative: the height of
// the characters without internal leading).
int WindowFontHeight(int density) {
  return ohm::FontHeightForDensity(ohm::StoredLayout(), density);
}

// Where the controls go for the font the page got: `textHeight` is what "0"
// measures in it, `captionWidth(caption)` a caption's advance in pixels and
// `buttonFrame` the width of a button's frame on each side. Each control's
// rectangle comes with the horizontal scale its caption is drawn at.
val PlaceControls(int textHeight, val captionWidth, int buttonFrame) {
  const ohm::FontMeasure measure{
      textHeight, [&captionWidth, textHeight](std::string_view caption) {
        return ohm::Size{captionWidth(std::string(caption)).as<int>(), textHeight};
      }};
  const auto placed = ohm::PlaceControls(ohm::StoredLayout(), measure);
  const auto fitted = ohm::FitCaptions(ohm::StoredLayout(), placed, measure, buttonFrame);
  val out = val::object();
  val rects = val::array();
  std::array<ohm::Rect, ohm::kControlCount> drawn{};
  for (std::size_t i = 0; i < fitted.size(); ++i) {
    val rect = RectValue(fitted[i].rect);
    rect.set("captionScale", fitted[i].captionScale);
    rects.call<void>("push", rect);
    drawn[i] = fitted[i].rect;
  }
  out.set("controls", rects);
  const ohm::Size range = ohm::ScrollRange(drawn);
  out.set("scrollWidth", range.width);
  out.set("scrollHeight", range.height);
  return out;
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

ohm::Key ToKey(const std::string& name) {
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

const char* KindName(ohm::KeyAction::Kind kind) {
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

// What a key does while control `focused` has the focus:
// {kind, target, backward}.
val KeyAction(int focused, const std::string& key, bool shift, bool ctrl, bool alt) {
  val out = val::object();
  const std::optional<ControlId> control = ToTabStop(focused);
  if (!control) {
    out.set("kind", std::string("passOn"));
    out.set("target", -1);
    out.set("backward", false);
    return out;
  }
  const ohm::KeyAction action = ohm::KeyActionFor(*control, ToKey(key), {shift, ctrl, alt});
  out.set("kind", std::string(KindName(action.kind)));
  out.set("target", ToIndex(action.target));
  out.set("backward", action.direction == ohm::Direction::Backward);
  return out;
}

int FirstFocus() { return ToIndex(ohm::FirstFocus()); }

// The page's one window, and why its controls get the focus.
ohm::FocusTracker& Tracker() {
  static ohm::FocusTracker tracker;
  return tracker;
}

// Tells the tracker what the page saw; an unknown name tells nothing.
void FocusEvent(const std::string& name) {
  static constexpr std::array<std::pair<std::string_view, ohm::FocusEvent>, 6> kEvents{{
      {"keyMove", ohm::FocusEvent::KeyMove},
      {"mousePress", ohm::FocusEvent::MousePress},
      {"mouseRelease", ohm::FocusEvent::MouseRelease},
      {"windowActivated", ohm::FocusEvent::WindowActivated},
      {"windowDeactivated", ohm::FocusEvent::WindowDeactivated},
      {"programMove", ohm::FocusEvent::ProgramMove},
  }};
  if (const std::optional<ohm::FocusEvent> event = Named(kEvents, name)) {
    Tracker().Saw(*event);
  }
}

void ForgetFocusEvent() { Tracker().Forget(); }

// Control `index` got the focus: {selectAll, defaultButton (-1 for none)}.
val FocusGained(int index) {
  val out = val::object();
  const std::optional<ControlId> control = ToTabStop(index);
  const ohm::FocusGain gain =
      control ? ohm::OnFocusGained(*control, Tracker().FocusIn()) : ohm::FocusGain{};
  out.set("selectAll", gain.selectAll);
  out.set("defaultButton", gain.defaultButton ? ToIndex(*gain.defaultButton) : -1);
  return out;
}

// What a field keeps of a pasted text.
std::string PastedFieldText(const std::string& pasted) {
  return std::string(ohm::PastedFieldText(pasted));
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

val EffectValue(const ohm::shell::ClickEffect& effect) {
  using Kind = ohm::shell::ClickEffect::Kind;
  val out = val::object();
  switch (effect.kind) {
    case Kind::kFieldWritten:
      out.set("kind", std::string("setText"));
      out.set("control", ToIndex(effect.field));
      out.set("text", effect.text);
      return out;
    case Kind::kReportBox:
      out.set("kind", std::string("report"));
      break;
    case Kind::kErrorBox:
      out.set("kind", std::string("error"));
      break;
  }
  out.set("text", effect.text);
  out.set("caption", effect.caption);
  return out;
}

// A click on control `button` with the fields holding `texts`: the effects,
// in order, as objects {kind: "report" | "error", text, caption} and
// {kind: "setText", control, text}, for the page to play back.
val Click(int button, val texts) {
  val effects = val::array();
  const std::optional<ControlId> control = ToControl(button);
  if (!control || !ohm::IsButton(*control)) {
    return effects;
  }
  ClickFields fields(
      {texts[0].as<std::string>(), texts[1].as<std::string>(), texts[2].as<std::string>()});
  ohm::shell::RunClick(ohm::StoredLayout().Control(*control).onClick, fields, {Title()},
                       [&](const ohm::shell::ClickEffect& effect) {
                         if (effect.kind == ohm::shell::ClickEffect::Kind::kFieldWritten) {
                           fields.SetText(effect.field, effect.text);
                         }
                         effects.call<void>("push", EffectValue(effect));
                       });
  return effects;
}

// Reads the decimal separator from the browser's language again; answers it.
std::string LoadNumberFormat() {
  ohm::LoadNumberFormat();
  return std::string(1, ohm::DecimalChar());
}

std::string ApplicationTitle() { return Title(); }

}  // namespace

int main() {
  // Start-up, as the desktop program's: a clean floating-point unit and the
  // decimal separator of the user's language.
  ohm::ResetFloatUnit();
  ohm::LoadNumberFormat();
  return 0;
}

EMSCRIPTEN_BINDINGS(ohmcalc) {
  emscripten::function("layout", &Layout);
  emscripten::function("windowFontHeight", &WindowFontHeight);
  emscripten::function("placeControls", &PlaceControls);
  emscripten::function("keyAction", &KeyAction);
  emscripten::function("firstFocus", &FirstFocus);
  emscripten::function("focusEvent", &FocusEvent);
  emscripten::function("forgetFocusEvent", &ForgetFocusEvent);
  emscripten::function("focusGained", &FocusGained);
  emscripten::function("pastedFieldText", &PastedFieldText);
  emscripten::function("click", &Click);
  emscripten::function("loadNumberFormat", &LoadNumberFormat);
  emscripten::function("applicationTitle", &ApplicationTitle);
}
