#include "form/text_cut.h"

namespace ohm {

std::size_t CutLength(std::size_t length, const FitsWithCutMark& fits) {
  // fits(kept) holds, fits(tooLong) does not (or tooLong is the whole text).
  std::size_t kept = 0;
  std::size_t tooLong = length;
  while (tooLong - kept > 1) {
    const std::size_t middle = kept + (tooLong - kept) / 2;
    if (fits(middle)) {
      kept = middle;
    } else {
      tooLong = middle;
    }
  }
  return kept;
}

}  // namespace ohm
