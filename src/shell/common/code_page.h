// Moved to the window heart (form/code_page.h); this header keeps the shells that
// still name it in ohm::shell building until they name it there.
#pragma once

#include "form/code_page.h"

namespace ohm::shell {
using namespace ohm;  // NOLINT(google-build-using-namespace)
}  // namespace ohm::shell
