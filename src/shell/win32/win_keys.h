// The Windows key and scroll-bar codes in the window heart's words.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "form/window_events.h"

namespace ohm::win32 {

// The heart's key for a virtual-key code; Other for every key it does not
// tell apart.
KeyCode KeyCodeOf(WPARAM virtualKey);

// The heart's step for a scroll bar's request (SB_*); nothing for one that
// asks for no step (SB_ENDSCROLL, the end of a drag or a held button).
std::optional<ScrollStep> ScrollStepOf(WORD request);

// The modifier keys held as the message being handled was sent
// (ModifierBits).
std::int32_t HeldModifiers();

}  // namespace ohm::win32
