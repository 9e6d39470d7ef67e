// The web page's half of the window in C++: the window controller of the
// heart, fed the page's events and answering its commands, as plain numbers.
// What the controller asks of the toolkit (how wide a text is drawn, a
// button's frame, the screen a box opens on) it asks the page's script
// (Module["shell"], set by page.js) while it decides; the fields' texts come
// with each event.
//
// Plain exported functions, read by the small wrapper in heart.js: a function
// that answers more than one number answers the address of a row of 32-bit
// words (an answer), in which a text is two words, the address and the length
// in bytes of its UTF-8. An answer and its texts stay valid until the next
// call. Texts from the page come the same way, as an address and a length, in
// memory the page owns.
//
// The one entry of the window's behaviour is ohm_handle: an event as a row of
// numbers and its texts in, the commands as rows of numbers and texts out,
// in the order of the field lists of form/window_events.h. The page learns
// those lists and every enumerator's name from ohm_schema, so nothing here or
// in the page repeats them. The rest is the data the page builds its
// controls from (ohm_layout), the density rule for its font and the paste
// rule, which are no events of the window.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/float_unit.h"
#include "core/number_text.h"
#include "form/Unit1.h"
#include "form/application_title.h"
#include "form/field_paste.h"
#include "form/window_codec.h"
#include "form/window_controller.h"
#include "platform/platform.h"

namespace {

// What the page measures, asked while the controller decides.
// clang-format off
EM_JS(int, OhmTextWidth, (int face, const char* text, int length), {
  return Module["shell"].textWidth(face, UTF8ToString(text, length));
});
EM_JS(int, OhmLineHeight, (int face), {
  return Module["shell"].lineHeight(face);
});
EM_JS(int, OhmButtonFrame, (), {
  return Module["shell"].buttonFrame();
});
// The box's frame: work area width and height, then the rest of BoxFrame in
// its order, as seven words at `out`.
EM_JS(void, OhmBoxFrame, (int kind, std::int32_t* out), {
  HEAP32.set(Module["shell"].boxFrame(kind), out >> 2);
});
// clang-format on

using ohm::ControlId;

// One answer under construction: its words, and the texts it points into.
class Answer {
 public:
  Answer& Int(int value) {
    words_.push_back(value);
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
int ToIndex(ControlId id) { return static_cast<int>(ohm::IndexOf(id)); }

// The page as the controller sees it: the fields as the latest event found
// them, the rest measured by the page's script when asked.
class PageShell : public ohm::WindowShell {
 public:
  void SetFields(std::array<std::string, 3> texts) { fields_ = std::move(texts); }
  [[nodiscard]] std::string FieldText(ControlId field) const override {
    return fields_[ohm::IndexOf(field) - ohm::IndexOf(ControlId::Edit1)];
  }
  [[nodiscard]] ohm::Size TextExtent(ohm::Face face, std::string_view text) const override {
    const int which = static_cast<int>(face);
    return {OhmTextWidth(which, text.data(), static_cast<int>(text.size())), OhmLineHeight(which)};
  }
  [[nodiscard]] int ButtonFrame() const override { return OhmButtonFrame(); }
  [[nodiscard]] ohm::BoxFrame BoxFrameFor(ohm::BoxKind kind) const override {
    std::array<std::int32_t, 7> v{};
    OhmBoxFrame(static_cast<int>(kind), v.data());
    return {.workArea = {v[0], v[1]},
            .besideText = v[2],
            .aroundText = v[3],
            .iconHeight = v[4],
            .buttonsWidth = v[5],
            .lineHeight = v[6]};
  }

 private:
  std::array<std::string, 3> fields_;
};

PageShell& Shell() {
  static PageShell shell;
  return shell;
}

ohm::WindowController& Controller() {
  // The boxes' caption from the page's file name; UTF-8 texts, lines broken
  // by "\n", the heart's defaults; the separator read at the first click.
  static ohm::WindowController controller(
      Shell(),
      ohm::WindowTexts{.applicationTitle = ohm::ApplicationTitle(ohm::platform::ProgramPath()),
                       .separatorOnFirstUse = true});
  return controller;
}

// Carries out the commands that are the C++ side's own (reading the
// separator again, whose new value the command then carries for the page to
// show), in their place; a read that fails is followed by its error box.
void ApplyOwn(std::vector<ohm::Command>& commands) {
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].kind != ohm::CommandKind::ReloadSeparator) {
      continue;
    }
    const std::vector<ohm::Command> box = Controller().ReadSeparator();
    if (box.empty()) {
      commands[i].text = std::string(1, ohm::DecimalChar());
    }
    commands.insert(commands.begin() + static_cast<std::ptrdiff_t>(i) + 1, box.begin(), box.end());
  }
}

}  // namespace

