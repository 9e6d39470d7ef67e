// Qt's codes in the window heart's words (window_events.h): keys, modifiers
// and the reasons of a focus change. Nothing here decides what they do.
#pragma once

#include <Qt>
#include <cstdint>

#include "form/window_events.h"

class QKeyEvent;

namespace ohm::qt {

// A key press or release of `control` (a ControlId index, or kNoControl).
// Shift+Tab arrives as Qt::Key_Backtab; it becomes Tab with Shift held. Both
// Return and the keypad's Enter are Enter.
Event KeyEventOf(EventKind kind, std::int32_t control, const QKeyEvent& key);

FocusReason FocusReasonOf(Qt::FocusReason reason);
Qt::KeyboardModifiers QtModifiersOf(std::int32_t bits);

}  // namespace ohm::qt
