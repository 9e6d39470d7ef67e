// The one seam through which the application shows its boxes (the standard
// error box and the math library's report). The program installs the modal
// presenter; widget tests install a recorder, so that no test ever waits on a
// dialog.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace ohm::qt {

struct MessageBoxRequest {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::Critical;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows the box and returns when the user has closed it. Must not throw.
using MessageBoxPresenter = std::function<void(const MessageBoxRequest& request)>;

// The real presenter: an application-modal QMessageBox (no window of the
// program takes input while it is open), run in its own event loop. The window
// that was active before it is made active again afterwards, with the focus on
// the widget that had it.
void ShowModalMessageBox(const MessageBoxRequest& request);

}  // namespace ohm::qt
