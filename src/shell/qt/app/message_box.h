// The one seam through which the application shows its boxes (the standard
// error box and the math library's report). The program installs the modal
// presenter; widget tests install a recorder, so that no test ever waits on a
// dialog.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace ohm::qt {

struct MessageBoxRequest {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::Critical;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows the box and returns when the user has closed it. Must not throw.
using MessageBoxPresenter = std::function<void(const MessageBoxRequest& request)>;

// The text a box shows for a message: all of it, wrapped onto several lines
// (a word too long for one line is broken between its characters), up to
// the height of the box's screen, where a longer text is cut with an
// ellipsis. Zero-width spaces mark the breaks inside long words.
QString ShownText(const QString& text, const QWidget& box);

// The box of the real presenter, not yet shown: the error icon, caption and
// buttons of the request, its text as ShownText makes it (Ctrl+C copies the
// whole text), application-modal, offering its title and close button only.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request);

// The real presenter: an application-modal QMessageBox (no window of the
// program takes input while it is open), run in its own event loop; on
// Wayland transient for the window it blocks, and shown again should it be
// minimised. The window
// that was active before it is made active again afterwards, with the focus on
// the widget that had it.
void ShowModalMessageBox(const MessageBoxRequest& request);

}  // namespace ohm::qt
