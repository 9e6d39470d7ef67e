/*
 * Maps Qt's key codes, modifier flags and focus reasons onto the smaller set of values the form's
 * rules work with. It keeps no state: FormWindow passes the translated key to KeyActionFor, and
 * reports a translated focus reason to its tracker before asking that for the cause.
 */
#include "shell/qt/form/key_translation.h"

#include <QKeyEvent>

namespace ohm::qt {

TranslatedKey TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  TranslatedKey t{Key::Other,
                  {.shift = modifiers.testFlag(Qt::ShiftModifier),
                   .ctrl = modifiers.testFlag(Qt::ControlModifier),
                   .alt = modifiers.testFlag(Qt::AltModifier)}};
  switch (qtKey) {
    case Qt::Key_Tab:
      t.key = Key::Tab;
      break;
    case Qt::Key_Backtab:
      t.key = Key::Tab;
      // Set even if the event carries no ShiftModifier; without it a Backtab would read as a
      // forward Tab.
      t.modifiers.shift = true;
      break;
    case Qt::Key_Left:
      t.key = Key::Left;
      break;
    case Qt::Key_Right:
      t.key = Key::Right;
      break;
    case Qt::Key_Up:
      t.key = Key::Up;
      break;
    case Qt::Key_Down:
      t.key = Key::Down;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      t.key = Key::Enter;
      break;
    case Qt::Key_Space:
      t.key = Key::Space;
      break;
    case Qt::Key_Escape:
      t.key = Key::Escape;
      break;
    default:
      // The key stays Key::Other, with its modifiers still filled in.
      break;
  }
  return t;
}

TranslatedKey TranslateKey(const QKeyEvent& event) {
  return TranslateKey(event.key(), event.modifiers());
}

std::optional<FocusEvent> FocusEventOf(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
      return FocusEvent::KeyMove;
    case Qt::MouseFocusReason:
      return FocusEvent::MousePress;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
      return FocusEvent::WindowActivated;
    default:
      return std::nullopt;
  }
}

}  // namespace ohm::qt
