/*
 * Works out how far each caption must be condensed to fit beside its field or inside its button.
 * FitCaptions starts from the placed rectangles, derives the room by control class and lets
 * CaptionScale turn it into a scale. Only a condensed label also has its rectangle narrowed.
 */
#include "form/caption_fit.h"

#include <algorithm>
#include <cstddef>

namespace ohm {

double CaptionScale(int width, int room) {
  // The second test keeps a zero width with negative room away from the division below.
  if (width <= room || width <= 0) {
    return 1.0;
  }
  return static_cast<double>(std::max(room, 0)) / width;
}

std::array<FittedControl, kControlCount> FitCaptions(const WindowLayout& layout,
                                                     const std::array<Rect, kControlCount>& placed,
                                                     const FontMeasure& measure, int buttonFrame) {
  std::array<FittedControl, kControlCount> fitted{};
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ControlLayout& c = layout.controls[i];
    FittedControl& f = fitted[i];
    f.rect = placed[i];
    switch (c.controlClass) {
      case ControlClass::TLabel: {
        // The label already has its caption's width (AutoSize); it is the
        // field beside it that bounds the room.
        if (!c.labelFor) {
          break;
        }
        const int room = placed[IndexOf(*c.labelFor)].left - kLabelFieldGap - f.rect.left;
        f.captionScale = CaptionScale(f.rect.width, room);
        if (f.captionScale < 1.0) {
          f.rect.width = std::max(room, 0);
        }
        break;
      }
      case ControlClass::TButton: {
        // Without a measuring function the width counts as 0, so the caption stays at scale 1.
        const int width = measure.captionExtent ? measure.captionExtent(c.text).width : 0;
        // A 75-pixel button with a frame of 3 leaves 75 - 2 * (3 + 2) = 65.
        const int room = f.rect.width - 2 * (buttonFrame + kButtonCaptionMargin);
        f.captionScale = CaptionScale(width, room);
        break;
      }
      case ControlClass::TEdit:
        break;
    }
  }
  return fitted;
}

}  // namespace ohm
