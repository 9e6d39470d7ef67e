#include "form/window_controller.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "core/number_text.h"
#include "form/box_copy_text.h"
#include "form/click_effects.h"
#include "form/error_text.h"

namespace ohm {
namespace {

std::int32_t IndexOrNone(std::optional<ControlId> control) {
  return control ? static_cast<std::int32_t>(IndexOf(*control)) : kNoControl;
}

// A control named by an event, or nothing where the number names none.
std::optional<ControlId> ControlOf(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(kControlCount)) {
    return std::nullopt;
  }
  return static_cast<ControlId>(index);
}

std::optional<ControlId> TabStopOf(std::int32_t index) {
  const std::optional<ControlId> control = ControlOf(index);
  return control && IsTabStop(*control) ? control : std::nullopt;
}

Command Make(CommandKind kind, std::optional<ControlId> control = std::nullopt) {
  Command command;
  command.kind = kind;
  command.control = IndexOrNone(control);
  return command;
}

std::int32_t Step(Direction direction) { return direction == Direction::Forward ? 1 : -1; }

// How far a scroll bar's line step (its arrow buttons) moves, in pixels.
constexpr int kScrollLine = 8;

// Where a scroll bar's step takes the position `now` on its axis, before it
// is clamped: a page is the client area's size on that axis, `end` the
// content's, `thumb` where the thumb was put. Nothing for a step the bar
// does not know.
std::optional<int> Stepped(ScrollStep step, int now, int page, int thumb, int end) {
  switch (step) {
    case ScrollStep::LineBack:
      return now - kScrollLine;
    case ScrollStep::LineForward:
      return now + kScrollLine;
    case ScrollStep::PageBack:
      return now - page;
    case ScrollStep::PageForward:
      return now + page;
    case ScrollStep::Thumb:
      return thumb;
    case ScrollStep::ToStart:
      return 0;
    case ScrollStep::ToEnd:
      return end;
  }
  return std::nullopt;
}

// What the toolkit's reason tells the tracker; nothing for a reason that
// explains nothing (the tracker's pending note, or its default, decides).
std::optional<FocusEvent> FocusEventOf(FocusReason reason) {
  switch (reason) {
    case FocusReason::Keyboard:
      return FocusEvent::KeyMove;
    case FocusReason::Mouse:
      return FocusEvent::MousePress;
    case FocusReason::Activation:
      return FocusEvent::WindowActivated;
    case FocusReason::Unknown:
      break;
  }
  return std::nullopt;
}

// The label that names a field: its row's caption.
std::string_view NameOf(ControlId field) {
  for (const ControlLayout& c : kStoredLayout.controls) {
    if (c.labelFor == field) {
      return c.text;
    }
  }
  return kStoredLayout.Control(field).name;
}

// The fields as a click reads them: the shell's texts as they are now.
class ShellFields : public FormFields {
 public:
  explicit ShellFields(const WindowShell& shell) : shell_(shell) {}
  [[nodiscard]] std::string Text(ControlId field) const override { return shell_.FieldText(field); }
  // A click writes through its effects, never here.
  void SetText(ControlId /*field*/, const std::string& /*text*/) override {}

 private:
  const WindowShell& shell_;
};

// A caption's scale in thousandths, rounded down so that it still fits.
std::int32_t Thousandths(double scale) {
  return static_cast<std::int32_t>(std::floor(scale * 1000.0 + 1e-9));
}

}  // namespace

WindowController::WindowController(const WindowShell& shell, WindowTexts texts,
                                   Calculations calculations)
    : shell_(shell),
      ownBoxes_(std::in_place, shell, std::move(texts)),
      boxes_(*ownBoxes_),
      calculations_(std::move(calculations)) {}

WindowController::WindowController(const WindowShell& shell, BoxController& boxes,
                                   Calculations calculations)
    : shell_(shell), boxes_(boxes), calculations_(std::move(calculations)) {}

