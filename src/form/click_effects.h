// A click, decided once for every shell: it runs through the window heart
// (TForm1) and comes out as the ordered things the user is to see (the math
// library's report box, the field written, the error box with its final text
// and caption). A shell only shows them, each as it comes: the desktop's boxes
// are modal and hold the calculation up until they are closed; the page
// collects them and plays them back in the same order.
//
//   button -> shell -> RunClick -> TForm1::Click -> CalcX -> effects -> shell shows
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "form/Unit1.h"
#include "form/code_page.h"

namespace ohm {

// One thing a click makes the user see.
struct ClickEffect {
  enum class Kind {
    kReportBox,     // the math library's report: text and caption as the core forms them
    kFieldWritten,  // `field`'s text replaced by `text`
    kErrorBox,      // the standard error box (or, for an error that is no
                    // Exception, the generic report): final text and caption
  };
  Kind kind = Kind::kErrorBox;
  ControlId field = ControlId::Edit1;  // kFieldWritten only
  std::string text;
  std::string caption;  // the boxes only

  static ClickEffect ReportBox(std::string text, std::string caption);
  static ClickEffect FieldWritten(ControlId field, std::string text);
  static ClickEffect ErrorBox(std::string text, std::string caption);

  bool operator==(const ClickEffect&) const = default;
};

// Shows one effect and returns once it is shown (a box: once it is closed).
// A throw from a field's write leaves the handler as any error of it does and
// is shown as one; a throw from a report's box is dropped (the report raises
// nothing), and so is one from the error box's (the reporting has no failures
// of its own).
using ClickEffectSink = std::function<void(const ClickEffect& effect)>;

// What the shell tells a click about itself: the application title that
// captions the error box, and the code page of its texts (fields, messages).
struct ShellTexts {
  std::string_view applicationTitle;
  const CodePage* codePage = &Utf8CodePage();
};

// ShowError's box for one Exception (an EAbort included): its message with
// the period rule, captioned with the application title.
ClickEffect ErrorBoxOf(const Exception& error, const ShellTexts& shell);

// HandleError's routing, after the shell has released the mouse capture:
// nothing for an EAbort (a silent stop), the standard error box for any other
// Exception (its message with the period rule), the generic report's text for
// anything else; both boxes captioned with the application title.
std::optional<ClickEffect> ErrorBoxFor(const std::exception_ptr& error, const ShellTexts& shell);

// Runs the click handler `handler` through a TForm1 over the texts of
// `fields` and `calculations`, and hands each effect to `show` at the moment
// it happens. The math library's report goes to `show` for the duration of
// the click (the previous presenter is put back however the click ends).
// An error that leaves the handler finds the floating-point unit reset
// before it is handled, and becomes the error box (or nothing). Never throws.
void RunClick(ClickHandler handler, const FormFields& fields, const ShellTexts& shell,
              const ClickEffectSink& show, const Calculations& calculations = RealCalculations());

}  // namespace ohm
