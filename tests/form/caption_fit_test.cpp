#include "form/caption_fit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "form/density_scaling.h"
#include "form/form_layout.h"

namespace ohm {
namespace {

TEST(CaptionScale, IsOneWhereTheCaptionFitsAndTheRoomOverTheWidthWhereNot) {
  struct Case {
    int width;
    int room;
    double scale;
  };
  for (const Case& c :
       {Case{100, 117, 1.0}, Case{117, 117, 1.0}, Case{130, 117, 0.9}, Case{200, 50, 0.25},
        Case{10, 0, 0.0}, Case{10, -4, 0.0}, Case{0, -4, 1.0}}) {
    EXPECT_DOUBLE_EQ(CaptionScale(c.width, c.room), c.scale) << c.width << " in " << c.room;
  }
}

// A font given as the width of each caption; its "0" is `textHeight` high.
FontMeasure FontOfWidths(int textHeight, std::map<std::string, int> widths) {
  return {textHeight, [textHeight, widths = std::move(widths)](std::string_view caption) {
            return Size{widths.at(std::string(caption)), textHeight};
          }};
}

std::map<std::string, int> DesignWidths() {
  return {{"Сопротивление", 78},       {"Напряжение", 64},       {"Мощность", 53},
          {"Рассчёт напряжения", 105}, {"Рассчёт мощности", 95}, {"Рассчёт сопротивления", 117}};
}

// A wider font of the same height: the first label and two buttons' captions
// no longer fit.
std::map<std::string, int> WideWidths() {
  return {{"Сопротивление", 90},       {"Напряжение", 80},        {"Мощность", 60},
          {"Рассчёт напряжения", 117}, {"Рассчёт мощности", 118}, {"Рассчёт сопротивления", 130}};
}

std::array<FittedControl, kControlCount> Fit(const FontMeasure& font, int buttonFrame) {
  return FitCaptions(kStoredLayout, PlaceControls(kStoredLayout, font), font, buttonFrame);
}

TEST(FitCaptions, LeavesEveryCaptionThatFitsAsItIsAndMovesNoControl) {
  const FontMeasure font = FontOfWidths(13, DesignWidths());
  const auto placed = PlaceControls(kStoredLayout, font);
  const auto fitted = Fit(font, 2);
  for (std::size_t i = 0; i < kControlCount; ++i) {
    EXPECT_EQ(fitted[i], (FittedControl{placed[i], 1.0})) << kStoredLayout.controls[i].name;
  }
}

TEST(FitCaptions, CondensesJustEnoughWhatIsWiderThanItsRoom) {
  const auto fitted = Fit(FontOfWidths(13, WideWidths()), 2);
  // Label1 has 104 - 1 - 20 = 83 pixels before its field, and is as wide as
  // its caption drawn condensed; Label2 and Label3 fit.
  EXPECT_EQ(fitted[IndexOf(ControlId::Label1)], (FittedControl{{20, 28, 83, 13}, 83.0 / 90}));
  EXPECT_EQ(fitted[IndexOf(ControlId::Label2)], (FittedControl{{20, 60, 80, 13}, 1.0}));
  EXPECT_EQ(fitted[IndexOf(ControlId::Label3)], (FittedControl{{20, 92, 60, 13}, 1.0}));
  // A button of 125 with a frame of 2 leaves 125 - 2 x (2 + 2) = 117; the
  // button itself stays where it is.
  EXPECT_EQ(fitted[IndexOf(ControlId::Button1)], (FittedControl{{240, 24, 125, 25}, 1.0}));
  EXPECT_EQ(fitted[IndexOf(ControlId::Button2)], (FittedControl{{240, 56, 125, 25}, 117.0 / 118}));
  EXPECT_EQ(fitted[IndexOf(ControlId::Button3)], (FittedControl{{240, 88, 125, 25}, 117.0 / 130}));
}

TEST(FitCaptions, MeasuresTheRoomInTheScaledLayoutAndTheToolkitsFrame) {
  // "0" measures 16 (a bigger font): the field starts at 128 and the label at
  // 25, the buttons are 154 wide. Captions 16/13 as wide as the wide font's.
  std::map<std::string, int> widths;
  for (const auto& [caption, width] : WideWidths()) {
    widths[caption] = MulDiv(width, 16, 13);
  }
  const auto fitted = Fit(FontOfWidths(16, widths), 3);
  EXPECT_EQ(fitted[IndexOf(ControlId::Label1)],
            (FittedControl{{25, 34, 128 - 1 - 25, 16}, 102.0 / 111}));
  EXPECT_DOUBLE_EQ(fitted[IndexOf(ControlId::Button1)].captionScale, 1.0);  // 144 in 144
  EXPECT_DOUBLE_EQ(fitted[IndexOf(ControlId::Button3)].captionScale, 144.0 / 160);
}

}  // namespace
}  // namespace ohm