std::vector<Command> WindowController::Handle(const Event& event) {
  switch (event.kind) {
    case EventKind::Start:
      return Start();
    case EventKind::KeyPress:
      return KeyPress(event);
    case EventKind::KeyRelease:
      return KeyRelease(event);
    case EventKind::FocusIn:
      if (const std::optional<ControlId> control = TabStopOf(event.control)) {
        return FocusIn(*control, static_cast<FocusReason>(event.number));
      }
      return {};
    case EventKind::MousePress:
      tracker_.Saw(FocusEvent::MousePress);
      return {};
    case EventKind::MouseRelease:
      tracker_.Saw(FocusEvent::MouseRelease);
      return {};
    case EventKind::Activate:
      return Activate();
    case EventKind::Deactivate: {
      tracker_.Saw(FocusEvent::WindowDeactivated);
      std::vector<Command> out;
      LetGo(out);
      return out;
    }
    case EventKind::Click:
      if (const std::optional<ControlId> control = ControlOf(event.control)) {
        return Click(*control);
      }
      return {};
    case EventKind::Resize:
      return Resize({event.x, event.y});
    case EventKind::Scrolled:
      scroll_ = {event.x, event.y};
      return {};
    case EventKind::SettingsChange:
      // Every notice of a change of the system's settings: the user may have
      // chosen another decimal separator. The texts in the fields stay.
      separatorRead_ = true;
      return {Make(CommandKind::ReloadSeparator)};
    case EventKind::BoxKey:
    case EventKind::BoxClosed:
      return boxes_.Handle(event);
    case EventKind::ScrollBar:
      return ScrollBar(event);
  }
  return {};
}

std::vector<Command> WindowController::Start() {
  const Size zero = shell_.TextExtent(Face::Window, "0");
  const FontMeasure measure{zero.height, [this](std::string_view caption) {
                              return shell_.TextExtent(Face::Window, caption);
                            }};
  const auto placed = PlaceControls(kStoredLayout, measure);
  placed_ = FitCaptions(kStoredLayout, placed, measure, shell_.ButtonFrame());
  placedOnce_ = true;
  std::array<Rect, kControlCount> drawn{};
  std::vector<Command> out;
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const FittedControl& fitted = placed_[i];
    drawn[i] = fitted.rect;
    Command place = Make(CommandKind::PlaceControl, static_cast<ControlId>(i));
    place.x = fitted.rect.left;
    place.y = fitted.rect.top;
    place.width = fitted.rect.width;
    place.height = fitted.rect.height;
    place.number = Thousandths(fitted.captionScale);
    out.push_back(place);
  }
  range_ = ScrollRange(drawn);
  Command range = Make(CommandKind::SetScrollRange);
  range.width = range_.width;
  range.height = range_.height;
  out.push_back(range);
  return out;
}

std::vector<Command> WindowController::KeyPress(const Event& event) {
  const std::optional<ControlId> control =
      event.control != kNoControl ? TabStopOf(event.control) : focused_;
  if (!control) {
    return {Make(CommandKind::PassKey)};
  }
  // A key held down repeats its press; the held Space pushes nothing anew.
  if (event.key == Key::Space && heldButton_ == control && event.number != 0) {
    return {};
  }
  const KeyAction action = KeyActionFor(*control, event.key, ModifiersOf(event.modifiers));
  switch (action.kind) {
    case KeyAction::Kind::PassOn:
      return {Make(CommandKind::PassKey)};
    case KeyAction::Kind::Swallow:
      return {};
    case KeyAction::Kind::MoveCaret: {
      Command caret = Make(CommandKind::MoveCaret, control);
      caret.number = Step(action.direction);
      caret.modifiers = event.modifiers;
      return {caret};
    }
    case KeyAction::Kind::MoveFocus: {
      tracker_.Saw(FocusEvent::KeyMove);
      Command focus = Make(CommandKind::SetFocus, action.target);
      focus.number = Step(action.direction);
      return {focus};
    }
    case KeyAction::Kind::ClickOnPress:
      return Click(action.target);
    case KeyAction::Kind::ClickOnRelease:
      heldButton_ = action.target;
      return {Make(CommandKind::PressButton, action.target)};
  }
  return {};
}

std::vector<Command> WindowController::KeyRelease(const Event& event) {
  if (event.key != Key::Space || !heldButton_) {
    return {Make(CommandKind::PassKey)};
  }
  // A push button clicks when the Space that pushed it comes up on it.
  const ControlId button = *heldButton_;
  std::vector<Command> out;
  LetGo(out);
  if (focused_ == button) {
    std::vector<Command> click = Click(button);
    out.insert(out.end(), click.begin(), click.end());
  }
  return out;
}

