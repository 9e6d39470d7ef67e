// The stored layout of the main window `TForm1` (the resource `TFORM1`): the
// window's settings and its nine controls as one table of plain data. Every
// toolkit builds its window from this table; nothing here knows a toolkit.
//
// Coordinates are pixels at the design density (`PixelsPerInch`); control
// positions are relative to the client area's top-left corner. Texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ohm {

// The nine controls, in their order of creation (and of `TForm1`'s fields).
// The value is the control's index in `WindowLayout::controls`.
enum class ControlId : std::size_t {
  Label1,
  Label2,
  Label3,
  Edit1,
  Edit2,
  Edit3,
  Button1,
  Button2,
  Button3,
};
inline constexpr std::size_t kControlCount = 9;

enum class ControlClass { TLabel, TEdit, TButton };

// The one event kind the window binds: a button's OnClick.
enum class ClickHandler { None, Button1Click, Button2Click, Button3Click };

struct ControlLayout {
  ControlId id;
  std::string_view name;  // "Edit1"
  ControlClass controlClass;
  int left;
  int top;
  int width;
  int height;
  std::string_view text;  // Caption of a label or button, Text of a field
  int tabOrder;           // -1 for a control that takes no focus (labels)
  ClickHandler onClick;
  // The field a label names for assistive technology (its row's field); none
  // for fields and buttons.
  std::optional<ControlId> labelFor;
};

struct WindowLayout {
  std::string_view caption;
  int left;  // outer top-left corner on the screen
  int top;
  int width;  // outer size, title bar and frame included
  int height;
  std::string_view fontName;
  int fontHeight;     // negative: character height without internal leading
  int pixelsPerInch;  // the density the layout was made for
  int textHeight;     // height of "0" in the window's font at that density
  bool scaled;
  std::array<ControlLayout, kControlCount> controls;

  [[nodiscard]] constexpr const ControlLayout& Control(ControlId id) const {
    return controls[static_cast<std::size_t>(id)];
  }
};

constexpr std::size_t IndexOf(ControlId id) { return static_cast<std::size_t>(id); }

// The one stored layout of `TForm1`. It lives in this header so that the
// rules derived from it (the tab ring) are computed while compiling.
//
// Its other settings hold for every shell without being read as data: the
// window is sizeable, with the system menu, the minimise and the maximise
// box; it opens where `left` and `top` place it, in its normal state, and is
// invisible until shown; it scrolls its client area where the controls do not
// fit; the fields have sunken borders; no control is stored as the active
// one (the first focus follows the tab order).
inline constexpr WindowLayout kStoredLayout{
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
    .controls = {{
        // clang-format off
        {ControlId::Label1,  "Label1",  ControlClass::TLabel,   20, 28,  78, 13, "Сопротивление",          -1, ClickHandler::None,         ControlId::Edit1},
        {ControlId::Label2,  "Label2",  ControlClass::TLabel,   20, 60,  64, 13, "Напряжение",             -1, ClickHandler::None,         ControlId::Edit2},
        {ControlId::Label3,  "Label3",  ControlClass::TLabel,   20, 92,  53, 13, "Мощность",               -1, ClickHandler::None,         ControlId::Edit3},
        {ControlId::Edit1,   "Edit1",   ControlClass::TEdit,   104, 24, 121, 21, "0",                       0, ClickHandler::None,         std::nullopt},
        {ControlId::Edit2,   "Edit2",   ControlClass::TEdit,   104, 56, 121, 21, "0",                       1, ClickHandler::None,         std::nullopt},
        {ControlId::Edit3,   "Edit3",   ControlClass::TEdit,   104, 88, 121, 21, "0",                       2, ClickHandler::None,         std::nullopt},
        {ControlId::Button1, "Button1", ControlClass::TButton, 240, 24, 125, 25, "Рассчёт напряжения",      3, ClickHandler::Button1Click, std::nullopt},
        {ControlId::Button2, "Button2", ControlClass::TButton, 240, 56, 125, 25, "Рассчёт мощности",        4, ClickHandler::Button2Click, std::nullopt},
        {ControlId::Button3, "Button3", ControlClass::TButton, 240, 88, 125, 25, "Рассчёт сопротивления",   5, ClickHandler::Button3Click, std::nullopt},
        // clang-format on
    }},
};

constexpr bool IsField(ControlId id) {
  return id == ControlId::Edit1 || id == ControlId::Edit2 || id == ControlId::Edit3;
}
constexpr bool IsButton(ControlId id) {
  return id == ControlId::Button1 || id == ControlId::Button2 || id == ControlId::Button3;
}
// A tab stop takes the focus: the stored layout gives it a TabOrder.
constexpr bool IsTabStop(ControlId id) { return kStoredLayout.Control(id).tabOrder >= 0; }

}  // namespace ohm
