// Adapting the stored layout to the screen density, as a pure function of the
// layout table, the density and what the toolkit measures of the font.
//
//   1. Font: at a density below 95 or above 103 pixels per inch the window
//      font's height becomes fontHeight x D / 96 (-14 at 120, -17 at 144).
//   2. Controls: when "0" in that font measures H != textHeight (13) pixels
//      high, every control is scaled by H / 13 (edges, not sizes, are scaled).
//      Fields then take the height their font gives them, labels the extent
//      of their caption. This also applies at 96 dpi with a stand-in font.
//   3. The window's own position and outer size are never scaled.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "form/form_layout.h"

namespace ohm {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  [[nodiscard]] int Right() const { return left + width; }
  [[nodiscard]] int Bottom() const { return top + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// number x numerator / denominator with a 64-bit intermediate, rounded to the
// nearest integer, halves away from zero (as Windows' MulDiv). A zero
// denominator or a result outside int gives -1, as MulDiv does.
int MulDiv(int number, int numerator, int denominator);

// Step 1: the window font's height (negative: character height) at density D.
int FontHeightForDensity(const WindowLayout& layout, int density);

// Step 2 for one rectangle: left and top scaled, right and bottom edges scaled,
// width and height what lies between.
Rect ScaleRect(const Rect& designRect, int measuredTextHeight, int designTextHeight);

// A single-line field's height follows its font: the character cell height
// plus 8 thin borders of 1 pixel (21 for the design font's 13).
int FieldHeightForTextHeight(int textHeight);

// What the toolkit measures in the window's font, already sized for D.
struct FontMeasure {
  int textHeight = 0;  // H: height of the text "0" (the font's cell height)
  // Width and height of a label's caption drawn in that font.
  std::function<Size(std::string_view caption)> captionExtent;
};

// Step 2: where each control goes, in ControlId order.
std::array<Rect, kControlCount> PlaceControls(const WindowLayout& layout,
                                              const FontMeasure& measure);

// The client area's scroll range: the furthest right edge and the lowest
// bottom edge of the (visible) controls.
Size ScrollRange(std::span<const Rect> controls);

}  // namespace ohm