extern "C" {

// The event whose numbers are the `count` words at `numbers` and whose text
// is `text`, with the three fields holding their texts: the commands it
// answers, as their number, then each command's numbers and texts.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_handle(const std::int32_t* numbers, int count,
                                                    const char* text, int textLength,
                                                    const char* field1, int length1,
                                                    const char* field2, int length2,
                                                    const char* field3, int length3) {
  Shell().SetFields({std::string(PageText(field1, length1)), std::string(PageText(field2, length2)),
                     std::string(PageText(field3, length3))});
  static_assert(ohm::kEventTexts == 1, "an event's texts are passed one by one");
  const std::array<std::string_view, 1> texts{PageText(text, textLength)};
  const ohm::Event event =
      ohm::DecodeEvent(std::span(numbers, static_cast<std::size_t>(count)), texts);
  std::vector<ohm::Command> commands = Controller().Handle(event);
  ApplyOwn(commands);
  const ohm::FlatRecords flat = ohm::Encode(commands);
  Answer& answer = NewAnswer();
  answer.Int(static_cast<int>(commands.size()));
  for (std::size_t i = 0; i < commands.size(); ++i) {
    for (std::size_t n = 0; n < ohm::kCommandNumbers; ++n) {
      answer.Int(flat.numbers[i * ohm::kCommandNumbers + n]);
    }
    for (std::size_t t = 0; t < ohm::kCommandTexts; ++t) {
      answer.OwnText(flat.texts[i * ohm::kCommandTexts + t]);
    }
  }
  return answer.Words();
}

// The field lists of events and commands and every enumerator's name and
// value, as JSON.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_schema() {
  Answer& answer = NewAnswer();
  answer.Text(ohm::Schema());
  return answer.Words();
}

// What the page builds the window from: its caption, outer width and
// height; the tab ring's length and its control indices; the number of
// controls and per control (in the heart's index order) its name, its
// element ("label", "input" or "button"), text and the field a label names
// (-1 for none).
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_layout() {
  const ohm::WindowLayout& layout = ohm::kStoredLayout;
  Answer& answer = NewAnswer();
  answer.Text(layout.caption).Int(layout.width).Int(layout.height);
  answer.Int(static_cast<int>(ohm::kTabRing.size()));
  for (const ControlId id : ohm::kTabRing) {
    answer.Int(ToIndex(id));
  }
  answer.Int(static_cast<int>(layout.controls.size()));
  for (const ohm::ControlLayout& c : layout.controls) {
    const std::string_view element = c.controlClass == ohm::ControlClass::TLabel  ? "label"
                                     : c.controlClass == ohm::ControlClass::TEdit ? "input"
                                                                                  : "button";
    answer.Text(c.name).Text(element).Text(c.text);
    answer.Int(c.labelFor ? ToIndex(*c.labelFor) : -1);
  }
  return answer.Words();
}

// The window font's height in pixels at `density` (negative: the height of
// the characters without internal leading).
EMSCRIPTEN_KEEPALIVE int ohm_window_font_height(int density) {
  return ohm::FontHeightForDensity(ohm::kStoredLayout, density);
}

// What a field keeps of a pasted text.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ohm_pasted_field_text(const char* pasted,
                                                               int pastedLength) {
  Answer& answer = NewAnswer();
  answer.OwnText(std::string(ohm::PastedFieldText(PageText(pasted, pastedLength))));
  return answer.Words();
}

}  // extern "C"

int main() {
  // Start-up, as the desktop program's: a clean floating-point unit. The
  // decimal separator of the user's language follows, read by the controller
  // before the first calculation (separatorOnFirstUse).
  ohm::ResetFloatUnit();
  return 0;
}
