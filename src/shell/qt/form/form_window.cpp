#include "shell/qt/form/form_window.h"

#include <QAction>
#include <QByteArray>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "core/number_text.h"
#include "form/field_paste.h"
#include "shell/qt/form/form_font.h"
#include "shell/qt/form/high_dpi.h"
#include "shell/qt/form/key_translation.h"

namespace ohm::qt {

namespace {

// What a single-line field takes of a pasted or dropped text: the window
// heart's rule, on the text's UTF-8.
QString FirstLine(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view kept =
      PastedFieldText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  return QString::fromUtf8(kept);
}

// Pastes the clipboard (or the X selection) into a field, first line only;
// as the field's own paste, an empty text still replaces a selection.
void PasteFirstLine(QLineEdit& edit, QClipboard::Mode mode) {
  if (edit.isReadOnly()) {
    return;
  }
  const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
  if (!line.isEmpty() || edit.hasSelectedText()) {
    edit.insert(line);
  }
}

// The Paste entry of a field's standard context menu, found by its text as
// QLineEdit words it ("&Paste", a tab and the shortcut after it).
bool IsPasteAction(const QAction& action) {
  return action.text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
}

// The font condensed to `thousandths` of the width `text` takes in it: Qt
// draws a font at a stretch other than its face's own by scaling the face by
// their ratio (the stand-in is a condensed face already, drawn as it is while
// no stretch is asked for), in whole percent; the widest that stays within
// the width asked for.
QFont Condensed(const QFont& font, const QString& text, int thousandths) {
  QFont normal = font;
  normal.setStretch(QFont::Unstretched);
  const int natural = QFontMetrics(font).horizontalAdvance(text);
  const int unstretched = QFontMetrics(normal).horizontalAdvance(text);
  const int target = natural * thousandths / 1000;
  QFont condensed = font;
  int stretch = unstretched > 0 ? std::max(1, natural * thousandths / (unstretched * 10)) : 100;
  condensed.setStretch(stretch);
  while (stretch > 1 && QFontMetrics(condensed).horizontalAdvance(text) > target) {
    condensed.setStretch(--stretch);
  }
  return condensed;
}

}  // namespace

FormWindow::FormWindow(ClickBoxes boxes, QWidget* parent)
    : FormWindow(
          std::move(boxes),
          // A top-level window starts on the primary screen.
          ScreenDensity(parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()),
          parent) {}

FormWindow::FormWindow(ClickBoxes boxes, int density, QWidget* parent)
    : QWidget(parent),
      boxes_(std::move(boxes)),
      density_(density),
      scrollArea_(this),
      announcer_(this),
      controller_(*this, *boxes_.boxes) {
  Q_ASSERT(boxes_.boxes != nullptr && boxes_.measure != nullptr && boxes_.apply &&
           boxes_.handleError);
  // Before any accessible of the window's widgets is made.
  InstallFormAccessibility();
  setWindowTitle(QString::fromUtf8(kStoredLayout.caption));
  // The outer size until the window manager tells its frame (FitOuterSize).
  move(kStoredLayout.left, kStoredLayout.top);
  resize(kStoredLayout.width, kStoredLayout.height);

  setFont(WindowFont(density_));
  // H: the cell height (ascent + descent, each rounded), as the class
  // library's text height of "0" is. Laying the text out would round the sum
  // instead and can give one pixel more.
  textHeight_ = QFontMetrics(font()).height();
  BuildControls();
  Handle(MakeEvent(EventKind::Start));

  // A settings change of the desktop reaches the application object.
  qApp->installEventFilter(this);
}

QFont FormWindow::WindowFont(int density) {
  return FormFont(FontHeightForDensity(kStoredLayout, density));
}

FormWindow::~FormWindow() {
  qApp->removeEventFilter(this);
  // The controls and the viewport go after this body, when nothing here may
  // be asked any more: their events are not this window's from now on.
  viewport_->removeEventFilter(this);
  for (const ControlId id : kTabRing) {
    Control(id)->removeEventFilter(this);
  }
  // The scroll area must not delete the content widget, a member of ours.
  scrollArea_.takeWidget();
}

QWidget* FormWindow::Control(ControlId id) {
  const std::size_t at = IndexOf(id);
  switch (kStoredLayout.Control(id).controlClass) {
    case ControlClass::TLabel:
      return &labels_.at(at - IndexOf(ControlId::Label1));
    case ControlClass::TEdit:
      return &edits_.at(at - IndexOf(ControlId::Edit1));
    case ControlClass::TButton:
      return &buttons_.at(at - IndexOf(ControlId::Button1));
  }
  return nullptr;
}

QLineEdit& FormWindow::Edit(ControlId field) {
  return edits_.at(IndexOf(field) - IndexOf(ControlId::Edit1));
}

QPushButton& FormWindow::Button(ControlId button) {
  return buttons_.at(IndexOf(button) - IndexOf(ControlId::Button1));
}

std::string FormWindow::FieldText(ControlId field) const {
  return edits_.at(IndexOf(field) - IndexOf(ControlId::Edit1)).text().toStdString();
}

Size FormWindow::TextExtent(Face face, std::string_view text) const {
  if (face == Face::Box) {
    return boxes_.measure->TextExtent(face, text);
  }
  // A caption's advance by the font's cell height.
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(QString::fromUtf8(text)), metrics.height()};
}

