// Unit1: the click handlers of the main window `TForm1`, over its fields.
#include "form/Unit1.h"

#include <utility>

namespace ohm {

// Keeps a reference to `fields`, which must outlive the form.
TForm1::TForm1(FormFields& fields, Calculations calculations)
    : fields_(fields), calculations_(std::move(calculations)) {}

void TForm1::Button1Click() {
  Run(calculations_.voltage, ControlId::Edit1, ControlId::Edit3,
      *TargetOf(ClickHandler::Button1Click));
}

void TForm1::Button2Click() {
  Run(calculations_.power, ControlId::Edit2, ControlId::Edit1,
      *TargetOf(ClickHandler::Button2Click));
}

void TForm1::Button3Click() {
  Run(calculations_.resistance, ControlId::Edit2, ControlId::Edit3,
      *TargetOf(ClickHandler::Button3Click));
}

std::optional<ControlId> TForm1::TargetOf(ClickHandler handler) {
  switch (handler) {
    case ClickHandler::Button1Click:
      return ControlId::Edit2;
    case ClickHandler::Button2Click:
      return ControlId::Edit3;
    case ClickHandler::Button3Click:
      return ControlId::Edit1;
    case ClickHandler::None:
      break;
  }
  return std::nullopt;
}

void TForm1::Click(ClickHandler handler) {
  switch (handler) {
    case ClickHandler::Button1Click:
      Button1Click();
      break;
    case ClickHandler::Button2Click:
      Button2Click();
      break;
    case ClickHandler::Button3Click:
      Button3Click();
      break;
    case ClickHandler::None:
      break;
  }
}

void TForm1::Run(const Calculations::Calculation& calculation, ControlId first, ControlId second,
                 ControlId target) {
  // Owned copies, since the calculation gets only string views into them and they must live until
  // it returns.
  const std::string firstText = fields_.Text(first);
  const std::string secondText = fields_.Text(second);
  // An error leaves here, before anything is written.
  const std::string result = calculation(firstText, secondText);
  if (fields_.Text(target) != result) {
    fields_.SetText(target, result);
  }
}

}  // namespace ohm
