#include "form/window_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/math_report.h"
#include "core/number_text.h"
#include "form/window_codec.h"
#include "platform/platform.h"

namespace ohm {

// Readable failures: a command as its kind's number and its fields.
void PrintTo(const Command& c, std::ostream* os) {
  *os << "{kind " << static_cast<int>(c.kind) << ", control " << c.control << ", x " << c.x
      << ", y " << c.y << ", " << c.width << "x" << c.height << ", number " << c.number
      << ", modifiers " << c.modifiers << ", box " << c.box << ", \"" << c.text << "\", \""
      << c.caption << "\"}";
}

namespace {

using enum ControlId;
using CK = CommandKind;

// Every character (UTF-8) is 6 pixels wide in the window's font and 7 in the
// box's; lines are 13 and 15 pixels high: the window's font measures as the
// design font does, so the layout stays as stored.
int Chars(std::string_view text) {
  int count = 0;
  for (const char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

class FakeShell : public WindowShell {
 public:
  std::map<ControlId, std::string> texts{{Edit1, "0"}, {Edit2, "0"}, {Edit3, "0"}};
  BoxFrame frame{.workArea = {800, 600},
                 .besideText = 60,
                 .aroundText = 80,
                 .iconHeight = 32,
                 .buttonsWidth = 100,
                 .lineHeight = 15};

  [[nodiscard]] std::string FieldText(ControlId field) const override { return texts.at(field); }
  [[nodiscard]] Size TextExtent(Face face, std::string_view text) const override {
    return face == Face::Window ? Size{6 * Chars(text), 13} : Size{7 * Chars(text), 15};
  }
  [[nodiscard]] int ButtonFrame() const override { return 2; }
  [[nodiscard]] BoxFrame BoxFrameFor(BoxKind /*kind*/) const override { return frame; }
};

Event Ev(EventKind kind, std::int32_t control = kNoControl) {
  Event e;
  e.kind = kind;
  e.control = static_cast<std::int32_t>(control);
  return e;
}
std::int32_t Id(ControlId c) { return static_cast<std::int32_t>(IndexOf(c)); }
Event Key(ControlId at, KeyCode key, std::int32_t modifiers = 0, bool repeat = false) {
  Event e = Ev(EventKind::KeyPress, Id(at));
  e.key = key;
  e.modifiers = modifiers;
  e.number = repeat ? 1 : 0;
  return e;
}
Event Release(ControlId at, KeyCode key) {
  Event e = Ev(EventKind::KeyRelease, Id(at));
  e.key = key;
  return e;
}
Event Focus(ControlId at, FocusReason reason) {
  Event e = Ev(EventKind::FocusIn, Id(at));
  e.number = static_cast<std::int32_t>(reason);
  return e;
}
Event Sized(int width, int height) {
  Event e = Ev(EventKind::Resize);
  e.x = width;
  e.y = height;
  return e;
}
Event Bar(ScrollAxis axis, ScrollStep step, int thumb = 0) {
  Event e = Ev(EventKind::ScrollBar);
  e.x = static_cast<std::int32_t>(axis);
  e.number = static_cast<std::int32_t>(step);
  e.y = thumb;
  return e;
}
Event BoxKey(std::int32_t box, KeyCode key, std::int32_t modifiers) {
  Event e = Ev(EventKind::BoxKey);
  e.box = box;
  e.key = key;
  e.modifiers = modifiers;
  e.text = "OK";
  return e;
}

Command Cmd(CK kind, std::int32_t control = kNoControl) {
  Command c;
  c.kind = kind;
  c.control = control;
  return c;
}
Command Cmd(CK kind, ControlId control) { return Cmd(kind, Id(control)); }
Command SetFocus(ControlId c, int step) {
  Command command = Cmd(CK::SetFocus, c);
  command.number = step;
  return command;
}
Command Write(ControlId c, std::string text) {
  Command command = Cmd(CK::WriteField, c);
  command.text = std::move(text);
  return command;
}
Command Say(ControlId c, std::string text) {
  Command command = Cmd(CK::Announce, c);
  command.text = std::move(text);
  return command;
}
Command Scroll(int x, int y) {
  Command command = Cmd(CK::ScrollTo);
  command.x = x;
  command.y = y;
  return command;
}
Command Box(std::int32_t box, BoxKind kind, std::string text, std::string caption, int width,
            int height) {
  Command command = Cmd(CK::ShowBox);
  command.box = box;
  command.number = static_cast<std::int32_t>(kind);
  command.text = std::move(text);
  command.caption = std::move(caption);
  command.width = width;
  command.height = height;
  return command;
}
Command Place(ControlId c, int left, int top, int width, int height, int scale = 1000) {
  Command command = Cmd(CK::PlaceControl, c);
  command.x = left;
  command.y = top;
  command.width = width;
  command.height = height;
  command.number = scale;
  return command;
}

constexpr std::int32_t kShift = ModifierBits::kShift;
constexpr std::int32_t kCtrl = ModifierBits::kCtrl;
constexpr ScrollAxis kHorizontal = ScrollAxis::Horizontal;
constexpr ScrollAxis kVertical = ScrollAxis::Vertical;

// One event and what the controller is to answer.
struct Step {
  Event in;
  std::vector<Command> out;
};

// A window as it stands after its start: built, 405 x 163 inside, activated,
// Edit1 focused with its text selected.
const std::vector<Step> kStarted = {
    {Ev(EventKind::Start),
     {Place(Label1, 20, 28, 78, 13), Place(Label2, 20, 60, 60, 13), Place(Label3, 20, 92, 48, 13),
      Place(Edit1, 104, 24, 121, 21), Place(Edit2, 104, 56, 121, 21),
      Place(Edit3, 104, 88, 121, 21), Place(Button1, 240, 24, 125, 25),
      Place(Button2, 240, 56, 125, 25),
      // 21 characters are 126 pixels; the button leaves 125 - 2 x (2 + 2).
      Place(Button3, 240, 88, 125, 25, 928),
      [] {
        Command range = Cmd(CK::SetScrollRange);
        range.width = 365;
        range.height = 113;
        return range;
      }()}},
    {Sized(405, 163), {}},
    {Ev(EventKind::Activate), {SetFocus(Edit1, 0)}},
    {Focus(Edit1, FocusReason::Activation),
     {Cmd(CK::SelectAll, Edit1), Cmd(CK::SetDefaultButton, kNoControl)}},
};

struct Scenario {
  const char* name;
  std::map<ControlId, std::string> texts;  // the fields' texts, where not "0"
  std::vector<Step> steps;                 // after kStarted
};

const std::string kTitle = "ohmcalc";

std::vector<Scenario> Scenarios() {
  const std::string notValid = "'abc' is not a valid floating point value.";
  return {
      {"TabSelectsTheFieldItReaches",
       {},
       {{Key(Edit1, KeyCode::Tab), {SetFocus(Edit2, 1)}},
        {Focus(Edit2, FocusReason::Keyboard), {Cmd(CK::SelectAll, Edit2)}},
        {Key(Edit2, KeyCode::Tab, kShift), {SetFocus(Edit1, -1)}},
        {Focus(Edit1, FocusReason::Unknown), {Cmd(CK::SelectAll, Edit1)}}}},
      {"ShiftTabFromEdit1WrapsToButton3WhichBecomesTheDefault",
       {},
       {{Key(Edit1, KeyCode::Tab, kShift), {SetFocus(Button3, -1)}},
        {Focus(Button3, FocusReason::Keyboard), {Cmd(CK::SetDefaultButton, Button3)}},
        {Key(Button3, KeyCode::Right), {SetFocus(Edit1, 1)}},
        {Focus(Edit1, FocusReason::Keyboard),
         {Cmd(CK::SelectAll, Edit1), Cmd(CK::SetDefaultButton, kNoControl)}}}},
      {"AMousePressPutsNoSelectionAndReactivationReturnsWithout",
       {},
       {{Ev(EventKind::MousePress, Id(Edit2)), {}},
        {Focus(Edit2, FocusReason::Mouse), {}},
        {Ev(EventKind::MouseRelease, Id(Edit2)), {}},
        {Ev(EventKind::Deactivate), {}},
        {Ev(EventKind::Activate), {SetFocus(Edit2, 0)}},
        {Focus(Edit2, FocusReason::Activation), {}},
        // A press on the control that has the focus moves nothing; the
        // focus that a key then brings selects.
        {Ev(EventKind::MousePress, Id(Edit2)), {}},
        {Ev(EventKind::MouseRelease, Id(Edit2)), {}},
        {Key(Edit2, KeyCode::Tab), {SetFocus(Edit3, 1)}},
        {Focus(Edit3, FocusReason::Unknown), {Cmd(CK::SelectAll, Edit3)}}}},
      {"ArrowsMoveTheCaretInAFieldAndTheFocusOnButtons",
       {},
       {{Key(Edit1, KeyCode::Left), {Cmd(CK::PassKey)}},
        {Key(Edit1, KeyCode::Up, kShift),
         [] {
           Command caret = Cmd(CK::MoveCaret, Edit1);
           caret.number = -1;
           caret.modifiers = kShift;
           return std::vector<Command>{caret};
         }()},
        {Key(Edit1, KeyCode::Left, ModifierBits::kAlt), {Cmd(CK::PassKey)}},
        {Key(Button1, KeyCode::Up), {SetFocus(Edit3, -1)}},
        {Key(Button1, KeyCode::Down), {SetFocus(Button2, 1)}},
        {Key(Edit1, KeyCode::Tab, kCtrl), {}},
        {Key(Edit1, KeyCode::Escape), {}},
        {Key(Edit1, KeyCode::Other), {Cmd(CK::PassKey)}}}},
      {"EnterOnAButtonCalculatesAndSaysTheResultEveryTime",
       {{Edit1, "5"}, {Edit2, "10"}},
       {{Key(Edit1, KeyCode::Enter), {}},
        {Key(Button2, KeyCode::Enter, kShift), {}},
        {Key(Button2, KeyCode::Enter, kCtrl), {}},
        {Key(Button2, KeyCode::Enter), {Write(Edit3, "20"), Say(Edit3, "Мощность: 20")}}}},
      {"SpaceOnAButtonClicksOnItsRelease",
       {{Edit1, "10"}, {Edit3, "40"}},
       {{Focus(Button1, FocusReason::Keyboard), {Cmd(CK::SetDefaultButton, Button1)}},
        {Key(Button1, KeyCode::Space), {Cmd(CK::PressButton, Button1)}},
        {Key(Button1, KeyCode::Space, 0, true), {}},
        {Release(Button1, KeyCode::Space),
         {Cmd(CK::ReleaseButton, Button1), Write(Edit2, "20"), Say(Edit2, "Напряжение: 20")}},
        {Key(Edit1, KeyCode::Space), {Cmd(CK::PassKey)}}}},
      {"SpaceLetGoElsewhereClicksNothing",
       {},
       {{Focus(Button1, FocusReason::Keyboard), {Cmd(CK::SetDefaultButton, Button1)}},
        {Key(Button1, KeyCode::Space), {Cmd(CK::PressButton, Button1)}},
        {Ev(EventKind::Deactivate), {Cmd(CK::ReleaseButton, Button1)}},
        {Release(Button1, KeyCode::Space), {Cmd(CK::PassKey)}}}},
      {"AResultTheFieldHeldAlreadyIsSaidAgain",
       {{Edit1, "10"}, {Edit2, "20"}, {Edit3, "40"}},
       {{Ev(EventKind::Click, Id(Button1)), {Say(Edit2, "Напряжение: 20")}},
        {Ev(EventKind::Click, Id(Button1)), {Say(Edit2, "Напряжение: 20")}}}},
      {"AnErrorShowsItsBoxWhichBlocksClicksAndCopiesItself",
       {{Edit1, "abc"}, {Edit2, "3"}, {Edit3, "9"}},
       {{Ev(EventKind::Click, Id(Button1)),
         {Box(1, BoxKind::ErrorBox, notValid, kTitle, 42 * 7 + 60, 32 + 80)}},
        {Ev(EventKind::Click, Id(Button2)), {}},
        {BoxKey(1, KeyCode::Other, kCtrl), {Cmd(CK::PassKey)}},
        {BoxKey(1, KeyCode::C, kCtrl),
         [&] {
           Command copy = Cmd(CK::CopyBox);
           copy.box = 1;
           copy.text = std::string(27, '-') + "\nohmcalc\n" + std::string(27, '-') + "\n" +
                       notValid + "\n" + std::string(27, '-') + "\nOK   \n" + std::string(27, '-') +
                       "\n";
           return std::vector<Command>{copy};
         }()},
        {[] {
           Event closed = Ev(EventKind::BoxClosed);
           closed.box = 1;
           return closed;
         }(),
         {}},
        {Ev(EventKind::Click, Id(Button3)), {Write(Edit1, "1"), Say(Edit1, "Сопротивление: 1")}}}},
      {"AKeyboardFocusScrollsItsControlIntoView",
       {},
       {{Sized(200, 60), {}},
        {Key(Edit3, KeyCode::Tab), {SetFocus(Button1, 1)}},
        {Focus(Button1, FocusReason::Keyboard),
         {Cmd(CK::SetDefaultButton, Button1), Scroll(165, 0)}},
        // Growing back shows the content from its start again.
        {Sized(405, 163), {Scroll(0, 0)}},
        {Sized(200, 60), {}},
        // What the mouse pressed is under the pointer: nothing scrolls.
        {Ev(EventKind::MousePress, Id(Button3)), {}},
        {Focus(Button3, FocusReason::Mouse), {Cmd(CK::SetDefaultButton, Button3)}}}},
      // The content is 365 x 113: in 100 x 40 it scrolls to at most 265, 73.
      {"ScrollBarsStepByLinesOfEightPixelsAndByPagesOfTheClientArea",
       {},
       {{Sized(100, 40), {}},
        {Bar(kVertical, ScrollStep::LineForward), {Scroll(0, 8)}},
        {Bar(kVertical, ScrollStep::PageForward), {Scroll(0, 48)}},
        {Bar(kVertical, ScrollStep::PageForward), {Scroll(0, 73)}},
        {Bar(kVertical, ScrollStep::LineForward), {}},
        {Bar(kVertical, ScrollStep::LineBack), {Scroll(0, 65)}},
        {Bar(kVertical, ScrollStep::PageBack), {Scroll(0, 25)}},
        {Bar(kHorizontal, ScrollStep::PageForward), {Scroll(100, 25)}},
        {Bar(kHorizontal, ScrollStep::LineForward), {Scroll(108, 25)}},
        {Bar(kHorizontal, ScrollStep::PageBack), {Scroll(8, 25)}},
        {Bar(kHorizontal, ScrollStep::PageBack), {Scroll(0, 25)}},
        {Bar(kHorizontal, ScrollStep::LineBack), {}},
        {Bar(kVertical, ScrollStep::PageBack), {Scroll(0, 0)}},
        {Bar(kVertical, ScrollStep::LineBack), {}},
        // Scrolled by the toolkit itself: the next step goes on from there.
        {[] {
           Event scrolled = Ev(EventKind::Scrolled);
           scrolled.x = 50;
           scrolled.y = 30;
           return scrolled;
         }(),
         {}},
        {Bar(kVertical, ScrollStep::LineForward), {Scroll(50, 38)}}}},
      {"AScrollBarsThumbAndEndsMoveWithinTheContent",
       {},
       {{Sized(100, 40), {}},
        {Bar(kHorizontal, ScrollStep::Thumb, 30), {Scroll(30, 0)}},
        {Bar(kHorizontal, ScrollStep::Thumb, 30), {}},
        {Bar(kVertical, ScrollStep::Thumb, 500), {Scroll(30, 73)}},
        {Bar(kVertical, ScrollStep::Thumb, -5), {Scroll(30, 0)}},
        {Bar(kHorizontal, ScrollStep::ToEnd), {Scroll(265, 0)}},
        {Bar(kHorizontal, ScrollStep::ToEnd), {}},
        {Bar(kVertical, ScrollStep::ToEnd), {Scroll(265, 73)}},
        {Bar(kHorizontal, ScrollStep::ToStart), {Scroll(0, 73)}},
        {Bar(kHorizontal, ScrollStep::ToStart), {}},
        // A step the bars do not know moves nothing.
        {Bar(kVertical, static_cast<ScrollStep>(99)), {}},
        {Bar(kVertical, ScrollStep::ToStart), {Scroll(0, 0)}},
        // Grown over the content, the window has nothing to scroll.
        {Sized(405, 163), {}},
        {Bar(kVertical, ScrollStep::ToEnd), {}},
        {Bar(kHorizontal, ScrollStep::PageForward), {}}}},
      {"SettingsChangeReadsTheSeparatorAgain",
       {},
       {{Ev(EventKind::SettingsChange), {Cmd(CK::ReloadSeparator)}}}},
  };
}

TEST(WindowController, EventsGiveTheirCommandsInOrder) {
  for (const Scenario& scenario : Scenarios()) {
    SCOPED_TRACE(scenario.name);
    FakeShell shell;
    for (const auto& [field, text] : scenario.texts) {
      shell.texts[field] = text;
    }
    WindowController controller(shell, {.applicationTitle = kTitle});
    std::vector<Step> steps = kStarted;
    steps.insert(steps.end(), scenario.steps.begin(), scenario.steps.end());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      std::vector<Command> out = controller.Handle(steps[i].in);
      // A field written is what the shell holds from then on.
      for (const Command& c : out) {
        if (c.kind == CK::WriteField) {
          shell.texts[static_cast<ControlId>(c.control)] = c.text;
        }
      }
      EXPECT_EQ(out, steps[i].out);
    }
  }
}

// Calculations whose voltage reports a domain error and gives NAN, as the
// square root of a negative number does.
Calculations ReportingVoltage() {
  Calculations c = RealCalculations();
  c.voltage = [](std::string_view, std::string_view) {
    ReportMathError("sqrt", "DOMAIN");
    return std::string("NAN");
  };
  return c;
}

TEST(WindowController, TheReportBoxComesBeforeTheNanAndANanIsSaid) {
  FakeShell shell;
  WindowController controller(shell, {.applicationTitle = kTitle}, ReportingVoltage());
  controller.Handle(Ev(EventKind::Start));
  const std::string caption = MathReportCaption(platform::ProgramPath());
  const std::vector<Command> out = controller.Handle(Ev(EventKind::Click, Id(Button1)));
  const int width = std::max(7 * Chars("sqrt: DOMAIN error") + 60, 100);
  EXPECT_EQ(out, (std::vector<Command>{
                     Box(1, BoxKind::ReportBox, "sqrt: DOMAIN error", caption, width, 32 + 80),
                     Write(Edit2, "NAN"), Say(Edit2, "Напряжение: NAN")}));
}

// Where the shell leaves the decimal separator to its first use, the first
// click reads it before it calculates, unless a settings notice (which the
// shell carries out by reading it) came before; elsewhere the start-up has
// read it and no click reads it. A click after the first never reads it.
TEST(WindowController, TheFirstClickReadsTheSeparatorWhereTheShellLeavesItToFirstUse) {
  const char saved = DecimalChar();
  LoadNumberFormat();
  const char loaded = DecimalChar();
  const char other = loaded == '#' ? '@' : '#';
  struct Case {
    const char* name;
    bool onFirstUse;
    bool settingsFirst;
    char afterFirstClick;
  };
  for (const Case& c : {Case{"on first use", true, false, loaded},
                        Case{"on first use, a settings notice before", true, true, other},
                        Case{"at start-up", false, false, other}}) {
    SCOPED_TRACE(c.name);
    FakeShell shell;
    WindowController controller(shell,
                                {.applicationTitle = kTitle, .separatorOnFirstUse = c.onFirstUse});
    controller.Handle(Ev(EventKind::Start));
    if (c.settingsFirst) {
      EXPECT_EQ(controller.Handle(Ev(EventKind::SettingsChange)),
                std::vector<Command>{Cmd(CK::ReloadSeparator)});
    }
    SetDecimalChar(other);
    EXPECT_EQ(controller.Handle(Ev(EventKind::Click, Id(Button1))),
              (std::vector<Command>{Say(Edit2, "Напряжение: 0")}));
    EXPECT_EQ(DecimalChar(), c.afterFirstClick);
    SetDecimalChar(other);
    controller.Handle(Ev(EventKind::Click, Id(Button1)));
    EXPECT_EQ(DecimalChar(), other);
  }
  SetDecimalChar(saved);
}

TEST(WindowController, ErrorsOutsideAClickTakeTheSameBox) {
  FakeShell shell;
  WindowController controller(shell, {.applicationTitle = kTitle});
  EXPECT_TRUE(controller.HandleError(std::make_exception_ptr(EAbort())).empty());
  const std::vector<Command> handled =
      controller.HandleError(std::make_exception_ptr(Exception("Floating point overflow")));
  ASSERT_EQ(handled.size(), 1U);
  EXPECT_EQ(handled[0].text, "Floating point overflow.");
  EXPECT_EQ(handled[0].caption, kTitle);
  // ShowError shows an EAbort too, by the same text rule.
  const std::vector<Command> shown = controller.ShowError(EAbort());
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_EQ(shown[0],
            Box(2, BoxKind::ErrorBox, "Operation aborted.", kTitle, 7 * 18 + 60, 32 + 80));
}

TEST(WindowController, ALongMessageIsFittedToTheScreenOfItsBox) {
  FakeShell shell;
  shell.frame.workArea = {160, 130};  // lines of at most 100 pixels: 14 characters
  WindowController controller(shell, {.applicationTitle = kTitle});
  const std::vector<Command> shown =
      controller.ShowError(Exception("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj"));
  ASSERT_EQ(shown.size(), 1U);
  // (130 - 80) / 15 = 3 lines fit of the four; the third is cut so that
  // the mark still fits on it.
  EXPECT_EQ(shown[0].text, "aaaa bbbb cccc\ndddd eeee ffff\ngggg hhhh iii\u2026");
  EXPECT_EQ(shown[0].width, 14 * 7 + 60);
  EXPECT_EQ(shown[0].height, 3 * 15 + 80);
  // What fits is shown whole, in one line where it can.
  shell.frame.workArea = {800, 600};
  const std::vector<Command> whole = controller.ShowError(Exception("ok"));
  ASSERT_EQ(whole.size(), 1U);
  EXPECT_EQ(whole[0].text, "ok.");
  EXPECT_EQ(whole[0].width, 100);  // the button row is wider than the text
}

TEST(WindowCodec, RecordsRoundTripThroughTheirRows) {
  Command c = Box(3, BoxKind::ReportBox, "text", "caption", 10, 20);
  c.control = Id(Edit2);
  c.modifiers = kShift | kCtrl;
  const FlatRecords flat = Encode(std::vector<Command>{c, Cmd(CK::PassKey)});
  ASSERT_EQ(flat.numbers.size(), 2 * kCommandNumbers);
  ASSERT_EQ(flat.texts.size(), 2 * kCommandTexts);
  const std::vector<std::string_view> texts(flat.texts.begin(), flat.texts.end());
  EXPECT_EQ(DecodeCommand(std::span(flat.numbers).first(kCommandNumbers),
                          std::span(texts).first(kCommandTexts)),
            c);
  EXPECT_EQ(DecodeCommand(std::span(flat.numbers).subspan(kCommandNumbers),
                          std::span(texts).subspan(kCommandTexts)),
            Cmd(CK::PassKey));

  Event e = Key(Button2, KeyCode::Insert, kCtrl, true);
  e.text = "OK";
  const FlatRecords row = Encode(std::vector<Event>{e});
  const std::vector<std::string_view> eventTexts(row.texts.begin(), row.texts.end());
  EXPECT_EQ(DecodeEvent(row.numbers, eventTexts), e);
  // A short row reads as zeros and empty texts.
  EXPECT_EQ(
      DecodeEvent(std::vector<std::int32_t>{static_cast<std::int32_t>(EventKind::Activate)}, {}),
      Ev(EventKind::Activate, 0));
}

TEST(WindowCodec, ARowInGivesTheCommandsAsRows) {
  FakeShell shell;
  WindowController controller(shell, {.applicationTitle = kTitle});
  const FlatRecords start = Encode(std::vector<Event>{Ev(EventKind::Start)});
  const FlatRecords placed = Encode(controller.Handle(DecodeEvent(start.numbers, {})));
  ASSERT_EQ(placed.numbers.size(), 10 * kCommandNumbers);  // nine controls and the range
  const FlatRecords activate = Encode(std::vector<Event>{Ev(EventKind::Activate)});
  EXPECT_EQ(Encode(controller.Handle(DecodeEvent(activate.numbers, {}))),
            Encode(std::vector<Command>{SetFocus(Edit1, 0)}));
}

TEST(WindowCodec, TheSchemaNamesEveryFieldAndEnumeratorInOrder) {
  const std::string schema(Schema());
  EXPECT_NE(
      schema.find(
          R"("event":{"numbers":["kind","control","key","modifiers","number","x","y","box"],"texts":["text"]})"),
      std::string::npos)
      << schema;
  EXPECT_NE(schema.find(R"("texts":["text","caption"]})"), std::string::npos) << schema;
  EXPECT_NE(schema.find(R"("EventKind":{"Start":0,"KeyPress":1,)"), std::string::npos) << schema;
  EXPECT_NE(schema.find(R"("PassKey":14})"), std::string::npos) << schema;
  EXPECT_NE(schema.find(R"("BoxClosed":13,"ScrollBar":14},"CommandKind")"), std::string::npos)
      << schema;
  EXPECT_NE(
      schema.find(
          R"("ScrollStep":{"LineBack":0,"LineForward":1,"PageBack":2,"PageForward":3,"Thumb":4,"ToStart":5,"ToEnd":6},"ScrollAxis":{"Horizontal":0,"Vertical":1})"),
      std::string::npos)
      << schema;
  EXPECT_NE(schema.find(R"("ModifierBits":{"kShift":1,"kCtrl":2,"kAlt":4})"), std::string::npos)
      << schema;
}

}  // namespace
}  // namespace ohm
