#include "shell/qt/app/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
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
};

}  // namespace

void ShowModalMessageBox(const MessageBoxRequest& request) {
  const QPointer<QWidget> activeBefore = QApplication::activeWindow();
  const QPointer<QWidget> focusBefore = QApplication::focusWidget();
  try {
    CopyableMessageBox box(request.icon, request.caption, request.text, request.buttons);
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
