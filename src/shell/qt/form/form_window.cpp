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
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "form/field_paste.h"
#include "form/window_rules.h"
#include "shell/common/click_effects.h"
#include "shell/qt/form/form_font.h"
#include "shell/qt/form/high_dpi.h"
#include "shell/qt/form/key_translation.h"

namespace ohm::qt {

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const Rect& r) { return {r.left, r.top, r.width, r.height}; }

// What a single-line field takes of a pasted or dropped text: the window
// heart's rule, on the text's UTF-8.
QString FirstLine(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view kept =
      PastedFieldText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  return FromUtf8(kept);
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

}  // namespace

// The three fields as a click reads them and as its written effects write
// them: their texts in UTF-8, the code page of the Qt shell.
class FormWindow::Fields : public FormFields {
 public:
  explicit Fields(FormWindow& window) : window_(window) {}
  [[nodiscard]] std::string Text(ControlId field) const override {
    return Edit(field).text().toStdString();
  }
  // A result: shown in the field and said as the field's name and new text,
  // wherever the focus is.
  void SetText(ControlId field, const std::string& text) override {
    QLineEdit& edit = Edit(field);
    edit.setText(QString::fromStdString(text));
    window_.announcer_.Announce(edit.accessibleName() + QStringLiteral(": ") + edit.text());
  }

 private:
  [[nodiscard]] QLineEdit& Edit(ControlId field) const {
    return *static_cast<QLineEdit*>(window_.Control(field));
  }
  FormWindow& window_;
};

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

      label1_(&content_),
      label2_(&content_),
      label3_(&content_),
      edit1_(&content_),
      edit2_(&content_),
      edit3_(&content_),
      button1_(&content_),
      button2_(&content_),
      button3_(&content_),
      controls_{&label1_, &label2_,  &label3_,  &edit1_,  &edit2_,
                &edit3_,  &button1_, &button2_, &button3_},
      announcer_(this),
      fields_(std::make_unique<Fields>(*this)) {
  Q_ASSERT(boxes_.show);
  // Before any accessible of the window's widgets is made.
  InstallFormAccessibility();
  const WindowLayout& layout = StoredLayout();
  setWindowTitle(FromUtf8(layout.caption));
  setBackgroundRole(QPalette::Window);
  setFocusPolicy(Qt::NoFocus);
  // The outer size until the window manager tells its frame (FitOuterSize).
  move(layout.left, layout.top);
  resize(layout.width, layout.height);

  setFont(WindowFont(density_));
  BuildControls();
  BindClicks();

  // The first activation focuses the first tab stop (with its text selected
  // when the focus arrives, see HandleFocusIn).
  Control(FirstFocus())->setFocus(Qt::ActiveWindowFocusReason);
}

QFont FormWindow::WindowFont(int density) {
  return FormFont(FontHeightForDensity(StoredLayout(), density));
}

FormWindow::~FormWindow() {
  // The scroll area must not delete the content widget, a member of ours.
  scrollArea_.takeWidget();
}

void FormWindow::BuildControls() {
  const WindowLayout& layout = StoredLayout();
  const QFontMetrics metrics(font());
  textHeight_ = MeasuredTextHeight(font());
  // A label's extent: the caption's advance by the font's cell height.
  const FontMeasure measure{
      textHeight_, [&metrics](std::string_view caption) {
        return Size{metrics.horizontalAdvance(FromUtf8(caption)), metrics.height()};
      }};
  const auto placed = PlaceControls(layout, measure);

  for (const ControlLayout& c : layout.controls) {
    QWidget* widget = Control(c.id);
    widget->setObjectName(FromUtf8(c.name));
    widget->setFont(font());
    widget->setGeometry(ToQRect(placed[IndexOf(c.id)]));
    const QString text = FromUtf8(c.text);
    switch (c.controlClass) {
      case ControlClass::TLabel: {
        auto* label = static_cast<QLabel*>(widget);
        label->setText(text);
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);  // opaque, in the window colour
        break;
      }
      case ControlClass::TEdit: {
        auto* edit = static_cast<QLineEdit*>(widget);
        edit->setText(text);
        break;
      }
      case ControlClass::TButton: {
        auto* button = static_cast<QPushButton*>(widget);
        button->setText(text);
        button->setAutoDefault(false);
        button->setDefault(false);
        break;
      }
    }
    // The tab stops take the focus and have their keys and focus changes
    // seen here; the rest never take the focus.
    if (IsTabStop(c.id)) {
      widget->setFocusPolicy(Qt::StrongFocus);
      widget->installEventFilter(this);
    } else {
      widget->setFocusPolicy(Qt::NoFocus);
    }
  }

  // Each label names its field for assistive technology.
  for (const ControlLayout& c : layout.controls) {
    if (c.labelFor) {
      auto* label = static_cast<QLabel*>(Control(c.id));
      label->setBuddy(Control(*c.labelFor));
      Control(*c.labelFor)->setAccessibleName(label->text());
    }
  }
  // Fields and buttons stack above the labels (created first), as child
  // windows lie above the drawn labels.

  const Size range = ScrollRange(placed);
  content_.setFixedSize(range.width, range.height);
  content_.setAutoFillBackground(true);
  content_.setBackgroundRole(QPalette::Window);
  scrollArea_.setFrameShape(QFrame::NoFrame);
  scrollArea_.setFocusPolicy(Qt::NoFocus);
  scrollArea_.setBackgroundRole(QPalette::Window);
  scrollArea_.viewport()->setBackgroundRole(QPalette::Window);
  scrollArea_.setWidgetResizable(false);
  scrollArea_.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scrollArea_.setWidget(&content_);
  scrollArea_.setGeometry(rect());
}

