#include "shell/qt/app/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLatin1String>
#include <QPointer>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "shell/common/box_copy_text.h"
#include "shell/common/text_cut.h"

namespace ohm::qt {
namespace {

constexpr QChar kZeroWidthSpace(0x200B);

// Inserts a break opportunity (a zero-width space) between the characters of
// each word wider than lineWidth, so that the box wraps such a word onto
// several lines, as a message box breaks a word too long for its line;
// other words still wrap at spaces.
QString BreakLongWords(const QString& text, const QFontMetrics& metrics, int lineWidth) {
  QString out;
  out.reserve(text.size());
  qsizetype at = 0;
  while (at < text.size()) {
    qsizetype end = at;
    while (end < text.size() && !text.at(end).isSpace()) {
      ++end;
    }
    const QString word = text.mid(at, end - at);
    if (metrics.horizontalAdvance(word) <= lineWidth) {
      out += word;
    } else {
      QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
      qsizetype from = 0;
      for (qsizetype to = graphemes.toNextBoundary(); to > 0; to = graphemes.toNextBoundary()) {
        if (from > 0) {
          out += kZeroWidthSpace;
        }
        out += word.mid(from, to - from);
        from = to;
      }
    }
    for (; end < text.size() && text.at(end).isSpace(); ++end) {
      // The loop's condition keeps end below text.size().
      // cppcheck-suppress containerOutOfBounds
      out += text.at(end);
    }
    at = end;
  }
  return out;
}

}  // namespace

QString ShownText(const QString& text, const QWidget& box) {
  const QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  const QFontMetrics metrics(label != nullptr ? label->font() : box.font());
  // The widest line of a long message: the box grows to half the screen
  // (at most 500 pixels) before it wraps; the icon and margins take ~100.
  const int lineWidth = std::max(100, std::min(available.width() / 2, 500) - 100);
  QString shown = BreakLongWords(text, metrics, lineWidth);

  // Up to the height of the screen, less the title bar, the button row and
  // the margins: a longer text is cut there and ends in an ellipsis.
  const int textHeightLimit = std::max(metrics.height(), available.height() - 160);
  const auto heightOf = [&](const QString& t) {
    return metrics.boundingRect(QRect(0, 0, lineWidth, 1 << 24), Qt::TextWordWrap, t).height();
  };
  if (heightOf(shown) <= textHeightLimit) {
    return shown;
  }
  const QString mark =
      QString::fromUtf8(shell::kCutMark.data(), static_cast<qsizetype>(shell::kCutMark.size()));
  const std::size_t kept =
      shell::CutLength(static_cast<std::size_t>(shown.size()), [&](std::size_t length) {
        return heightOf(shown.left(static_cast<qsizetype>(length)) + mark) <= textHeightLimit;
      });
  return shown.left(static_cast<qsizetype>(kept)) + mark;
}

namespace {

// Ctrl+C copies the box's caption, text and buttons as plain text, as the
// system boxes of Windows do (Qt offers this only there): a user can paste
// an error into a report, and a test can read the box back.
class CopyableMessageBox : public QMessageBox {
 public:
  explicit CopyableMessageBox(const MessageBoxRequest& request)
      : QMessageBox(request.icon, request.caption, request.text, request.buttons),
        fullText_(request.text) {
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
    if (event->matches(QKeySequence::Copy)) {
      std::vector<std::string> buttonTexts;
      for (const QAbstractButton* button : buttons()) {
        buttonTexts.push_back(button->text().remove(QLatin1Char('&')).toStdString());
      }
      QGuiApplication::clipboard()->setText(QString::fromStdString(shell::BoxCopyText(
          windowTitle().toStdString(), fullText_.toStdString(), buttonTexts, "\n")));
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
      restore_.start();  // once the state change has been handled
    }
  }

 private:
  QString fullText_;
  QTimer restore_;
  bool reopen_ = false;
  bool reopenPending_ = false;
  bool hadKeyboard_ = false;  // since the box was last shown
};

std::unique_ptr<CopyableMessageBox> MakeCopyableBox(const MessageBoxRequest& request) {
  auto box = std::make_unique<CopyableMessageBox>(request);
  // The platform's font, as the system's boxes have, whatever font the
  // application's windows use.
  box->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  box->setText(ShownText(request.text, *box));
  box->setWindowModality(Qt::ApplicationModal);
  // What a message box offers a window manager: its title and a close
  // button; no minimise or maximise (a minimised box would leave the
  // program blocked with nothing on screen to close).
  box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint);
  return box;
}

// The window a box belongs to: the active one, else the program's shown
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

}  // namespace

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
