#include "form/form_layout.h"

namespace ohm {

namespace {

constexpr WindowLayout kTForm1{
    .caption = "Рассчёт.Эм.Чего-то там",
    .left = 192,
    .top = 107,
    .width = 405,
    .height = 163,
    .fontName = "MS Sans Serif",
    .fontHeight = -11,
    .pixelsPerInch = 96,
    .textHeight = 13,
    .scaled = true,
    .autoScroll = true,
    .borderStyle = BorderStyle::bsSizeable,
    .borderIcons = {.systemMenu = true, .minimize = true, .maximize = true},
    .position = WindowPosition::poDesigned,
    .windowState = WindowState::wsNormal,
    .visible = false,
    .ctl3D = true,
    .activeControl = std::nullopt,
    .controls = {{
        // clang-format off
        {ControlId::Label1,  "Label1",  ControlClass::TLabel,   20, 28,  78, 13, "Сопротивление",          -1, ClickHandler::None},
        {ControlId::Label2,  "Label2",  ControlClass::TLabel,   20, 60,  64, 13, "Напряжение",             -1, ClickHandler::None},
        {ControlId::Label3,  "Label3",  ControlClass::TLabel,   20, 92,  53, 13, "Мощность",               -1, ClickHandler::None},
        {ControlId::Edit1,   "Edit1",   ControlClass::TEdit,   104, 24, 121, 21, "0",                       0, ClickHandler::None},
        {ControlId::Edit2,   "Edit2",   ControlClass::TEdit,   104, 56, 121, 21, "0",                       1, ClickHandler::None},
        {ControlId::Edit3,   "Edit3",   ControlClass::TEdit,   104, 88, 121, 21, "0",                       2, ClickHandler::None},
        {ControlId::Button1, "Button1", ControlClass::TButton, 240, 24, 125, 25, "Рассчёт напряжения",      3, ClickHandler::Button1Click},
        {ControlId::Button2, "Button2", ControlClass::TButton, 240, 56, 125, 25, "Рассчёт мощности",        4, ClickHandler::Button2Click},
        {ControlId::Button3, "Button3", ControlClass::TButton, 240, 88, 125, 25, "Рассчёт сопротивления",   5, ClickHandler::Button3Click},
        // clang-format on
    }},
};

// The table's rows must sit at the index their id names.
constexpr bool RowsInIdOrder() {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (IndexOf(kTForm1.controls[i].id) != i) {
      return false;
    }
  }
  return true;
}
static_assert(RowsInIdOrder());

}  // namespace

const WindowLayout& StoredLayout() { return kTForm1; }

}  // namespace ohm
