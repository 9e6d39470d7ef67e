#include "shell/qt/form/form_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1String>
#include <QLineEdit>

#include "shell/qt/form/field_accessible.h"
#include "shell/qt/form/form_window.h"

namespace ohm::qt {
namespace {

QAccessibleInterface* FormAccessibleFactory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) {
    return nullptr;
  }
  // A top-level window is a frame, named by its title (Qt's QAccessibleWidget
  // names a window by its title already).
  if (className == QLatin1String(FormWindow::staticMetaObject.className()) && widget->isWindow()) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  if (className == QLatin1String("QLineEdit")) {
    return MakeFieldAccessible(qobject_cast<QLineEdit*>(widget));
  }
  if (className == QLatin1String(ResultAnnouncer::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

void InstallFormAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(FormAccessibleFactory);
    return true;
  }();
  (void)installed;
}

ResultAnnouncer::ResultAnnouncer(QWidget* window) : QWidget(window) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  // Hidden until there is something to say: a notification that shows with
  // the window would be spoken as an empty one.
  hide();
}

void ResultAnnouncer::Announce(const QString& text) {
  // The last notification goes, the name changes (the change reaches the
  // reader's cache), and the show is what the reader speaks. It stays shown
  // until the next one: a reader that takes its events late still finds it.
  hide();
  setAccessibleName(text);
  show();
}

}  // namespace ohm::qt
