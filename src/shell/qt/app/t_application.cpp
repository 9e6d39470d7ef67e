// TApplication of the Qt shell: title, icon, and the boxes of errors and clicks.
#include "shell/qt/app/t_application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QScopeGuard>
#include <QStyle>
#include <QWidget>

#include "form/application_title.h"
#include "shell/qt/form/key_translation.h"

namespace ohm::qt {

namespace {

// The application icon: the one picture of 32 x 32 pixels from the
// program's resources; where missing, the platform's standard one.
QIcon LoadApplicationIcon() {
  // The scalable drawing goes to the desktop's icon theme with the package,
  // not into the program: reading it here would load Qt's SVG plugin, or
  // look through every image format plugin where that is missing, on every
  // start. The picture is read in its one format, with no detection: Qt's
  // reader would otherwise load every image format plugin just to ask each
  // whether it handles the format, a cost paid at start-up for nothing.
  QImageReader reader(QStringLiteral(":/ohmcalc/ohmcalc-32.png"), QByteArray("png"));
  reader.setAutoDetectImageFormat(false);
  if (const QImage bitmap = reader.read(); !bitmap.isNull()) {
    return QIcon(QPixmap::fromImage(bitmap));
  }
  return QIcon::fromTheme(QStringLiteral("application-x-executable"),
                          QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton));
}

}  // namespace

TApplication::TApplication(QApplication& application, const std::string& programPath,
                           MessageBoxPresenter presenter)
    : application_(application),
      title_(QString::fromStdString(ApplicationTitle(programPath))),
      icon_(LoadApplicationIcon()),
      presenter_(std::move(presenter)),
      boxes_(*this, {.applicationTitle = title_.toStdString()}) {
  // The resource name of WM_CLASS and the desktop entry; no display name, so
  // that Qt appends nothing to window captions.
  QCoreApplication::setApplicationName(QStringLiteral("ohmcalc"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.ohmcalc.ohmcalc"));
  QApplication::setWindowIcon(icon_);
}

TApplication::~TApplication() = default;

void TApplication::HandleError(const std::exception_ptr& error) {
  ApplyAll([&] { return boxes_.HandleError(error); });
}

void TApplication::ShowError(const Exception& error) {
  ApplyAll([&] { return boxes_.ShowError(error); });
}

void TApplication::ApplyAll(const std::function<std::vector<Command>()>& decide) {
  try {
    for (const Command& command : decide()) {
      Apply(command);
    }
  } catch (...) {
    // The reporting has no failures of its own: the program goes on.
  }
}

void TApplication::Apply(const Command& command) {
  try {
    if (command.kind == CommandKind::CopyBox) {
      QGuiApplication::clipboard()->setText(QString::fromStdString(command.text));
      return;
    }
    if (command.kind != CommandKind::ShowBox) {
      return;
    }
    // An error box's first step, toolkit work: a widget that has the mouse
    // lets go.
    if (QWidget* grabber = QWidget::mouseGrabber();
        grabber != nullptr && static_cast<BoxKind>(command.number) == BoxKind::ErrorBox) {
      grabber->releaseMouse();
    }
    const std::int32_t box = command.box;
    // Closed however the box ends, so that the click guard opens again.
    const auto closed =
        qScopeGuard([this, box] { boxes_.Handle(MakeBoxEvent(EventKind::BoxClosed, box)); });
    presenter_({QString::fromStdString(command.text), QString::fromStdString(command.caption),
                QMessageBox::Critical, QMessageBox::Ok,
                [this, box](const QKeyEvent& key, const QString& buttons) {
                  Event event = KeyEventOf(EventKind::BoxKey, kNoControl, key);
                  event.box = box;
                  event.text = buttons.toStdString();
                  return !CarryOut(boxes_.Handle(event),
                                   [this](const Command& answer) { Apply(answer); });
                }});
  } catch (...) {
    // The boxes have no failures of their own: the program goes on.
  }
}

ClickBoxes TApplication::Boxes() {
  return {&boxes_, this, [this](const Command& command) { Apply(command); },
          [this](const std::exception_ptr& error) { HandleError(error); }};
}

Size TApplication::TextExtent(Face /*face*/, std::string_view text) const {
  return BoxTextExtent(text);
}

BoxFrame TApplication::BoxFrameFor(BoxKind /*kind*/) const { return MeasureBoxFrame(); }

}  // namespace ohm::qt
