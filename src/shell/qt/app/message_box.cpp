#include "shell/qt/app/message_box.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace ohm::qt {

void ShowModalMessageBox(const MessageBoxRequest& request) {
  const QPointer<QWidget> activeBefore = QApplication::activeWindow();
  const QPointer<QWidget> focusBefore = QApplication::focusWidget();
  try {
    QMessageBox box(request.icon, request.caption, request.text, request.buttons);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  } catch (...) {
    // A box that can't be shown is skipped; what follows still runs.
  }
  if (activeBefore != nullptr) {
    activeBefore->activateWindow();
    if (focusBefore != nullptr && focusBefore->window() == activeBefore) {
      focusBefore->setFocus(Qt::ActiveWindowFocusReason);
    }
  }
}

}  // namespace ohm::qt
