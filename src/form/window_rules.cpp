#include "form/window_rules.h"

#include <algorithm>

namespace ohm {
namespace {

// One axis: the shown part [position, position + extent) and the control's
// [start, end).
int ScrollAxisIntoView(int position, int extent, int start, int end) {
  if (start < position) {
    position = start;
  }
  if (end > position + extent) {
    position = std::min(start, end - extent);
  }
  return position;
}

}  // namespace

ScrollPosition ScrollIntoView(ScrollPosition current, Size client, const Rect& control) {
  return {ScrollAxisIntoView(current.x, client.width, control.left, control.Right()),
          ScrollAxisIntoView(current.y, client.height, control.top, control.Bottom())};
}

}  // namespace ohm
