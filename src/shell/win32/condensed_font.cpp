#include "shell/win32/condensed_font.h"

#include <cmath>

#include "shell/win32/ansi_text.h"

namespace ohm::win32 {

HFONT CondensedFont(HFONT font, const std::string& text, double scale) {
  LOGFONTA description{};
  if (scale >= 1.0 || GetObjectA(font, sizeof description, &description) == 0) {
    return nullptr;
  }
  HDC dc = GetDC(nullptr);
  const int width = TextExtentIn(dc, font, text).width;
  const auto room = static_cast<int>(std::lround(width * scale));
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  const int averageWidth =
      GetTextMetricsA(dc, &metrics) != 0 ? static_cast<int>(metrics.tmAveCharWidth) : 0;
  SelectObject(dc, old);
  HFONT fitted = nullptr;
  // A font is made narrower in whole pixels of its average character width,
  // and its glyphs round to whole pixels as well: the first try is the width
  // scaled and rounded up, and each further one a pixel narrower, until the
  // text fits.
  for (int average = static_cast<int>(std::ceil(averageWidth * scale));
       average >= 1 && fitted == nullptr; --average) {
    description.lfWidth = average;
    HFONT candidate = CreateFontIndirectA(&description);
    if (candidate == nullptr) {
      break;
    }
    if (TextExtentIn(dc, candidate, text).width <= room) {
      fitted = candidate;
    } else {
      DeleteObject(candidate);
    }
  }
  ReleaseDC(nullptr, dc);
  return fitted;
}

}  // namespace ohm::win32
