// Moved to the window heart (form/box_copy_text.h); this header keeps the shells that
// still name it in ohm::shell building until they name it there.
#pragma once

#include "form/box_copy_text.h"

namespace ohm::shell {
using namespace ohm;  // NOLINT(google-build-using-namespace)
}  // namespace ohm::shell
