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
#include <string_view>

#include "form/box_fit.h"

class QKeyEvent;

namespace ohm::qt {

struct MessageBoxRequest {
  QString text;  // as the box shows it: the window heart has fitted it
  QString caption;
  QMessageBox::Icon icon = QMessageBox::Critical;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  // A key pressed in the box, with the captions of its buttons as it shows
  // them, one a line: true when it was taken (Ctrl+C copied the box), false
  // when it goes on to the box. Empty: every key goes to the box.
  std::function<bool(const QKeyEvent& key, const QString& buttons)> key;
};

// Shows the box and returns when the user has closed it. Must not throw.
using MessageBoxPresenter = std::function<void(const MessageBoxRequest& request)>;

// What the window heart's box fit needs of a box about to be shown: a line's
// extent in the box's font (the platform's), and the work area of the screen
// it opens on (the active window's) with what the box puts around its text,
// its window frame included.
Size BoxTextExtent(std::string_view text);
BoxFrame MeasureBoxFrame();

// The box of the real presenter, not yet shown: the error icon, caption and
// buttons of the request, its text in the lines the heart broke it into and
// in no others, application-modal, offering its title and close button only.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request);

// The real presenter: an application-modal QMessageBox (no window of the
// program takes input while it is open), run in its own event loop; on
// Wayland transient for the window it blocks, and shown again should it be
// minimised. The window
// that was active before it is made active again afterwards, with the focus on
// the widget that had it.
void ShowModalMessageBox(const MessageBoxRequest& request);

}  // namespace ohm::qt
