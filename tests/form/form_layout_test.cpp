#include "form/form_layout.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ohm {
namespace {

TEST(FormLayout, WindowSettings) {
  const WindowLayout& w = StoredLayout();
  EXPECT_EQ(w.caption, "Рассчёт.Эм.Чего-то там");
  EXPECT_EQ(w.left, 192);
  EXPECT_EQ(w.top, 107);
  EXPECT_EQ(w.width, 405);
  EXPECT_EQ(w.height, 163);
  EXPECT_EQ(w.fontName, "MS Sans Serif");
  EXPECT_EQ(w.fontHeight, -11);
  EXPECT_EQ(w.pixelsPerInch, 96);
  EXPECT_EQ(w.textHeight, 13);
  EXPECT_TRUE(w.scaled);
  EXPECT_TRUE(w.autoScroll);
  EXPECT_EQ(w.borderStyle, BorderStyle::bsSizeable);
  EXPECT_TRUE(w.borderIcons.systemMenu);
  EXPECT_TRUE(w.borderIcons.minimize);
  EXPECT_TRUE(w.borderIcons.maximize);
  EXPECT_EQ(w.position, WindowPosition::poDesigned);
  EXPECT_EQ(w.windowState, WindowState::wsNormal);
  EXPECT_FALSE(w.visible);
  EXPECT_TRUE(w.ctl3D);
  EXPECT_FALSE(w.activeControl.has_value());
}

struct ExpectedControl {
  ControlId id;
  std::string_view name;
  ControlClass controlClass;
  int left, top, width, height;
  std::string_view text;
  int tabOrder;
  ClickHandler onClick;
};

// The controls in their order of creation, as the window was designed.
constexpr ExpectedControl kExpected[] = {
    // clang-format off
    {ControlId::Label1,  "Label1",  ControlClass::TLabel,   20, 28,  78, 13, "Сопротивление",         -1, ClickHandler::None},
    {ControlId::Label2,  "Label2",  ControlClass::TLabel,   20, 60,  64, 13, "Напряжение",            -1, ClickHandler::None},
    {ControlId::Label3,  "Label3",  ControlClass::TLabel,   20, 92,  53, 13, "Мощность",              -1, ClickHandler::None},
    {ControlId::Edit1,   "Edit1",   ControlClass::TEdit,   104, 24, 121, 21, "0",                      0, ClickHandler::None},
    {ControlId::Edit2,   "Edit2",   ControlClass::TEdit,   104, 56, 121, 21, "0",                      1, ClickHandler::None},
    {ControlId::Edit3,   "Edit3",   ControlClass::TEdit,   104, 88, 121, 21, "0",                      2, ClickHandler::None},
    {ControlId::Button1, "Button1", ControlClass::TButton, 240, 24, 125, 25, "Рассчёт напряжения",     3, ClickHandler::Button1Click},
    {ControlId::Button2, "Button2", ControlClass::TButton, 240, 56, 125, 25, "Рассчёт мощности",       4, ClickHandler::Button2Click},
    {ControlId::Button3, "Button3", ControlClass::TButton, 240, 88, 125, 25, "Рассчёт сопротивления",  5, ClickHandler::Button3Click},
    // clang-format on
};

TEST(FormLayout, NineControlsAsDesigned) {
  const WindowLayout& w = StoredLayout();
  ASSERT_EQ(std::size(kExpected), w.controls.size());
  for (std::size_t i = 0; i < w.controls.size(); ++i) {
    const ControlLayout& c = w.controls[i];
    const ExpectedControl& e = kExpected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(c.id, e.id);
    EXPECT_EQ(&w.Control(e.id), &c);
    EXPECT_EQ(c.name, e.name);
    EXPECT_EQ(c.controlClass, e.controlClass);
    EXPECT_EQ(c.left, e.left);
    EXPECT_EQ(c.top, e.top);
    EXPECT_EQ(c.width, e.width);
    EXPECT_EQ(c.height, e.height);
    EXPECT_EQ(c.text, e.text);
    EXPECT_EQ(c.tabOrder, e.tabOrder);
    EXPECT_EQ(c.onClick, e.onClick);
  }
}

}  // namespace
}  // namespace ohm
