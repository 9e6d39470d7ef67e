// Moved to the window heart (form/click_effects.h); this header keeps the shells that
// still name it in ohm::shell building until they name it there.
#pragma once

#include "form/click_effects.h"

namespace ohm::shell {
using namespace ohm;  // NOLINT(google-build-using-namespace)
}  // namespace ohm::shell
