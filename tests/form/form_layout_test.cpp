#include "form/form_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "form/density_scaling.h"
#include "form/focus_rules.h"

namespace ohm {
namespace {

using enum ControlId;

TEST(FormLayout, WindowSettings) {
  const WindowLayout& w = kStoredLayout;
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
}

// The three rows as a user reads them: a label naming its field, the field
// starting at "0", and a button whose OnClick is bound.
TEST(FormLayout, ThreeRowsOfLabelFieldAndButton) {
  struct Row {
    ControlId label;
    std::string_view caption;
    ControlId field;
    ControlId button;
    std::string_view buttonCaption;
    ClickHandler onClick;
  };
  for (const Row& row : {
           Row{Label1, "Сопротивление", Edit1, Button1, "Рассчёт напряжения",
               ClickHandler::Button1Click},
           Row{Label2, "Напряжение", Edit2, Button2, "Рассчёт мощности",
               ClickHandler::Button2Click},
           Row{Label3, "Мощность", Edit3, Button3, "Рассчёт сопротивления",
               ClickHandler::Button3Click},
       }) {
    const WindowLayout& w = kStoredLayout;
    SCOPED_TRACE(std::string(row.caption));
    EXPECT_EQ(w.Control(row.label).controlClass, ControlClass::TLabel);
    EXPECT_EQ(w.Control(row.label).text, row.caption);
    EXPECT_EQ(w.Control(row.label).labelFor, row.field);
    EXPECT_EQ(w.Control(row.label).tabOrder, -1);
    EXPECT_FALSE(IsTabStop(row.label));
    EXPECT_EQ(w.Control(row.field).controlClass, ControlClass::TEdit);
    EXPECT_EQ(w.Control(row.field).text, "0");
    EXPECT_EQ(w.Control(row.field).onClick, ClickHandler::None);
    EXPECT_FALSE(w.Control(row.field).labelFor.has_value());
    EXPECT_EQ(w.Control(row.button).controlClass, ControlClass::TButton);
    EXPECT_EQ(w.Control(row.button).text, row.buttonCaption);
    EXPECT_EQ(w.Control(row.button).onClick, row.onClick);
    EXPECT_FALSE(w.Control(row.button).labelFor.has_value());
  }
}

TEST(FormLayout, NamesInOrderOfCreationAndTabRingFromTabOrder) {
  const std::array<std::string_view, kControlCount> names{
      "Label1", "Label2", "Label3", "Edit1", "Edit2", "Edit3", "Button1", "Button2", "Button3"};
  for (std::size_t i = 0; i < kControlCount; ++i) {
    EXPECT_EQ(kStoredLayout.controls[i].name, names[i]);
    EXPECT_EQ(IndexOf(kStoredLayout.controls[i].id), i);
  }
  const std::array<ControlId, 6> ring{Edit1, Edit2, Edit3, Button1, Button2, Button3};
  EXPECT_EQ(kTabRing, ring);
}

// The rectangles of all nine controls at three densities: the stored places
// at 96 dpi, and at 120 and 144 dpi the edges scaled by H / 13 for a font
// whose "0" measures H = 16 and 20 (a field is H + 8 high, a label its
// caption's extent). Worked out by hand from the stored places, rounding
// halves away from zero; labels measure 7 and 9 pixels per letter there.
struct DensityCase {
  int density;
  int fontHeight;
  int textHeight;
  std::array<Rect, kControlCount> rects;
};

const DensityCase kDensityCases[] = {
    {96,
     -11,
     13,
     {{{20, 28, 78, 13},
       {20, 60, 64, 13},
       {20, 92, 53, 13},
       {104, 24, 121, 21},
       {104, 56, 121, 21},
       {104, 88, 121, 21},
       {240, 24, 125, 25},
       {240, 56, 125, 25},
       {240, 88, 125, 25}}}},
    {120,
     -14,
     16,
     {{{25, 34, 91, 16},
       {25, 74, 70, 16},
       {25, 113, 56, 16},
       {128, 30, 149, 24},
       {128, 69, 149, 24},
       {128, 108, 149, 24},
       {295, 30, 154, 30},
       {295, 69, 154, 31},
       {295, 108, 154, 31}}}},
    {144,
     -17,
     20,
     {{{31, 43, 117, 20},
       {31, 92, 90, 20},
       {31, 142, 72, 20},
       {160, 37, 186, 28},
       {160, 86, 186, 28},
       {160, 135, 186, 28},
       {369, 37, 193, 38},
       {369, 86, 193, 39},
       {369, 135, 193, 39}}}},
};

// A stand-in font at each density: the design font's caption extents at 96
// dpi, a fixed advance per letter at the others.
FontMeasure FontAt(int density, int textHeight) {
  const std::map<std::string_view, int> letters{
      {"Сопротивление", 13}, {"Напряжение", 10}, {"Мощность", 8}};
  const std::map<std::string_view, int> designWidths{
      {"Сопротивление", 78}, {"Напряжение", 64}, {"Мощность", 53}};
  return {textHeight, [=](std::string_view caption) {
            const int width = density == 96 ? designWidths.at(caption)
                                            : letters.at(caption) * (density == 120 ? 7 : 9);
            return Size{width, textHeight};
          }};
}

TEST(FormLayout, ControlRectanglesPerDensity) {
  for (const DensityCase& c : kDensityCases) {
    SCOPED_TRACE(c.density);
    EXPECT_EQ(FontHeightForDensity(kStoredLayout, c.density), c.fontHeight);
    const auto placed = PlaceControls(kStoredLayout, FontAt(c.density, c.textHeight));
    for (std::size_t i = 0; i < kControlCount; ++i) {
      EXPECT_EQ(placed[i], c.rects[i]) << kStoredLayout.controls[i].name;
    }
  }
}

}  // namespace
}  // namespace ohm
