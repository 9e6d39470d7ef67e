#include "form/click_effects.h"

#include <utility>

#include "core/errors.h"
#include "core/float_unit.h"
#include "core/math_report.h"
#include "form/error_text.h"

namespace ohm {
namespace {

// The heart's view of the fields during one click: it reads the shell's
// texts, and each write it makes is an effect the shell shows.
class EffectFields : public FormFields {
 public:
  EffectFields(const FormFields& texts, const ClickEffectSink& show) : texts_(texts), show_(show) {}
  [[nodiscard]] std::string Text(ControlId field) const override { return texts_.Text(field); }
  void SetText(ControlId field, const std::string& text) override {
    show_(ClickEffect::FieldWritten(field, text));
  }

 private:
  const FormFields& texts_;
  const ClickEffectSink& show_;
};

// The math library's report goes to the click's sink while the click runs;
// the presenter found before is put back however the click ends.
class ReportsToSink {
 public:
  explicit ReportsToSink(const ClickEffectSink& show)
      : previous_(
            SetMathReportPresenter([&show](const std::string& text, const std::string& caption) {
              show(ClickEffect::ReportBox(text, caption));
            })) {}
  ~ReportsToSink() { SetMathReportPresenter(std::move(previous_)); }
  ReportsToSink(const ReportsToSink&) = delete;
  ReportsToSink& operator=(const ReportsToSink&) = delete;

 private:
  MathReportPresenter previous_;
};

}  // namespace

ClickEffect ClickEffect::ReportBox(std::string text, std::string caption) {
  return {.kind = Kind::kReportBox,
          .field = ControlId::Edit1,
          .text = std::move(text),
          .caption = std::move(caption)};
}

ClickEffect ClickEffect::FieldWritten(ControlId field, std::string text) {
  return {.kind = Kind::kFieldWritten, .field = field, .text = std::move(text), .caption = {}};
}

ClickEffect ClickEffect::ErrorBox(std::string text, std::string caption) {
  return {.kind = Kind::kErrorBox,
          .field = ControlId::Edit1,
          .text = std::move(text),
          .caption = std::move(caption)};
}

ClickEffect ErrorBoxOf(const Exception& error, const ShellTexts& shell) {
  return ClickEffect::ErrorBox(ErrorBoxText(error.Message(), *shell.codePage),
                               ErrorBoxCaption(shell.applicationTitle));
}

std::optional<ClickEffect> ErrorBoxFor(const std::exception_ptr& error, const ShellTexts& shell) {
  if (ClassifyError(error) == ErrorAction::kSilent) {
    return std::nullopt;
  }
  try {
    std::rethrow_exception(error);
  } catch (const Exception& exception) {
    return ErrorBoxOf(exception, shell);
  } catch (...) {
    return ClickEffect::ErrorBox(GenericErrorText(error), ErrorBoxCaption(shell.applicationTitle));
  }
}

void RunClick(ClickHandler handler, const FormFields& fields, const ShellTexts& shell,
              const ClickEffectSink& show, const Calculations& calculations) {
  std::exception_ptr error;
  try {
    const ReportsToSink reports(show);
    EffectFields effectFields(fields, show);
    TForm1 form(effectFields, calculations);
    form.Click(handler);
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) {
    return;
  }
  // Every error that leaves a click handler is handled with the unit reset
  // (no flags, DefaultFloatControl), so that the box and the next click run
  // clean. A fault's error arrives so already (the unit resets itself as it
  // raises it), a conversion's with the word and flags its guard put back;
  // this one reset at the boundary covers the rest: sticky flags of masked
  // steps before the error, or an error of another kind.
  ResetFloatUnit();
  try {
    if (const std::optional<ClickEffect> box = ErrorBoxFor(error, shell)) {
      show(*box);
    }
  } catch (...) {
    // The reporting has no failures of its own: the program goes on.
  }
}

}  // namespace ohm
