// Qt key events in the terms of Unit1's key rules.
#pragma once

#include <Qt>
#include <optional>

#include "form/focus_rules.h"
#include "form/focus_tracker.h"

class QKeyEvent;

namespace ohm::qt {

struct TranslatedKey {
  Key key = Key::Other;
  Modifiers modifiers{};
};

// Shift+Tab arrives as Qt::Key_Backtab; it becomes Tab with Shift. Both
// Return and the keypad's Enter are Enter.
TranslatedKey TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers);
TranslatedKey TranslateKey(const QKeyEvent& event);

// What Qt's reason for a focus change tells the focus tracker; nothing for a
// reason that explains nothing (the tracker's default then applies).
std::optional<FocusEvent> FocusEventOf(Qt::FocusReason reason);

}  // namespace ohm::qt
