/*
 * Returns a view into the caller's text, cut at the first line end; nothing is copied.
 */
#include "form/field_paste.h"

#include <cstddef>

namespace ohm {

std::string_view PastedFieldText(std::string_view pasted) {
  std::size_t end = pasted.find('\n');
  if (end == std::string_view::npos) {
    return pasted;
  }
  // The end > 0 test keeps a leading line feed from indexing before the text.
  if (end > 0 && pasted[end - 1] == '\r') {
    --end;
  }
  return pasted.substr(0, end);
}

}  // namespace ohm
