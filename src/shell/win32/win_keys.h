// The Windows key codes in the window heart's words.
#pragma once

#include <windows.h>

#include <cstdint>

#include "form/window_events.h"

namespace ohm::win32 {

// The heart's key for a virtual-key code; Other for every key it does not
// tell apart.
KeyCode KeyCodeOf(WPARAM virtualKey);

// The modifier keys held as the message being handled was sent
// (ModifierBits).
std::int32_t HeldModifiers();

}  // namespace ohm::win32
