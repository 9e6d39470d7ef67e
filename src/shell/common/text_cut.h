// Moved to the window heart (form/text_cut.h); this header keeps the shells that
// still name it in ohm::shell building until they name it there.
#pragma once

#include "form/text_cut.h"

namespace ohm::shell {
using namespace ohm;  // NOLINT(google-build-using-namespace)
}  // namespace ohm::shell
