// The main window's behaviour, decided once for every shell: the window
// controller is the window's update function. A shell turns each native
// event into an Event (window_events.h), hands it to Handle() and carries out
// the Commands it answers with, in their order; it holds no state and no rule
// of its own. What the controller needs to know of the toolkit (the texts of
// the fields, how wide a text is drawn, the screen a box opens on) it asks
// through WindowShell while it decides.
//
//   native event -> shell: Event -> WindowController::Handle -> Commands
//                -> shell carries out each (a modal box: shown and closed,
//                   then BoxClosed, before the next command)
//
// The rules it applies are the plain functions of form/: the layout and its
// density scaling and caption fit, the key and focus rules, the focus
// tracker, the scroll rule, the click's effects, the error box's text and the
// box fit.
#pragma once

#include <array>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "form/Unit1.h"
#include "form/box_fit.h"
#include "form/caption_fit.h"
#include "form/code_page.h"
#include "form/focus_tracker.h"
#include "form/text_cut.h"
#include "form/window_events.h"
#include "form/window_rules.h"

namespace ohm {

// Which font a text is measured in: the window's (captions) or the boxes'.
enum class Face { Window, Box };

// What the boxes ask of the toolkit, at the moment a box is decided.
class BoxShell {
 public:
  virtual ~BoxShell() = default;
  // The width and height of one line of text drawn in `face`'s font (for the
  // window's font: its font as scaled for the density, captions as they are,
  // not condensed).
  [[nodiscard]] virtual Size TextExtent(Face face, std::string_view text) const = 0;
  // The box about to be shown: its screen's work area and what the box puts
  // around its text.
  [[nodiscard]] virtual BoxFrame BoxFrameFor(BoxKind kind) const = 0;
};

// What the window controller asks of the toolkit besides.
class WindowShell : public BoxShell {
 public:
  // A field's text as it is now, in the shell's code page.
  [[nodiscard]] virtual std::string FieldText(ControlId field) const = 0;
  // The width of the frame the toolkit draws inside a button, on each side.
  [[nodiscard]] virtual int ButtonFrame() const = 0;
};

// What the shell tells the controller of its texts, once.
struct WindowTexts {
  std::string applicationTitle;                 // captions the error boxes
  const CodePage* codePage = &Utf8CodePage();   // of fields, messages and boxes
  std::string cutMark = std::string(kCutMark);  // ends a box text cut short
  std::string lineBreak = "\n";                 // between the lines of a box's copy
  // The decimal separator is read at the first click that calculates, not
  // by the start-up (WindowController::Click says why and when).
  bool separatorOnFirstUse = false;
};

// The program's boxes: every box, a click's or any other error's, is fitted
// and registered here and answered as one ShowBox command; a box's keys
// (Ctrl+C copies it) and its closing come back here. While a box is open no
// click runs (the click guard).
class BoxController {
 public:
  BoxController(const BoxShell& shell, WindowTexts texts);

  // A box of `kind`, fitted to its screen, as the command that shows it.
  Command Show(BoxKind kind, std::string text, std::string caption);
  // HandleError: an error that left the handling of an event: the error box,
  // or nothing for an EAbort. ShowError: the standard error box for one
  // Exception, an EAbort included (the entry function's catch clauses).
  std::vector<Command> HandleError(const std::exception_ptr& error);
  std::vector<Command> ShowError(const Exception& error);
  // BoxKey and BoxClosed; any other event answers nothing.
  std::vector<Command> Handle(const Event& event);

  [[nodiscard]] bool Open() const { return !boxes_.empty(); }
  [[nodiscard]] const WindowTexts& Texts() const { return texts_; }

 private:
  struct OpenBox {
    std::string caption;
    std::string message;  // whole, as it was before the fit
  };

  const BoxShell& shell_;
  WindowTexts texts_;
  std::map<std::int32_t, OpenBox> boxes_;
  std::int32_t nextBox_ = 0;
};

class WindowController {
 public:
  // With boxes of its own.
  WindowController(const WindowShell& shell, WindowTexts texts,
                   Calculations calculations = RealCalculations());
  // With the program's boxes (the application object's, which shows errors
  // from outside the window too).
  WindowController(const WindowShell& shell, BoxController& boxes,
                   Calculations calculations = RealCalculations());

  // Takes one event; answers what the shell is to do, in order.
  std::vector<Command> Handle(const Event& event);

  // Errors from outside a click, through the boxes (BoxController): the
  // same ShowBox command as a click's error box.
  std::vector<Command> HandleError(const std::exception_ptr& error) {
    return boxes_.HandleError(error);
  }
  std::vector<Command> ShowError(const Exception& error) { return boxes_.ShowError(error); }
  // Reads the decimal separator of the user's language (LoadNumberFormat):
  // nothing, or the error box of a read that failed.
  std::vector<Command> ReadSeparator();

  // The window's state, as the commands so far have made it.
  [[nodiscard]] std::optional<ControlId> Focused() const { return focused_; }
  [[nodiscard]] std::optional<ControlId> DefaultButton() const { return defaultButton_; }
  [[nodiscard]] ScrollPosition Scroll() const { return scroll_; }
  [[nodiscard]] std::optional<ControlId> HeldButton() const { return heldButton_; }
  [[nodiscard]] bool BoxOpen() const { return boxes_.Open(); }
  // The controls as Start placed them (all zero before).
  [[nodiscard]] const std::array<FittedControl, kControlCount>& Placed() const { return placed_; }

 private:
  std::vector<Command> Start();
  std::vector<Command> KeyPress(const Event& event);
  std::vector<Command> KeyRelease(const Event& event);
  std::vector<Command> FocusIn(ControlId control, FocusReason reason);
  std::vector<Command> Activate();
  std::vector<Command> Resize(Size client);
  std::vector<Command> ScrollBar(const Event& event);
  // The click of `button`'s handler, unless a box is open.
  std::vector<Command> Click(ControlId button);
  // The button held down by Space comes up, without a click.
  void LetGo(std::vector<Command>& out);
  [[nodiscard]] ScrollPosition Clamped(ScrollPosition position) const;
  // Shows the content from `shown` (clamped already), where it is not there.
  void ScrollTo(ScrollPosition shown, std::vector<Command>& out);

  const WindowShell& shell_;
  std::optional<BoxController> ownBoxes_;
  BoxController& boxes_;
  Calculations calculations_;

  std::array<FittedControl, kControlCount> placed_{};
  Size range_;
  Size client_;
  bool placedOnce_ = false;

  FocusTracker tracker_;
  std::optional<ControlId> focused_;
  std::optional<ControlId> lastFocused_;
  std::optional<ControlId> defaultButton_;
  bool defaultButtonTold_ = false;
  ScrollPosition scroll_;
  std::optional<ControlId> heldButton_;
  bool separatorRead_ = false;  // by a click or a settings notice
};

}  // namespace ohm
