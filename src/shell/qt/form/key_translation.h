// Qt key events in the terms of Unit1's key rules.
#pragma once

#include <Qt>

#include "form/focus_rules.h"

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

// How a focus change happened, from Qt's reason and whether the window has
// had a focused control before.
FocusCause FocusCauseOf(Qt::FocusReason reason, bool focusedBefore);

}  // namespace ohm::qt
