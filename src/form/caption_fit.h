// Captions in a font wider than the design font's. The window keeps its
// stored layout and outer size whatever font the machine delivers; a caption
// wider than the room its placed control gives it is drawn condensed
// horizontally, at its full height, just enough to fit. A caption that fits
// is drawn as it is.
//
// The room:
//   - a button's caption: the button's width less the frame the toolkit draws
//     inside it and a margin of kButtonCaptionMargin on each side;
//   - a label's caption: from the label's left edge to kLabelFieldGap short
//     of its field's left edge, so that the text never reaches the field.
// A label sizes itself to its caption as drawn: condensed, it is as wide as
// its room.
#pragma once

#include <array>

#include "form/density_scaling.h"
#include "form/form_layout.h"

namespace ohm {

// Pixels of the window's face kept between a label's text and its field.
inline constexpr int kLabelFieldGap = 1;
// Pixels kept between a button's caption and its frame, on each side.
inline constexpr int kButtonCaptionMargin = 2;

// The horizontal scale at which a caption `width` pixels wide fits into
// `room` pixels: 1 where it fits, else room / width (0 where there is no room).
double CaptionScale(int width, int room);

// A placed control and the horizontal scale its caption is drawn at (1 for
// a field, and for a caption that fits).
struct FittedControl {
  Rect rect;
  double captionScale = 1.0;
  friend bool operator==(const FittedControl&, const FittedControl&) = default;
};

// The controls as PlaceControls placed them for `measure`'s font, with their
// captions fitted; `buttonFrame` is the width of the frame the toolkit draws
// inside a button's rectangle on each side, in pixels.
std::array<FittedControl, kControlCount> FitCaptions(const WindowLayout& layout,
                                                     const std::array<Rect, kControlCount>& placed,
                                                     const FontMeasure& measure, int buttonFrame);

}  // namespace ohm
