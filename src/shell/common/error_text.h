// Moved to the window heart (form/error_text.h); this header keeps the shells that
// still name it in ohm::shell building until they name it there.
#pragma once

#include "form/error_text.h"

namespace ohm::shell {
using namespace ohm;  // NOLINT(google-build-using-namespace)
}  // namespace ohm::shell