void WindowController::LetGo(std::vector<Command>& out) {
  if (heldButton_) {
    out.push_back(Make(CommandKind::ReleaseButton, *heldButton_));
    heldButton_.reset();
  }
}

std::vector<Command> WindowController::FocusIn(ControlId control, FocusReason reason) {
  if (const std::optional<FocusEvent> seen = FocusEventOf(reason)) {
    tracker_.Saw(*seen);
  }
  const FocusCause cause = tracker_.FocusIn();
  std::vector<Command> out;
  if (heldButton_ != control) {
    LetGo(out);
  }
  focused_ = control;
  lastFocused_ = control;
  const FocusGain gain = OnFocusGained(control, cause);
  if (gain.selectAll) {
    out.push_back(Make(CommandKind::SelectAll, control));
  }
  if (!defaultButtonTold_ || gain.defaultButton != defaultButton_) {
    defaultButtonTold_ = true;
    defaultButton_ = gain.defaultButton;
    out.push_back(Make(CommandKind::SetDefaultButton, gain.defaultButton));
  }
  // The control that gains the focus is brought into view (once the client
  // area's size is known), unless the mouse brought it there: it is under
  // the pointer, shown already, and moving it away from the pointer between
  // press and release would lose the click.
  if (placedOnce_ && client_.width > 0 && client_.height > 0 && cause != FocusCause::MousePress) {
    ScrollTo(Clamped(ScrollIntoView(scroll_, client_, placed_[IndexOf(control)].rect)), out);
  }
  return out;
}

std::vector<Command> WindowController::Activate() {
  tracker_.Saw(FocusEvent::WindowActivated);
  // The first activation focuses the first tab stop; every later one returns
  // to the control that had the focus last.
  return {Make(CommandKind::SetFocus, lastFocused_ ? *lastFocused_ : FirstFocus())};
}

ScrollPosition WindowController::Clamped(ScrollPosition position) const {
  const int maxX = std::max(0, range_.width - client_.width);
  const int maxY = std::max(0, range_.height - client_.height);
  return {std::clamp(position.x, 0, maxX), std::clamp(position.y, 0, maxY)};
}

std::vector<Command> WindowController::Resize(Size client) {
  client_ = client;
  // A client area grown over the content shows it from nearer its start.
  std::vector<Command> out;
  ScrollTo(Clamped(scroll_), out);
  return out;
}

std::vector<Command> WindowController::ScrollBar(const Event& event) {
  const bool vertical = static_cast<ScrollAxis>(event.x) == ScrollAxis::Vertical;
  ScrollPosition wanted = scroll_;
  int& axis = vertical ? wanted.y : wanted.x;
  const std::optional<int> stepped = Stepped(static_cast<ScrollStep>(event.number), axis,
                                             vertical ? client_.height : client_.width, event.y,
                                             vertical ? range_.height : range_.width);
  std::vector<Command> out;
  if (stepped) {
    axis = *stepped;
    ScrollTo(Clamped(wanted), out);
  }
  return out;
}

void WindowController::ScrollTo(ScrollPosition shown, std::vector<Command>& out) {
  if (shown != scroll_) {
    scroll_ = shown;
    Command scroll = Make(CommandKind::ScrollTo);
    scroll.x = shown.x;
    scroll.y = shown.y;
    out.push_back(scroll);
  }
}

