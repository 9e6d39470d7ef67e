#pragma once

// What assistive technology (a screen reader, through AT-SPI on Linux) is
// told about the main window beyond what Qt's widgets say themselves.
//
// The window is a plain QWidget, which Qt presents as an unnamed "filler";
// a screen reader looks for a frame named by its title. And a result written
// into a field that has no focus is never spoken: Orca ignores text changes
// away from the focus, and Qt 6.4 has no announcement event. The program
// says each result through a notification of its own: an accessible of role
// notification, never drawn, that shows with the text to say as its name.
// Orca speaks a notification when it shows, without moving the focus. The
// text fields get an accessible of their own (field_accessible.h).

#include <QString>
#include <QWidget>

namespace ohm::qt {

// Installs the accessibility factory for the window's own classes, once.
void InstallFormAccessibility();

// The window's spoken notification: a child without size, hidden until the
// first announcement.
class ResultAnnouncer : public QWidget {
  Q_OBJECT

 public:
  explicit ResultAnnouncer(QWidget* window);

  // Says text once: the notification shows anew with it as its name.
  void Announce(const QString& text);
};

}  // namespace ohm::qt