int FormWindow::ButtonFrame() const {
  // What the style keeps between a push button's edge and its contents, on
  // each side, less the margin the heart keeps round a caption itself.
  QStyleOptionButton bare;
  bare.initFrom(&buttons_[0]);
  const int contents =
      style()->sizeFromContents(QStyle::CT_PushButton, &bare, QSize(0, 0), &buttons_[0]).width();
  return std::max(0, contents / 2 - kButtonCaptionMargin);
}

BoxFrame FormWindow::BoxFrameFor(BoxKind kind) const { return boxes_.measure->BoxFrameFor(kind); }

void FormWindow::BuildControls() {
  for (const ControlLayout& c : kStoredLayout.controls) {
    QWidget* widget = Control(c.id);
    widget->setParent(&content_);
    widget->setObjectName(QString::fromUtf8(c.name));
    const QString text = QString::fromUtf8(c.text);
    // The tab stops take the focus and have their keys and focus changes
    // seen here; the labels never take the focus.
    if (IsTabStop(c.id)) {
      widget->setFocusPolicy(Qt::StrongFocus);
      widget->installEventFilter(this);
    }
    switch (c.controlClass) {
      case ControlClass::TLabel: {
        QLabel& label = labels_.at(IndexOf(c.id) - IndexOf(ControlId::Label1));
        label.setText(text);
        label.setTextFormat(Qt::PlainText);
        label.setAutoFillBackground(true);  // opaque, in the window colour
        // Each label names its field for assistive technology.
        if (c.labelFor) {
          label.setBuddy(&Edit(*c.labelFor));
          Edit(*c.labelFor).setAccessibleName(text);
        }
        break;
      }
      case ControlClass::TEdit:
        Edit(c.id).setText(text);
        break;
      case ControlClass::TButton:
        Button(c.id).setText(text);
        // A mouse click (or a screen reader's press): the controller runs it.
        connect(&Button(c.id), &QPushButton::clicked, this, [this, id = c.id] {
          Handle(MakeEvent(EventKind::Click, static_cast<std::int32_t>(IndexOf(id))));
        });
        break;
    }
  }
  // Fields and buttons stack above the labels (created first), as child
  // windows lie above the drawn labels.

  content_.setAutoFillBackground(true);
  scrollArea_.setFrameShape(QFrame::NoFrame);
  scrollArea_.setFocusPolicy(Qt::NoFocus);
  scrollArea_.setBackgroundRole(QPalette::Window);
  scrollArea_.viewport()->setBackgroundRole(QPalette::Window);
  viewport_ = scrollArea_.viewport();
  viewport_->installEventFilter(this);
  scrollArea_.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scrollArea_.setWidget(&content_);
  scrollArea_.setGeometry(rect());
  const auto scrolled = [this] {
    Handle(MakeEventAt(EventKind::Scrolled, scrollArea_.horizontalScrollBar()->value(),
                       scrollArea_.verticalScrollBar()->value()));
  };
  connect(scrollArea_.horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
  connect(scrollArea_.verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
}

std::optional<ControlId> FormWindow::FocusableId(const QObject* object) {
  for (const ControlId id : kTabRing) {
    if (Control(id) == object) {
      return id;
    }
  }
  return std::nullopt;
}

bool FormWindow::FilterFieldPaste(QLineEdit& edit, QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent&>(event).matches(QKeySequence::Paste)) {
        PasteFirstLine(edit, QClipboard::Clipboard);
        return true;
      }
      return false;
    case QEvent::MouseButtonRelease:
      // The X selection, pasted by the middle button where there is one.
      if (static_cast<QMouseEvent&>(event).button() == Qt::MiddleButton &&
          QGuiApplication::clipboard()->supportsSelection()) {
        edit.deselect();
        PasteFirstLine(edit, QClipboard::Selection);
        return true;
      }
      return false;
    case QEvent::ContextMenu: {
      // The field's own menu, its Paste taking the first line.
      QMenu* menu = edit.createStandardContextMenu();
      for (QAction* action : menu->actions()) {
        if (IsPasteAction(*action)) {
          disconnect(action, &QAction::triggered, nullptr, nullptr);
          connect(action, &QAction::triggered, &edit,
                  [&edit] { PasteFirstLine(edit, QClipboard::Clipboard); });
        }
      }
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(static_cast<QContextMenuEvent&>(event).globalPos());
      return true;
    }
    case QEvent::Drop: {
      // A dropped text with a line break: the same drop with its first line.
      auto& drop = static_cast<QDropEvent&>(event);
      const QMimeData* dropped = drop.mimeData();
      if (dropped == nullptr || !dropped->hasText() ||
          FirstLine(dropped->text()) == dropped->text()) {
        return false;
      }
      QMimeData firstLine;
      firstLine.setText(FirstLine(dropped->text()));
      QDropEvent cut(drop.position(), drop.possibleActions(), &firstLine, drop.buttons(),
                     drop.modifiers());
      cut.setDropAction(drop.dropAction());
      QCoreApplication::sendEvent(&edit, &cut);
      drop.setDropAction(cut.dropAction());
      drop.setAccepted(cut.isAccepted());
      return true;
    }
    default:
      return false;
  }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp) {
    // Qt on X11 has no notice of its own for a change of the user's locale:
    // the locale comes from the environment, fixed for the process. What Qt
    // does deliver to the application object is QEvent::LocaleChange (posted
    // where a platform reports regional settings, and by QLocale users) and,
    // through an XSETTINGS manager, the desktop's theme changes
    // (ApplicationPaletteChange, ApplicationFontChange): each is a settings
    // change, as WM_WININICHANGE is on Windows.
    const QEvent::Type type = event->type();
    if (type == QEvent::LocaleChange || type == QEvent::ApplicationPaletteChange ||
        type == QEvent::ApplicationFontChange) {
      Handle(MakeEvent(EventKind::SettingsChange));
    }
    return false;
  }
  if (watched == viewport_) {
    if (event->type() == QEvent::Resize) {
      Handle(MakeEventAt(EventKind::Resize, viewport_->width(), viewport_->height()));
    }
    return false;
  }
  const std::optional<ControlId> id = FocusableId(watched);
  if (!id) {
    return QWidget::eventFilter(watched, event);
  }
  // A field being destroyed still sends events here, by then no longer a
  // QLineEdit: qobject_cast sees that where a static_cast could not.
  auto* const field = IsField(*id) ? qobject_cast<QLineEdit*>(watched) : nullptr;
  if (field != nullptr && FilterFieldPaste(*field, *event)) {
    return true;
  }
  const auto index = static_cast<std::int32_t>(IndexOf(*id));
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto& key = static_cast<QKeyEvent&>(*event);
      const bool press = event->type() == QEvent::KeyPress;
      if (!Handle(KeyEventOf(press ? EventKind::KeyPress : EventKind::KeyRelease, index, key))) {
        return true;  // the window's key
      }
      if (field != nullptr) {
        return false;  // the field types and edits; what it leaves goes on up
      }
      // Not the button's either (a QPushButton would take Alt+Space or an
      // Alt+arrow for its own): ignored, the key goes on to the window.
      key.ignore();
      return true;
    }
    case QEvent::FocusIn:
      Handle(MakeEvent(
          EventKind::FocusIn, index,
          static_cast<std::int32_t>(FocusReasonOf(static_cast<QFocusEvent*>(event)->reason()))));
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Handle(MakeEvent(event->type() == QEvent::MouseButtonPress ? EventKind::MousePress
                                                                   : EventKind::MouseRelease,
                         index));
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

