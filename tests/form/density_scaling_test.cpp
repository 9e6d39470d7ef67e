#include "form/density_scaling.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

namespace ohm {
namespace {

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  // -1.5 must give -2; rounding by adding a half and taking the floor would give -1.
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(3, -1, 2), -2);
  EXPECT_EQ(MulDiv(-3, -1, -2), -2);
  EXPECT_EQ(MulDiv(5, 1, 4), 1);         // 1.25
  EXPECT_EQ(MulDiv(7, 1, 4), 2);         // 1.75
  EXPECT_EQ(MulDiv(-7, 1, 4), -2);       // -1.75
  EXPECT_EQ(MulDiv(-11, 144, 96), -17);  // -16.5
}

TEST(MulDiv, UsesA64BitIntermediateAndReportsWhatDoesNotFit) {
  // The product is 10^10, beyond 32 bits, although the quotient fits an int again.
  EXPECT_EQ(MulDiv(100000, 100000, 100000), 100000);
  EXPECT_EQ(MulDiv(INT_MAX, INT_MAX, INT_MAX), INT_MAX);
  // Here the quotient itself exceeds an int, and -1 reports it, as it does for the zero divisor
  // below.
  EXPECT_EQ(MulDiv(INT_MAX, 2, 1), -1);
  EXPECT_EQ(MulDiv(5, 3, 0), -1);
}

TEST(FontHeightForDensity, ChangesOnlyOutsideTheBandOf95To103) {
  const WindowLayout& layout = kStoredLayout;
  struct Case {
    int density;
    int fontHeight;
  };
  for (const Case& c : {Case{72, -8}, Case{94, -11}, Case{95, -11}, Case{96, -11}, Case{103, -11},
                        Case{104, -12}, Case{120, -14}, Case{144, -17}, Case{192, -22}}) {
    EXPECT_EQ(FontHeightForDensity(layout, c.density), c.fontHeight) << "at " << c.density;
  }
}

// Caption extents of a made-up font: 6 pixels a character (counted in UTF-8
// code points) and the measured text height.
FontMeasure FakeFont(int textHeight) {
  // The height is captured by value because the returned measure is called after this function's
  // parameter is gone.
  return {textHeight, [textHeight](std::string_view caption) {
            int chars = 0;
            for (const char ch : caption) {
              // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a Cyrillic
              // letter of two bytes counts once: the 13 letters of Label1 measure 78, not 156.
              if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++chars;
            }
            return Size{6 * chars, textHeight};
          }};
}

TEST(PlaceControls, AtTheDesignHeightKeepsEveryPositionAndFitsLabelsAndFields) {
  const auto placed = PlaceControls(kStoredLayout, FakeFont(13));
  EXPECT_EQ(placed[IndexOf(ControlId::Label1)], (Rect{20, 28, 6 * 13, 13}));
  EXPECT_EQ(placed[IndexOf(ControlId::Label3)], (Rect{20, 92, 6 * 8, 13}));
  EXPECT_EQ(placed[IndexOf(ControlId::Edit1)], (Rect{104, 24, 121, 21}));
  EXPECT_EQ(placed[IndexOf(ControlId::Edit3)], (Rect{104, 88, 121, 21}));
  EXPECT_EQ(placed[IndexOf(ControlId::Button1)], (Rect{240, 24, 125, 25}));
  EXPECT_EQ(placed[IndexOf(ControlId::Button3)], (Rect{240, 88, 125, 25}));
  EXPECT_EQ(ScrollRange(placed), (Size{365, 113}));
}

TEST(PlaceControls, FieldHeightFollowsTheFontNotTheScaledStoredHeight) {
  EXPECT_EQ(FieldHeightForTextHeight(13), 21);
  // Scaling the stored 21 would give 26 at 16/13 and 19 at 12/13.
  EXPECT_EQ(PlaceControls(kStoredLayout, FakeFont(16))[IndexOf(ControlId::Edit2)].height, 24);
  EXPECT_EQ(PlaceControls(kStoredLayout, FakeFont(12))[IndexOf(ControlId::Edit2)].height, 20);
}

// One control's expected rectangle when "0" measures textHeight, that is, at a scale of textHeight
// / 13.
struct ScaledCase {
  int textHeight;
  ControlId id;
  Rect rect;
};

class PlaceControlsScaled : public testing::TestWithParam<ScaledCase> {};

TEST_P(PlaceControlsScaled, ScalesEdgesByTheMeasuredHeightOver13) {
  const ScaledCase& c = GetParam();
  const auto placed = PlaceControls(kStoredLayout, FakeFont(c.textHeight));
  EXPECT_EQ(placed[IndexOf(c.id)], c.rect);
}

// Buttons: left, top, right and bottom edges each scaled and rounded.
// Fields: left, top, right edge scaled; height H + 8. Labels: left and top
// scaled; size from the caption.
INSTANTIATE_TEST_SUITE_P(Heights, PlaceControlsScaled,
                         testing::Values(
                             // 16/13, as DejaVu Sans Condensed at 14 pixels (120 dpi) measures.
                             ScaledCase{16, ControlId::Button1, {295, 30, 449 - 295, 60 - 30}},
                             ScaledCase{16, ControlId::Button2, {295, 69, 449 - 295, 100 - 69}},
                             ScaledCase{16, ControlId::Button3, {295, 108, 449 - 295, 139 - 108}},
                             ScaledCase{16, ControlId::Edit1, {128, 30, 277 - 128, 24}},
                             ScaledCase{16, ControlId::Edit3, {128, 108, 277 - 128, 24}},
                             ScaledCase{16, ControlId::Label1, {25, 34, 6 * 13, 16}},
                             ScaledCase{16, ControlId::Label2, {25, 74, 6 * 10, 16}},
                             // 15/13: a font measuring 15 at 96 dpi.
                             ScaledCase{15, ControlId::Button1, {277, 28, 421 - 277, 57 - 28}},
                             ScaledCase{15, ControlId::Edit2, {120, 65, 260 - 120, 23}},
                             ScaledCase{15, ControlId::Label3, {23, 106, 6 * 8, 15}},
                             // 12/13: a font measuring 12 shrinks the layout.
                             ScaledCase{12, ControlId::Button3, {222, 81, 337 - 222, 104 - 81}},
                             ScaledCase{12, ControlId::Edit1, {96, 22, 208 - 96, 20}}));

TEST(ScrollRange, IsTheFurthestRightAndLowestEdge) {
  struct Case {
    int textHeight;
    Size range;
  };
  for (const Case& c : {Case{13, {365, 113}}, Case{12, {337, 104}}, Case{15, {421, 130}},
                        Case{16, {449, 139}}, Case{20, {562, 174}}}) {
    EXPECT_EQ(ScrollRange(PlaceControls(kStoredLayout, FakeFont(c.textHeight))), c.range)
        << "H = " << c.textHeight;
  }
}

TEST(ScrollRange, CountsAWideLabelToo) {
  // The two extents come from different controls: the label reaches 20 + 500 = 520 to the right,
  // while the button's bottom at 113 is the lowest.
  const Rect controls[] = {{20, 28, 500, 13}, {240, 88, 125, 25}};
  EXPECT_EQ(ScrollRange(controls), (Size{520, 113}));
}

}  // namespace
}  // namespace ohm