void FormWindow::BindClicks() {
  for (const ControlLayout& c : StoredLayout().controls) {
    if (c.onClick == ClickHandler::None) {
      continue;
    }
    auto* button = static_cast<QPushButton*>(Control(c.id));
    connect(button, &QPushButton::clicked, this,
            [this, handler = c.onClick] { RunClickHandler(handler); });
  }
}

std::optional<ControlId> FormWindow::FocusableId(const QObject* object) const {
  const auto it = std::find_if(kTabRing.begin(), kTabRing.end(),
                               [&](ControlId id) { return controls_[IndexOf(id)] == object; });
  if (it == kTabRing.end()) {
    return std::nullopt;
  }
  return *it;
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
  const std::optional<ControlId> id = FocusableId(watched);
  // A field being destroyed still sends events here, by then no longer a
  // QLineEdit: qobject_cast sees that where a static_cast could not.
  auto* const field = id && IsField(*id) ? qobject_cast<QLineEdit*>(watched) : nullptr;
  if (field != nullptr && FilterFieldPaste(*field, *event)) {
    return true;
  }
  if (id) {
    switch (event->type()) {
      case QEvent::KeyPress:
        return HandleKeyPress(*id, *static_cast<QKeyEvent*>(event));
      case QEvent::FocusIn:
        HandleFocusIn(*id, static_cast<QFocusEvent*>(event)->reason());
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool FormWindow::HandleKeyPress(ControlId focused, QKeyEvent& keyEvent) {
  const TranslatedKey key = TranslateKey(keyEvent);
  const KeyAction action = KeyActionFor(focused, key.key, key.modifiers);
  switch (action.kind) {
    case KeyAction::Kind::PassOn:
      if (IsField(focused)) {
        return false;  // the field types and edits; what it leaves goes on up
      }
      // Not the button's either (a QPushButton would take Alt+Space or an
      // Alt+arrow for its own): ignored, the key goes on to the window.
      keyEvent.ignore();
      return true;
    case KeyAction::Kind::Swallow:
      return true;
    case KeyAction::Kind::MoveCaret: {
      // QLineEdit leaves Up and Down unused: the caret key they stand for,
      // modifiers included (Shift extends the selection, Ctrl moves by words).
      QKeyEvent caretKey(QEvent::KeyPress,
                         action.direction == Direction::Backward ? Qt::Key_Left : Qt::Key_Right,
                         keyEvent.modifiers(), QString(), keyEvent.isAutoRepeat());
      QCoreApplication::sendEvent(Control(focused), &caretKey);
      return true;
    }
    case KeyAction::Kind::MoveFocus:
      MoveFocusByKeyboard(action.target, action.direction == Direction::Backward);
      return true;
    case KeyAction::Kind::ClickOnPress:
      static_cast<QPushButton*>(Control(action.target))->click();
      return true;
    case KeyAction::Kind::ClickOnRelease:
      // QPushButton goes down on the press and clicks once on the release.
      return false;
  }
  return true;
}

void FormWindow::MoveFocusByKeyboard(ControlId to, bool backward) {
  QWidget* target = Control(to);
  target->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  QScrollBar* horizontal = scrollArea_.horizontalScrollBar();
  QScrollBar* vertical = scrollArea_.verticalScrollBar();
  const QSize client = scrollArea_.viewport()->size();
  const QRect placed = target->geometry();
  const ScrollPosition shown =
      ScrollIntoView({horizontal->value(), vertical->value()}, {client.width(), client.height()},
                     {placed.x(), placed.y(), placed.width(), placed.height()});
  horizontal->setValue(shown.x);
  vertical->setValue(shown.y);
}

void FormWindow::HandleFocusIn(ControlId focused, Qt::FocusReason reason) {
  // Qt tells why the focus came; the tracker turns that into the cause.
  if (const std::optional<FocusEvent> seen = FocusEventOf(reason)) {
    focusTracker_.Saw(*seen);
  }
  const FocusGain gain = OnFocusGained(focused, focusTracker_.FocusIn());
  if (gain.selectAll) {
    static_cast<QLineEdit*>(Control(focused))->selectAll();
  }
  // The focused button alone looks like (and is) the default button.
  for (const ControlId b : kTabRing) {
    if (IsButton(b)) {
      static_cast<QPushButton*>(Control(b))->setDefault(gain.defaultButton == b);
    }
  }
}

void FormWindow::RunClickHandler(ClickHandler handler) {
  shell::RunClick(handler, *fields_, {boxes_.applicationTitle},
                  [this](const shell::ClickEffect& effect) {
                    if (effect.kind == shell::ClickEffect::Kind::kFieldWritten) {
                      fields_->SetText(effect.field, effect.text);
                    } else {
                      boxes_.show(effect, this);
                    }
                  });
}

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !outerSizeSettled_) {
    FitOuterSize();
    outerSizeSettled_ = true;
  }
  return QWidget::event(event);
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
  const WindowLayout& layout = StoredLayout();
  resize(layout.width - frame.left() - frame.right(), layout.height - frame.top() - frame.bottom());
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scrollArea_.setGeometry(rect());
}

}  // namespace ohm::qt