std::vector<Command> WindowController::Click(ControlId button) {
  const ClickHandler handler = kStoredLayout.Control(button).onClick;
  // The click guard: while a box of an earlier click is open (the page shows
  // it without a modal loop), no second calculation starts.
  if (handler == ClickHandler::None || boxes_.Open()) {
    return {};
  }
  // Where the shell leaves the decimal separator to its first use (the
  // page), it is read here, before the first calculation, unless a settings
  // notice had it read before. Reading it is the browser's first use of its
  // number formats, which costs more than all the rest of the page's start-up
  // together, so the page sends that notice once the window is usable rather
  // than reading the separator before. A read that fails gives the error box
  // in place of the calculation; the next click calculates with the
  // separator as it was.
  if (boxes_.Texts().separatorOnFirstUse && !separatorRead_) {
    separatorRead_ = true;
    if (std::vector<Command> box = ReadSeparator(); !box.empty()) {
      return box;
    }
  }
  std::vector<Command> out;
  std::optional<std::string> written;
  bool failed = false;
  const ShellFields fields(shell_);
  const WindowTexts& texts = boxes_.Texts();
  RunClick(
      handler, fields, {texts.applicationTitle, texts.codePage},
      [&](const ClickEffect& effect) {
        switch (effect.kind) {
          case ClickEffect::Kind::kReportBox:
            out.push_back(boxes_.Show(BoxKind::ReportBox, effect.text, effect.caption));
            break;
          case ClickEffect::Kind::kFieldWritten: {
            Command write = Make(CommandKind::WriteField, effect.field);
            write.text = effect.text;
            written = effect.text;
            out.push_back(std::move(write));
            break;
          }
          case ClickEffect::Kind::kErrorBox:
            failed = true;
            out.push_back(boxes_.Show(BoxKind::ErrorBox, effect.text, effect.caption));
            break;
        }
      },
      calculations_);
  // Every calculation that gives a result says it, also one whose result the
  // field held already (the field then was not written): the user hears that
  // the click was taken.
  const std::optional<ControlId> target = TForm1::TargetOf(handler);
  if (!failed && target) {
    Command say = Make(CommandKind::Announce, *target);
    say.text =
        std::string(NameOf(*target)) + ": " + (written ? *written : shell_.FieldText(*target));
    out.push_back(std::move(say));
  }
  return out;
}

std::vector<Command> WindowController::ReadSeparator() {
  try {
    LoadNumberFormat();
  } catch (...) {
    return boxes_.HandleError(std::current_exception());
  }
  return {};
}

BoxController::BoxController(const BoxShell& shell, WindowTexts texts)
    : shell_(shell), texts_(std::move(texts)) {}

std::vector<Command> BoxController::Handle(const Event& event) {
  if (event.kind == EventKind::BoxClosed) {
    boxes_.erase(event.box);
    return {};
  }
  if (event.kind != EventKind::BoxKey) {
    return {};
  }
  const auto box = boxes_.find(event.box);
  const Modifiers modifiers = ModifiersOf(event.modifiers);
  const bool copy = (event.key == Key::C || event.key == Key::Insert) && modifiers.ctrl &&
                    !modifiers.alt && !modifiers.shift;
  if (box == boxes_.end() || !copy) {
    return {Make(CommandKind::PassKey)};
  }
  // The box's buttons, one a line as the shell shows them.
  std::vector<std::string> buttons;
  std::string_view captions = event.text;
  while (!captions.empty()) {
    const std::size_t end = captions.find('\n');
    buttons.emplace_back(captions.substr(0, end));
    captions.remove_prefix(end == std::string_view::npos ? captions.size() : end + 1);
  }
  Command copied = Make(CommandKind::CopyBox);
  copied.box = event.box;
  copied.text = BoxCopyText(box->second.caption, box->second.message, buttons, texts_.lineBreak);
  return {copied};
}

Command BoxController::Show(BoxKind kind, std::string text, std::string caption) {
  const std::int32_t id = ++nextBox_;
  const BoxFrame frame = shell_.BoxFrameFor(kind);
  const FittedBox fitted = FitBox(
      text, frame,
      [this](std::string_view piece) { return shell_.TextExtent(Face::Box, piece).width; },
      texts_.codePage->CharLength, texts_.cutMark);
  Command show = Make(CommandKind::ShowBox);
  show.box = id;
  show.number = static_cast<std::int32_t>(kind);
  show.width = fitted.size.width;
  show.height = fitted.size.height;
  show.text = fitted.text;
  show.caption = caption;
  boxes_[id] = {std::move(caption), std::move(text)};
  return show;
}

std::vector<Command> BoxController::HandleError(const std::exception_ptr& error) {
  if (const std::optional<ClickEffect> box =
          ErrorBoxFor(error, {texts_.applicationTitle, texts_.codePage})) {
    return {Show(BoxKind::ErrorBox, box->text, box->caption)};
  }
  return {};
}

std::vector<Command> BoxController::ShowError(const Exception& error) {
  const ClickEffect box = ErrorBoxOf(error, {texts_.applicationTitle, texts_.codePage});
  return {Show(BoxKind::ErrorBox, box.text, box.caption)};
}

}  // namespace ohm
