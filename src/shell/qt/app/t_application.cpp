// TApplication of the Qt shell: title, icon, and the boxes of errors and clicks.
#include "shell/qt/app/t_application.h"

#include <QEvent>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include <optional>

#include "core/number_text.h"
#include "shell/common/application_title.h"
#include "shell/common/error_text.h"

namespace ohm::qt {

namespace {

// Reads an image in the one format named, with no detection: Qt's reader
// would otherwise load every image format plugin just to ask each whether it
// handles the format, a cost paid at start-up for nothing.
QImage ReadImageAs(const QString& path, const char* format) {
  QImageReader reader(path, QByteArray(format));
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

QIcon LoadApplicationIcon() {
  // The one picture of 32 x 32 pixels. The scalable drawing goes to the
  // desktop's icon theme with the package, not into the program: reading it
  // here would load Qt's SVG plugin, or look through every image format
  // plugin where that is missing, on every start.
  QIcon icon;
  const QImage bitmap = ReadImageAs(QStringLiteral(":/ohmcalc/ohmcalc-32.png"), "png");
  if (!bitmap.isNull()) {
    icon.addPixmap(QPixmap::fromImage(bitmap));
  }
  if (icon.isNull()) {
    icon = QIcon::fromTheme(QStringLiteral("application-x-executable"),
                            QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton));
  }
  return icon;
}

TApplication::TApplication(QApplication& application, const std::string& programPath,
                           MessageBoxPresenter presenter)
    : application_(application),
      title_(QString::fromStdString(shell::ApplicationTitle(programPath))),
      icon_(LoadApplicationIcon()),
      presenter_(std::move(presenter)) {
  // The resource name of WM_CLASS and the desktop entry; no display name, so
  // that Qt appends nothing to window captions.
  QCoreApplication::setApplicationName(QStringLiteral("ohmcalc"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.ohmcalc.ohmcalc"));
  QApplication::setWindowIcon(icon_);
  application_.installEventFilter(this);
}

TApplication::~TApplication() { application_.removeEventFilter(this); }

namespace {

// HandleError's first step, toolkit work: a widget that has the mouse lets go.
void ReleaseMouseGrab() {
  if (QWidget* grabber = QWidget::mouseGrabber(); grabber != nullptr) {
    grabber->releaseMouse();
  }
}

}  // namespace

void TApplication::HandleError(const std::exception_ptr& error, QObject* /*sender*/) {
  try {
    ReleaseMouseGrab();
    if (const std::optional<shell::ClickEffect> box =
            shell::ErrorBoxFor(error, {title_.toStdString()})) {
      ShowBox(box->text, box->caption);
    }
  } catch (...) {
    // The reporting has no failures of its own: the program goes on.
  }
}

void TApplication::ShowError(const Exception& error) {
  ShowBox(shell::ErrorBoxText(error.Message()), shell::ErrorBoxCaption(title_.toStdString()));
}

void TApplication::ShowClickBox(const shell::ClickEffect& box, QObject* /*sender*/) {
  // Both boxes go through the one presenter; the error box comes, as every
  // error's, after the mouse grab is released.
  try {
    if (box.kind == shell::ClickEffect::Kind::kErrorBox) {
      ReleaseMouseGrab();
    }
    if (box.kind != shell::ClickEffect::Kind::kFieldWritten) {
      ShowBox(box.text, box.caption);
    }
  } catch (...) {
    // The boxes have no failures of their own: the program goes on.
  }
}

ClickBoxes TApplication::Boxes() {
  return {title_.toStdString(),
          [this](const shell::ClickEffect& box, QObject* sender) { ShowClickBox(box, sender); }};
}

void TApplication::ShowBox(const std::string& text, const std::string& caption) {
  presenter_({QString::fromStdString(text), QString::fromStdString(caption), QMessageBox::Critical,
              QMessageBox::Ok});
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  // Qt on X11 has no notice of its own for a change of the user's locale:
  // the locale comes from the environment, fixed for the process. What Qt
  // does deliver to the application object is QEvent::LocaleChange (posted
  // where a platform reports regional settings, and by QLocale users) and,
  // through an XSETTINGS manager, the desktop's theme changes
  // (ApplicationPaletteChange, ApplicationFontChange); any of them re-reads
  // the separator, as a settings-change notice does on Windows. Texts in the
  // fields stay as they are.
  if (watched == &application_) {
    switch (event->type()) {
      case QEvent::LocaleChange:
      case QEvent::ApplicationPaletteChange:
      case QEvent::ApplicationFontChange:
        try {
          LoadNumberFormat();
        } catch (...) {
          HandleError(std::current_exception(), this);
        }
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ohm::qt
