#include "shell/qt/app/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLatin1String>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace ohm::qt {
namespace {

// The font the platform's boxes draw their text in.
QFont BoxFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

// The window the boxes belong to: the active one, else the program's shown
// main window (none while the program starts).
QWidget* BoxOwner() {
  if (QWidget* active = QApplication::activeWindow(); active != nullptr) {
    return active;
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowType() == Qt::Window) {
      return widget;
    }
  }
  return nullptr;
}

// The program's box: its keys go first to the request (the window heart
// copies the box on Ctrl+C, as the system boxes of Windows copy themselves;
// Qt offers that only there), and it keeps the lines its text was fitted in.
class CopyableMessageBox : public QMessageBox {
 public:
  explicit CopyableMessageBox(const MessageBoxRequest& request)
      : QMessageBox(request.icon, request.caption, request.text, request.buttons),
        key_(request.key) {
    restore_.setSingleShot(true);
    restore_.setInterval(0);
    connect(&restore_, &QTimer::timeout, this, [this] {
      setWindowState(windowState() & ~Qt::WindowMinimized);
      show();
      activateWindow();
    });
  }

  // On Wayland the box is a toplevel of its own unless its window names the
  // owner's as transient parent (the compositor's set_parent): only then does
  // the compositor open it over its window, keep it above it and leave it
  // the keyboard. The X11 box stays transient for the program's window group,
  // at the screen centre as the system's boxes open there.
  void TieToOwner(QWidget* owner) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
      return;
    }
    winId();  // makes the box's window, not yet shown
    QWindow* window = windowHandle();
    if (window == nullptr) {
      return;
    }
    if (owner != nullptr && owner->windowHandle() != nullptr) {
      window->setTransientParent(owner->windowHandle());
    }
    // Qt's own title bar on Wayland offers minimise and maximise whatever
    // the hints say. xdg-shell has no way back from a minimise: the box is
    // hidden and shown afresh, a new toplevel that the compositor maps.
    // A maximised box is made normal again.
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
      if (state == Qt::WindowMinimized) {
        Reopen();
      } else if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
        QTimer::singleShot(0, this, [this] { setWindowState(Qt::WindowNoState); });
      }
    });
    // A compositor may hand the keyboard to the blocked window: on a click
    // (sway and mutter; sway raises it over the box and by default refuses
    // a program's request to activate a window of its own), or when it
    // minimises the box by a key of its own, telling the program nothing
    // else. The keys would go nowhere while the box waits for its answer
    // out of sight. A box mapped afresh is what every compositor raises and
    // gives the keyboard to. Only a keyboard that the box had and lost
    // counts: the blocked window's activation from before the box, which Qt
    // may deliver once the box is already shown, does not.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](const QWindow* focused) {
      if (focused == windowHandle()) {
        hadKeyboard_ = true;
      } else if (focused != nullptr && hadKeyboard_ && isVisible()) {
        Reopen();
      }
    });
  }

  // The size the box's layout needs for its text in the lines the heart
  // broke it into: QMessageBox wraps a text wider than half the screen (at
  // most 500 pixels) at its own width, which the box never does.
  QSize LaidOutSize() {
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); label != nullptr) {
      label->setWordWrap(false);
    }
    layout()->activate();
    return layout()->totalMinimumSize();
  }

  // Runs the box until the user answers it; a box hidden to bring it back
  // from a minimise is shown again.
  void ExecUntilAnswered() {
    do {
      reopen_ = false;
      hadKeyboard_ = false;
      exec();
    } while (reopen_);
  }

 private:
  // Hides the box, which ends this run of exec(); ExecUntilAnswered shows it
  // again as a new toplevel. Once the event that asked for it has been
  // handled, and only if the box is still open then: a box answered in the
  // meantime stays answered.
  void Reopen() {
    if (reopenPending_) {
      return;
    }
    reopenPending_ = true;
    QTimer::singleShot(0, this, [this] {
      reopenPending_ = false;
      if (isVisible()) {
        reopen_ = true;
        hide();
      }
    });
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // With the captions of the box's buttons as it shows them, one a line.
    QStringList captions;
    for (const QAbstractButton* button : buttons()) {
      captions << button->text().remove(QLatin1Char('&'));
    }
    if (key_ && key_(*event, captions.join(QLatin1Char('\n')))) {
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

  // The heart has broken the lines already, for the screen the box opens
  // on: they stay as they are, and the box takes the size they need.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    setFixedSize(LaidOutSize());
  }

  // A window manager may minimise the box all the same (from a task bar or a
  // key binding, whatever the hints say): it comes straight back, since
  // the program takes no input while it is open.
  void changeEvent(QEvent* event) override {
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
      restore_.start();  // once the state change has been handled
    }
  }

 private:
  std::function<bool(const QKeyEvent&, const QString&)> key_;
  QTimer restore_;
  bool reopen_ = false;
  bool reopenPending_ = false;
  bool hadKeyboard_ = false;  // since the box was last shown
};

