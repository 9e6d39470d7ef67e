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

enum class BorderStyle { bsSizeable };
enum class WindowPosition { poDesigned };
enum class WindowState { wsNormal };

struct BorderIcons {
  bool systemMenu;
  bool minimize;
  bool maximize;
};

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
  bool autoScroll;
  BorderStyle borderStyle;
  BorderIcons borderIcons;
  WindowPosition position;
  WindowState windowState;
  bool visible;
  bool ctl3D;
  std::optional<ControlId> activeControl;  // none stored
  std::array<ControlLayout, kControlCount> controls;

  [[nodiscard]] const ControlLayout& Control(ControlId id) const {
    return controls[static_cast<std::size_t>(id)];
  }
};

// The one stored layout of `TForm1`.
const WindowLayout& StoredLayout();

constexpr std::size_t IndexOf(ControlId id) { return static_cast<std::size_t>(id); }
constexpr bool IsField(ControlId id) {
  return id == ControlId::Edit1 || id == ControlId::Edit2 || id == ControlId::Edit3;
}
constexpr bool IsButton(ControlId id) {
  return id == ControlId::Button1 || id == ControlId::Button2 || id == ControlId::Button3;
}

}  // namespace ohm
