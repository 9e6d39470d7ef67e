// Unit1: the main window `TForm1`, toolkit-free: its click handlers here, its
// stored layout, scaling and focus and key rules in the headers below.
//
// A shell builds the window and its nine controls
// from `kStoredLayout` (form_layout.h) and hands the window's events to the
// window controller (window_controller.h), which places them (density
// scaling, caption fit), applies the focus and key rules and runs the clicks.
// `TForm1` holds the three click handlers; it reads and writes the field texts
// through `FormFields`. A click runs through `RunClick` (click_effects.h), which gives
// `TForm1` fields that read the shell's texts and turn each write into an
// effect the shell shows. Errors of a calculation leave the handler as
// exceptions (ohm::Exception and descendants); `RunClick` catches them at the
// handler boundary and turns them into the error box.
//
//   button click -> controller -> RunClick -> TForm1::ButtonNClick -> CalcX(two field texts)
//                                                             -> FormFields::SetText(target)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "form/density_scaling.h"
#include "form/focus_rules.h"
#include "form/form_layout.h"

namespace ohm {

// The window's three fields as the click handlers see them. Texts are the
// fields' contents in the shell's code page (UTF-8 in the Qt shell and the
// web page, the ANSI code page in the Win32 shell), unchanged (no trimming).
class FormFields {
 public:
  virtual ~FormFields() = default;
  // `field` is Edit1, Edit2 or Edit3.
  [[nodiscard]] virtual std::string Text(ControlId field) const = 0;
  // Replaces the field's contents at once.
  virtual void SetText(ControlId field, const std::string& text) = 0;
};

// The three calculations the handlers run; `RealCalculations()` binds the
// core's `CalcVoltage`, `CalcPower` and `CalcResistance`.
struct Calculations {
  using Calculation = std::function<std::string(std::string_view, std::string_view)>;
  Calculation voltage;     // (resistance text, power text)
  Calculation power;       // (voltage text, resistance text)
  Calculation resistance;  // (voltage text, power text)
};
Calculations RealCalculations();

class TForm1 {
 public:
  explicit TForm1(FormFields& fields, Calculations calculations = RealCalculations());

  // Edit2 := CalcVoltage(Edit1, Edit3).
  void Button1Click();
  // Edit3 := CalcPower(Edit2, Edit1).
  void Button2Click();
  // Edit1 := CalcResistance(Edit2, Edit3).
  void Button3Click();
  // Runs the handler a control's OnClick names; nothing for ClickHandler::None.
  void Click(ClickHandler handler);
  // The field a handler writes its result into (none for ClickHandler::None).
  static std::optional<ControlId> TargetOf(ClickHandler handler);
  // Kept only while the Win32 shell names the layout so (see StoredLayout).
  [[nodiscard]] static const WindowLayout& Layout() { return kStoredLayout; }

 private:
  // Reads both inputs, runs the calculation and only then writes the target,
  // unless it already holds that text (so its caret and selection stay).
  void Run(const Calculations::Calculation& calculation, ControlId first, ControlId second,
           ControlId target);

  FormFields& fields_;
  Calculations calculations_;
};

}  // namespace ohm