std::unique_ptr<CopyableMessageBox> MakeCopyableBox(const MessageBoxRequest& request) {
  auto box = std::make_unique<CopyableMessageBox>(request);
  // The platform's font, as the system's boxes have, whatever font the
  // application's windows use.
  box->setFont(BoxFont());
  box->setWindowModality(Qt::ApplicationModal);
  // What a message box offers a window manager: its title and a close
  // button; no minimise or maximise (a minimised box would leave the
  // program blocked with nothing on screen to close).
  box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint);
  return box;
}

}  // namespace

Size BoxTextExtent(std::string_view text) {
  const QFontMetrics metrics(BoxFont());
  return {metrics.horizontalAdvance(QString::fromUtf8(text)), metrics.height()};
}

BoxFrame MeasureBoxFrame() {
  const QWidget* owner = BoxOwner();
  const QScreen* screen = owner != nullptr && owner->screen() != nullptr
                              ? owner->screen()
                              : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QFontMetrics metrics(BoxFont());
  // The box's layout around a text of one wide line and one of five lines.
  const auto laidOut = [](const QString& text) {
    return MakeCopyableBox({text, QString(), QMessageBox::Critical, QMessageBox::Ok, {}})
        ->LaidOutSize();
  };
  const QString wide(40, QLatin1Char('M'));
  const QSize oneLine = laidOut(wide);
  const QSize fiveLines = laidOut(QStringLiteral("M\nM\nM\nM\nM"));
  const std::unique_ptr<CopyableMessageBox> probe =
      MakeCopyableBox({QString(), QString(), QMessageBox::Critical, QMessageBox::Ok, {}});
  const QSize empty = probe->LaidOutSize();
  const auto* icon = probe->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
  // The frame the window manager puts around a window: the owner's, as the
  // box's is not known before it is shown; without an owner, what the
  // platform tells of a box's window not yet shown.
  QMargins frame;
  if (owner != nullptr && owner->windowHandle() != nullptr) {
    frame = owner->windowHandle()->frameMargins();
  } else {
    probe->winId();
    if (probe->windowHandle() != nullptr) {
      frame = probe->windowHandle()->frameMargins();
    }
  }
  const int lineHeight = metrics.height();
  return {.workArea = {available.width(), available.height()},
          .besideText =
              oneLine.width() - metrics.horizontalAdvance(wide) + frame.left() + frame.right(),
          .aroundText = fiveLines.height() - 5 * lineHeight + frame.top() + frame.bottom(),
          .iconHeight = icon != nullptr ? icon->sizeHint().height() : 0,
          .buttonsWidth = empty.width() + frame.left() + frame.right(),
          .lineHeight = lineHeight};
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request) {
  return MakeCopyableBox(request);
}

void ShowModalMessageBox(const MessageBoxRequest& request) {
  const QPointer<QWidget> activeBefore = QApplication::activeWindow();
  const QPointer<QWidget> focusBefore = QApplication::focusWidget();
  try {
    const std::unique_ptr<CopyableMessageBox> box = MakeCopyableBox(request);
    box->TieToOwner(BoxOwner());
    box->ExecUntilAnswered();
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
