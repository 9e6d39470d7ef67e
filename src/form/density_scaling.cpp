#include "form/density_scaling.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace ohm {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) {
    return -1;
  }
  const std::int64_t product = std::int64_t{number} * numerator;
  const std::int64_t magnitude = (product < 0 ? -product : product);
  const std::int64_t divisor = std::abs(std::int64_t{denominator});  // not 0: checked above
  // Half the divisor added to the magnitude before truncating rounds to the
  // nearest, halves away from zero.
  std::int64_t quotient = (magnitude + divisor / 2) / divisor;
  const bool negative = (product < 0) != (denominator < 0);
  if (negative) {
    quotient = -quotient;
  }
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) {
    return -1;
  }
  return static_cast<int>(quotient);
}

int FontHeightForDensity(const WindowLayout& layout, int density) {
  // The class library's default 8-point font is 11 pixels high from 95 to 103
  // pixels per inch; only outside that band does the font change.
  if (!layout.scaled || (density >= 95 && density <= 103)) {
    return layout.fontHeight;
  }
  return MulDiv(layout.fontHeight, density, layout.pixelsPerInch);
}

Rect ScaleRect(const Rect& designRect, int measuredTextHeight, int designTextHeight) {
  const int m = measuredTextHeight;
  const int d = designTextHeight;
  Rect r;
  r.left = MulDiv(designRect.left, m, d);
  r.top = MulDiv(designRect.top, m, d);
  r.width = MulDiv(designRect.Right(), m, d) - r.left;
  r.height = MulDiv(designRect.Bottom(), m, d) - r.top;
  return r;
}

int FieldHeightForTextHeight(int textHeight) { return textHeight + 8; }

std::array<Rect, kControlCount> PlaceControls(const WindowLayout& layout,
                                              const FontMeasure& measure) {
  const bool scale = layout.scaled && measure.textHeight != layout.textHeight;
  std::array<Rect, kControlCount> placed{};
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ControlLayout& c = layout.controls[i];
    Rect r{c.left, c.top, c.width, c.height};
    if (scale) {
      r = ScaleRect(r, measure.textHeight, layout.textHeight);
    }
    switch (c.controlClass) {
      case ControlClass::TLabel: {
        // AutoSize: the label keeps its left and top and fits its caption.
        const Size extent = measure.captionExtent ? measure.captionExtent(c.text) : Size{};
        r.width = extent.width;
        r.height = extent.height;
        break;
      }
      case ControlClass::TEdit:
        r.height = FieldHeightForTextHeight(measure.textHeight);
        break;
      case ControlClass::TButton:
        break;
    }
    placed[i] = r;
  }
  return placed;
}

Size ScrollRange(std::span<const Rect> controls) {
  Size range;
  for (const Rect& r : controls) {
    range.width = std::max(range.width, r.Right());
    range.height = std::max(range.height, r.Bottom());
  }
  return range;
}

}  // namespace ohm