bool FormWindow::Handle(const Event& event) {
  try {
    return CarryOut(controller_.Handle(event), [this](const Command& command) { Apply(command); });
  } catch (...) {
    // Nothing leaves into Qt's frames: what escaped is the error box's.
    boxes_.handleError(std::current_exception());
  }
  return false;
}

void FormWindow::Apply(const Command& command) {
  const bool named =
      command.control >= 0 && command.control < static_cast<std::int32_t>(kControlCount);
  const bool needsControl =
      command.kind == CommandKind::PlaceControl || command.kind == CommandKind::SetFocus ||
      command.kind == CommandKind::SelectAll || command.kind == CommandKind::MoveCaret ||
      command.kind == CommandKind::PressButton || command.kind == CommandKind::ReleaseButton ||
      command.kind == CommandKind::WriteField;
  // A command for a control that the window does not have changes nothing.
  if (needsControl && !named) {
    return;
  }
  const auto id = static_cast<ControlId>(named ? command.control : 0);
  switch (command.kind) {
    case CommandKind::PlaceControl: {
      QWidget* widget = Control(id);
      widget->setGeometry(command.x, command.y, command.width, command.height);
      // A caption wider than its room is drawn condensed, at its full height.
      const QString caption = QString::fromUtf8(kStoredLayout.Control(id).text);
      widget->setFont(command.number < 1000 ? Condensed(font(), caption, command.number) : font());
      break;
    }
    case CommandKind::SetScrollRange:
      content_.setFixedSize(command.width, command.height);
      break;
    case CommandKind::SetFocus:
      Control(id)->setFocus(command.number > 0   ? Qt::TabFocusReason
                            : command.number < 0 ? Qt::BacktabFocusReason
                                                 : Qt::ActiveWindowFocusReason);
      break;
    case CommandKind::SelectAll:
      Edit(id).selectAll();
      break;
    case CommandKind::SetDefaultButton:
      for (QPushButton& button : buttons_) {
        button.setDefault(named && &button == &Button(id));
      }
      break;
    case CommandKind::ScrollTo:
      scrollArea_.horizontalScrollBar()->setValue(command.x);
      scrollArea_.verticalScrollBar()->setValue(command.y);
      break;
    case CommandKind::MoveCaret: {
      // QLineEdit leaves Up and Down unused: the caret key they stand for.
      QKeyEvent caretKey(QEvent::KeyPress, command.number < 0 ? Qt::Key_Left : Qt::Key_Right,
                         QtModifiersOf(command.modifiers));
      QCoreApplication::sendEvent(&Edit(id), &caretKey);
      break;
    }
    case CommandKind::PressButton:
    case CommandKind::ReleaseButton:
      Button(id).setDown(command.kind == CommandKind::PressButton);
      break;
    case CommandKind::WriteField:
      Edit(id).setText(QString::fromStdString(command.text));
      break;
    case CommandKind::ShowBox:
    case CommandKind::CopyBox:
      boxes_.apply(command);
      break;
    case CommandKind::Announce:
      announcer_.Announce(QString::fromStdString(command.text));
      break;
    case CommandKind::ReloadSeparator:
      LoadNumberFormat();
      break;
    case CommandKind::PassKey:  // Handle's answer
      break;
  }
}

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !outerSizeSettled_) {
    FitOuterSize();
    outerSizeSettled_ = true;
  }
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
    Handle(MakeEvent(event->type() == QEvent::WindowActivate ? EventKind::Activate
                                                             : EventKind::Deactivate));
  }
  return handled;
}

void FormWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!outerSizeSettled_) {
    FitOuterSize();
    // On Wayland the frame is the client's own decoration, made only once the
    // window is shown, and no activation may follow: fit again right after.
    QMetaObject::invokeMethod(this, &FormWindow::FitOuterSize, Qt::QueuedConnection);
  }
  // Shown normally, the window makes itself the active one, as a window
  // shown by the system's "show normal" is: on a display without a window
  // manager nothing else would ever give it the keyboard, and its first
  // activation is what puts the focus into Edit1 with its text selected.
  // Qt defers the request until the window is mapped. (A Wayland compositor
  // activates a new window itself and refuses such requests with a warning.)
  if (!activatedOnShow_ && isWindow() && !isMinimized() &&
      QGuiApplication::platformName() != QLatin1String("wayland")) {
    activatedOnShow_ = true;
    activateWindow();
  }
}

void FormWindow::FitOuterSize() {
  const QWindow* handle = windowHandle();
  if (handle == nullptr || !isWindow() || isMaximized() || isMinimized() || isFullScreen()) {
    return;
  }
  const QMargins frame = handle->frameMargins();
  if (frame == appliedFrameMargins_) {
    return;
  }
  appliedFrameMargins_ = frame;
  resize(kStoredLayout.width - frame.left() - frame.right(),
         kStoredLayout.height - frame.top() - frame.bottom());
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scrollArea_.setGeometry(rect());
}

}  // namespace ohm::qt
