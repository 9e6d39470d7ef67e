#include "shell/qt/form/key_translation.h"

#include <QKeyEvent>

namespace ohm::qt {
namespace {

KeyCode KeyCodeOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return KeyCode::Tab;
    case Qt::Key_Left:
      return KeyCode::Left;
    case Qt::Key_Right:
      return KeyCode::Right;
    case Qt::Key_Up:
      return KeyCode::Up;
    case Qt::Key_Down:
      return KeyCode::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KeyCode::Enter;
    case Qt::Key_Space:
      return KeyCode::Space;
    case Qt::Key_Escape:
      return KeyCode::Escape;
    case Qt::Key_C:
      return KeyCode::C;
    case Qt::Key_Insert:
      return KeyCode::Insert;
    default:
      return KeyCode::Other;
  }
}

}  // namespace

Qt::KeyboardModifiers QtModifiersOf(std::int32_t bits) {
  Qt::KeyboardModifiers modifiers;
  modifiers.setFlag(Qt::ShiftModifier, (bits & ModifierBits::kShift) != 0);
  modifiers.setFlag(Qt::ControlModifier, (bits & ModifierBits::kCtrl) != 0);
  modifiers.setFlag(Qt::AltModifier, (bits & ModifierBits::kAlt) != 0);
  return modifiers;
}

Event KeyEventOf(EventKind kind, std::int32_t control, const QKeyEvent& key) {
  Event event = MakeEvent(kind, control, key.isAutoRepeat() ? 1 : 0);
  event.key = KeyCodeOf(key.key());
  // Backtab is Tab with Shift, whatever modifiers Qt reports with it.
  const Qt::KeyboardModifiers held = key.modifiers();
  event.modifiers =
      (held.testFlag(Qt::ShiftModifier) || key.key() == Qt::Key_Backtab ? ModifierBits::kShift
                                                                        : 0) |
      (held.testFlag(Qt::ControlModifier) ? ModifierBits::kCtrl : 0) |
      (held.testFlag(Qt::AltModifier) ? ModifierBits::kAlt : 0);
  return event;
}

FocusReason FocusReasonOf(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
      return FocusReason::Keyboard;
    case Qt::MouseFocusReason:
      return FocusReason::Mouse;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
      return FocusReason::Activation;
    default:
      return FocusReason::Unknown;
  }
}

}  // namespace ohm::qt
