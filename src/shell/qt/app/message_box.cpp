#include "shell/qt/app/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

namespace ohm::qt {
namespace {

// Ctrl+C copies the box's caption, text and buttons as plain text, as the
// system boxes of Windows do (Qt offers this only there): a user can paste
// an error into a report, and a test can read the box back.
class CopyableMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      const QString rule = QStringLiteral("---------------------------\n");
      QString buttonTexts;
      for (const QAbstractButton* button : buttons()) {
        buttonTexts += button->text().remove(QLatin1Char('&')) + QStringLiteral("   ");
      }
      QGuiApplication::clipboard()->setText(rule + windowTitle() + QLatin1Char('\n') + rule +
                                            text() + QLatin1Char('\n') + rule + buttonTexts +
                                            QLatin1Char('\n') + rule);
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

  // A window manager may minimise the box all the same (from a task bar or a
  // key binding, whatever the hints say): it comes straight back, since
  // the program takes no input while it is open.
  void changeEvent(QEvent* event) override {
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
      QMetaObject::invokeMethod(
          this,
          [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            activateWindow();
          },
          Qt::QueuedConnection);
    }
  }
};

}  // namespace

void ShowModalMessageBox(const MessageBoxRequest& request) {
  const QPointer<QWidget> activeBefore = QApplication::activeWindow();
  const QPointer<QWidget> focusBefore = QApplication::focusWidget();
  try {
    CopyableMessageBox box(request.icon, request.caption, request.text, request.buttons);
    box.setWindowModality(Qt::ApplicationModal);
    // What a message box offers a window manager: its title and a close
    // button; no minimise or maximise (a minimised box would leave the
    // program blocked with nothing on screen to close).
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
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
