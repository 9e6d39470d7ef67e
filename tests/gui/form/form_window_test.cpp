// The main window on the offscreen platform: layout and scaling, scroll bars,
// first focus and AutoSelect, every row of the keyboard table, the default
// button look, clicks with the real calculations and their errors.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include <locale.h>

#include "core/errors.h"
#include "core/number_text.h"
#include "recorded_boxes.h"
#include "shell/qt/form/form_window.h"
#include "wayland_safe_test_main.h"

using ohm::ControlId;
using ohm::qt::FormWindow;

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
    qputenv(name_, value);
  }
  ~ScopedEnvironment() {
    if (had_) {
      qputenv(name_, saved_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray saved_;
};

class FormWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ohm::qt::RecordedBoxes> boxes_;
  // Declared after errors_ so that it is destroyed first: the window holds a callback that writes
  // to errors_.
  std::unique_ptr<FormWindow> window_;

  FormWindow& Open(int density = 96) {
    window_.reset();
    boxes_ = std::make_unique<ohm::qt::RecordedBoxes>();
    window_ = std::make_unique<FormWindow>(boxes_->Boxes(), density);
    window_->show();
    window_->activateWindow();
    // Where the platform cannot activate windows itself (Wayland), the
    // compositor does it a moment after the window is mapped.
    if (!QTest::qWaitForWindowActive(window_.get()) || !QTest::qWaitFor([this] {
          return window_->isActiveWindow() && QApplication::focusWidget() != nullptr;
        }))
      qFatal("window not activated");
    return *window_;
  }

  // Finds a child at any depth by its object name and gives nullptr when there is none. The tests
  // use the result unchecked, so the names in the data tables must match the object names exactly.
  QWidget* ByName(const QString& name) { return window_->findChild<QWidget*>(name); }

 private slots:
  // Qt Test calls this after every test and every data row, also when a check failed and the test
  // returned early, so no window stays open to compete for the focus with the next one.
  void cleanup() { window_.reset(); }

  // The desktop's settings notices reach the application object; each makes
  // the window read the separator again, and the fields keep their texts.
  void settingsChangeReReadsTheSeparator_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("notice");
    QTest::newRow("C, locale") << QByteArray("C") << QChar('.') << int(QEvent::LocaleChange);
    QTest::newRow("ru_RU.UTF-8, locale")
        << QByteArray("ru_RU.UTF-8") << QChar(',') << int(QEvent::LocaleChange);
    QTest::newRow("ru_RU.UTF-8, theme")
        << QByteArray("ru_RU.UTF-8") << QChar(',') << int(QEvent::ApplicationPaletteChange);
    QTest::newRow("ru_RU.UTF-8, fonts")
        << QByteArray("ru_RU.UTF-8") << QChar(',') << int(QEvent::ApplicationFontChange);
  }
  void settingsChangeReReadsTheSeparator() {
    QFETCH(QByteArray, locale);
    QFETCH(QChar, separator);
    QFETCH(int, notice);
    FormWindow& w = Open();
    w.Edit1()->setText("2.5");
    const ScopedEnvironment userLocale("LC_ALL", locale);
    locale_t generated = newlocale(LC_NUMERIC_MASK, locale.constData(), nullptr);
    if (generated == nullptr) {
      QSKIP(qPrintable(QStringLiteral("the locale %1 is not generated on this system")
                           .arg(QString::fromLatin1(locale))));
    }
    freelocale(generated);
    ohm::SetDecimalChar('#');
    QEvent change(static_cast<QEvent::Type>(notice));
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(QChar(ohm::DecimalChar()), separator);
    QCOMPARE(w.Edit1()->text(), QStringLiteral("2.5"));
    ohm::SetDecimalChar('.');
  }

  void startsWithCaptionZerosAndNamedFields() {
    FormWindow& w = Open();
    QCOMPARE(w.windowTitle(), QString::fromUtf8("Рассчёт.Эм.Чего-то там"));
    for (QLineEdit* e : {w.Edit1(), w.Edit2(), w.Edit3()}) QCOMPARE(e->text(), QString("0"));
    QCOMPARE(w.Label1()->text(), QString::fromUtf8("Сопротивление"));
    QCOMPARE(w.Button3()->text(), QString::fromUtf8("Рассчёт сопротивления"));
    QCOMPARE(w.Edit1()->accessibleName(), QString::fromUtf8("Сопротивление"));
    QCOMPARE(w.Edit2()->accessibleName(), QString::fromUtf8("Напряжение"));
    QCOMPARE(w.Edit3()->accessibleName(), QString::fromUtf8("Мощность"));
    QCOMPARE(w.Label2()->buddy(), w.Edit2());
    // The keyboard and click tests find their controls through ByName(), so the object name has to
    // lead to the same widget as the accessor.
    QCOMPARE(ByName("Button2"), w.Button2());
  }

  void geometry_data() {
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QRect>("edit1");
    QTest::addColumn<QRect>("button3");
    QTest::addColumn<QPoint>("label2");
    QTest::addColumn<QSize>("range");
    QTest::addColumn<bool>("horizontalBar");
    // The stand-in font measures 13 at 11 pixels: nothing is scaled.
    QTest::newRow("96 dpi") << 96 << 11 << 13 << QRect(104, 24, 121, 21) << QRect(240, 88, 125, 25)
                            << QPoint(20, 60) << QSize(365, 113) << false;
    // Font -14; "0" measures 16, so the controls grow by 16/13.
    QTest::newRow("120 dpi") << 120 << 14 << 16 << QRect(128, 30, 149, 24)
                             << QRect(295, 108, 154, 31) << QPoint(25, 74) << QSize(449, 139)
                             << true;
  }

  // At 120 dpi the font is 11 * 120 / 96 = 13.75, so 14 pixels, while the positions follow the
  // text height, 16/13: Edit1's left 104 becomes 128, Button3's width 125 becomes 154, and the
  // content's 365 becomes 449. The field's height is an exception: 21 would scale to 26, but the
  // row expects 24.
  void geometry() {
    QFETCH(int, density);
    QFETCH(int, pixelSize);
    QFETCH(int, textHeight);
    QFETCH(QRect, edit1);
    QFETCH(QRect, button3);
    QFETCH(QPoint, label2);
    QFETCH(QSize, range);
    QFETCH(bool, horizontalBar);
    FormWindow& w = Open(density);
    QCOMPARE(w.Density(), density);
    QCOMPARE(w.font().pixelSize(), pixelSize);
    QCOMPARE(w.Edit1()->font().pixelSize(), pixelSize);
    QCOMPARE(w.TextHeight(), textHeight);
    QCOMPARE(w.Edit1()->geometry(), edit1);
    QCOMPARE(w.Button3()->geometry(), button3);
    QCOMPARE(w.Label2()->pos(), label2);
    QCOMPARE(w.Label2()->height(), textHeight);
    QCOMPARE(w.Content()->size(), range);
    // The window itself is never scaled; without a window manager the
    // frame is empty and the client area is the whole outer size.
    // Wayland gives a client no say over its position: there the outer size
    // alone is checked, once the decoration's frame is fitted.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
      QTRY_COMPARE(w.frameGeometry().size(), QSize(405, 163));
    } else {
      QCOMPARE(w.frameGeometry(), QRect(192, 107, 405, 163));
    }
    // The content is 365 or 449 wide against an outer width of 405, so the bar is expected at 120
    // dpi but not at 96. The check retries because the bar's visibility may settle after the
    // window is shown.
    QTRY_COMPARE(w.ScrollArea()->horizontalScrollBar()->isVisible(), horizontalBar);
    // Under Wayland's client-side title bar the client area is shorter than
    // the outer size: content taller than it shows the vertical bar too.
    QTRY_COMPARE(w.ScrollArea()->verticalScrollBar()->isVisible(), range.height() > w.height());
  }

  // At 96 dpi the content is 365 by 113, and the sizes used here lie on either side of that: 364
  // is one pixel too narrow, 365 fits exactly, and a height of 100 is too low.
  void scrollBarsFollowTheClientSize() {
    FormWindow& w = Open();
    QScrollBar* h = w.ScrollArea()->horizontalScrollBar();
    QScrollBar* v = w.ScrollArea()->verticalScrollBar();
    QVERIFY(!h->isVisible());
    w.resize(364, 163);
    QTRY_VERIFY(h->isVisible());
    // The scroll range is just the hidden part of the content: with a viewport 364 wide the
    // maximum is 365 - 364 = 1.
    QCOMPARE(h->maximum(), 365 - w.ScrollArea()->viewport()->width());
    w.resize(365, 163);
    QTRY_VERIFY(!h->isVisible());
    w.resize(405, 100);
    QTRY_VERIFY(v->isVisible());
    // The vertical bar takes its width from the viewport, but 405 leaves 40 pixels to spare over
    // the content's 365, so it must not bring up the horizontal bar as well.
    QVERIFY(!h->isVisible());
    w.resize(405, 163);
    QTRY_VERIFY(!v->isVisible());
    w.showMaximized();
    QTRY_VERIFY(w.isMaximized());
    QTRY_VERIFY(w.width() > 405);
    // The same position as in the unmaximized window: the content stays at the top left and is
    // neither centred nor stretched.
    QCOMPARE(w.Button1()->mapTo(&w, QPoint(0, 0)), QPoint(240, 24));
    QVERIFY(!h->isVisible() && !v->isVisible());
  }

  void keyboardFocusScrollsTheControlIntoView() {
    FormWindow& w = Open(120);  // content 449 wide in a 405 wide client area
    QScrollBar* h = w.ScrollArea()->horizontalScrollBar();
    QTRY_VERIFY(h->isVisible());
    QCOMPARE(h->value(), 0);
    // The focus is placed directly so that the Tab that follows is the one step under test.
    w.Edit3()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w.Edit3(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.Button1());
    const QRect shown = w.ScrollArea()->viewport()->rect();
    // Mapped into the viewport's coordinates, which include the current scroll offset; the
    // button's geometry within the content would not show whether it is visible.
    const QRect button(w.Button1()->mapTo(w.ScrollArea()->viewport(), QPoint(0, 0)),
                       w.Button1()->size());
    QVERIFY(shown.contains(button));
    // Shows that the view really moved, which the check above would not tell for a button that was
    // visible from the start.
    QVERIFY(h->value() > 0);
  }

  void firstFocusSelectsEdit1AndTypingReplacesIt() {
    FormWindow& w = Open();
    QCOMPARE(QApplication::focusWidget(), w.Edit1());
    QCOMPARE(w.Edit1()->selectedText(), QString("0"));
    // The typed digit replaces the selected "0"; without the selection the field would end up with
    // two characters.
    QTest::keyClick(w.Edit1(), Qt::Key_5);
    QCOMPARE(w.Edit1()->text(), QString("5"));
  }

  void laterActivationDoesNotSelectAgain() {
    FormWindow& w = Open();
    // End drops the selection made by the first focus, so a selection found after the window is
    // activated again could only come from that activation.
    QTest::keyClick(w.Edit1(), Qt::Key_End);
    QVERIFY(!w.Edit1()->hasSelectedText());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
      // A Wayland program cannot activate its own windows: the compositor
      // activates the one it maps, and the one below when that one goes.
      QTRY_VERIFY(other.isActiveWindow());
      other.hide();
    } else {
      w.activateWindow();
    }
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.Edit1());
    QVERIFY(!w.Edit1()->hasSelectedText());
  }

  void mouseClickPlacesCaretTabSelectsAll() {
    FormWindow& w = Open();
    w.Edit2()->setText("12345");
    // Four pixels from the right edge lies beyond the short text, so the caret lands after the
    // last character, at position 5.
    QTest::mouseClick(w.Edit2(), Qt::LeftButton, {}, QPoint(w.Edit2()->width() - 4, 10));
    QCOMPARE(QApplication::focusWidget(), w.Edit2());
    QVERIFY(!w.Edit2()->hasSelectedText());
    QCOMPARE(w.Edit2()->cursorPosition(), 5);
    w.Edit1()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w.Edit1(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.Edit2());
    QCOMPARE(w.Edit2()->selectedText(), QString("12345"));
    // Reached backwards by an arrow key from Button1: selected too.
    w.Edit3()->setText("777");
    w.Button1()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w.Button1(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), w.Edit3());
    QCOMPARE(w.Edit3()->selectedText(), QString("777"));
  }

  // Keys and modifiers travel as plain ints, and keys() casts them back. An empty last column
  // means that no button may be clicked.
  void keys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("clicked");  // the button clicked, or empty
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    auto row = [](const char* name, const char* start, int key, int mods, const char* after,
                  const char* clicked) {
      QTest::newRow(name) << QString(start) << key << mods << QString(after) << QString(clicked);
    };
    row("Tab field", "Edit1", Qt::Key_Tab, none, "Edit2", "");
    row("Tab to buttons", "Edit3", Qt::Key_Tab, none, "Button1", "");
    row("Tab wraps", "Button3", Qt::Key_Tab, none, "Edit1", "");
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab, so the backward
    // rows must send that key.
    row("Shift+Tab wraps", "Edit1", Qt::Key_Backtab, shift, "Button3", "");
    row("Shift+Tab button", "Button1", Qt::Key_Backtab, shift, "Edit3", "");
    row("Ctrl+Tab field", "Edit2", Qt::Key_Tab, ctrl, "Edit2", "");
    row("Ctrl+Tab button", "Button2", Qt::Key_Tab, ctrl, "Button2", "");
    row("Alt+Tab", "Edit1", Qt::Key_Tab, alt, "Edit1", "");
    row("Left in field", "Edit2", Qt::Key_Left, none, "Edit2", "");
    row("Down in field", "Edit1", Qt::Key_Down, none, "Edit1", "");
    row("Right Button1", "Button1", Qt::Key_Right, none, "Button2", "");
    row("Down Button1", "Button1", Qt::Key_Down, none, "Button2", "");
    row("Up Button1", "Button1", Qt::Key_Up, none, "Edit3", "");
    row("Left Button1", "Button1", Qt::Key_Left, none, "Edit3", "");
    row("Right Button3 wraps", "Button3", Qt::Key_Right, none, "Edit1", "");
    row("Down Button3 wraps", "Button3", Qt::Key_Down, none, "Edit1", "");
    row("Ctrl+Down Button2", "Button2", Qt::Key_Down, ctrl, "Button3", "");
    row("Alt+Down Button2", "Button2", Qt::Key_Down, alt, "Button2", "");
    row("Enter field", "Edit1", Qt::Key_Return, none, "Edit1", "");
    row("Enter Button2", "Button2", Qt::Key_Return, none, "Button2", "Button2");
    // The keypad's Enter is a key code of its own, Key_Enter, while the main one is Key_Return;
    // both must click the focused button.
    row("Keypad Enter Button1", "Button1", Qt::Key_Enter, Qt::KeypadModifier, "Button1", "Button1");
    row("Shift+Enter", "Button2", Qt::Key_Return, shift, "Button2", "");
    row("Ctrl+Enter", "Button2", Qt::Key_Return, ctrl, "Button2", "");
    row("Alt+Enter", "Button3", Qt::Key_Return, alt, "Button3", "");
    row("Space Button3", "Button3", Qt::Key_Space, none, "Button3", "Button3");
    row("Escape field", "Edit2", Qt::Key_Escape, none, "Edit2", "");
    row("Escape button", "Button1", Qt::Key_Escape, none, "Button1", "");
    row("Alt+letter", "Button1", Qt::Key_R, alt, "Button1", "");
    // The system's keys pass on: the button neither goes down nor moves the
    // focus on them.
    row("Alt+Space button", "Button2", Qt::Key_Space, alt, "Button2", "");
    row("Alt+Left button", "Button1", Qt::Key_Left, alt, "Button1", "");
    row("Alt+Right button", "Button3", Qt::Key_Right, alt, "Button3", "");
    row("F10 button", "Button1", Qt::Key_F10, none, "Button1", "");
    row("Alt+F4 field", "Edit1", Qt::Key_F4, alt, "Edit1", "");
  }

  void keys() {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focusAfter);
    QFETCH(QString, clicked);
    FormWindow& w = Open();
    // Inputs from which each button computes a result of its own: Button1
    // writes 4 into Edit2, Button2 4 into Edit3, Button3 0.25 into Edit1.
    w.Edit1()->setText("1");
    w.Edit2()->setText("2");
    w.Edit3()->setText("16");
    QWidget* from = ByName(start);
    from->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), from);
    QTest::keyClick(from, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QStringList calculated;
    if (w.Edit2()->text() == "4") calculated << "Button1";
    if (w.Edit3()->text() == "4") calculated << "Button2";
    if (w.Edit1()->text() == "0.25") calculated << "Button3";
    QCOMPARE(calculated.join(','), clicked);
  }

  // Left moves the caret from 3 to 2 and Space is then typed there, giving "12 3": in a field
  // these keys edit text, while on a button they move the focus or click.
  void caretKeysEditTheFieldOnly() {
    FormWindow& w = Open();
    w.Edit2()->setText("123");
    w.Edit2()->setFocus(Qt::MouseFocusReason);
    w.Edit2()->setCursorPosition(3);
    QTest::keyClick(w.Edit2(), Qt::Key_Left);
    QCOMPARE(w.Edit2()->cursorPosition(), 2);
    QTest::keyClick(w.Edit2(), Qt::Key_Space);
    QCOMPARE(w.Edit2()->text(), QString("12 3"));
  }

  void upAndDownMoveTheCaretAsLeftAndRight_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("sameAs");
    QTest::addColumn<int>("modifiers");
    // Position 3 is just after the space, so one step back selects " " and one step on selects
    // "4", while a word step reaches 0 or 5.
    QTest::addColumn<int>("caret");  // after the key, from "12 45" with the caret at 3
    QTest::addColumn<QString>("selected");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::Key_Left) << none << 2 << "";
    QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::Key_Right) << none << 4 << "";
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << int(Qt::Key_Left) << shift << 2 << " ";
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << int(Qt::Key_Right) << shift << 4 << "4";
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << int(Qt::Key_Left) << ctrl << 0 << "";
    QTest::newRow("Ctrl+Shift+Down")
        << int(Qt::Key_Down) << int(Qt::Key_Right) << (ctrl | shift) << 5 << "45";
    QTest::newRow("keypad Up") << int(Qt::Key_Up) << int(Qt::Key_Left) << int(Qt::KeypadModifier)
                               << 2 << "";
  }

  // Presses the plain arrow and then the key under test from the same start, and compares both
  // outcomes. The fixed caret and selection columns are needed too, since comparing the two alone
  // would pass if both did nothing.
  void upAndDownMoveTheCaretAsLeftAndRight() {
    QFETCH(int, key);
    QFETCH(int, sameAs);
    QFETCH(int, modifiers);
    QFETCH(int, caret);
    QFETCH(QString, selected);
    FormWindow& w = Open();
    const auto press = [&](int k) {
      // The start state is rebuilt for each press. The caret is set last because setText() moves
      // it to the end of the text.
      w.Edit2()->setText("12 45");
      w.Edit2()->setFocus(Qt::MouseFocusReason);
      w.Edit2()->setCursorPosition(3);
      QTest::keyClick(w.Edit2(), static_cast<Qt::Key>(k), Qt::KeyboardModifiers(modifiers));
      return std::pair(w.Edit2()->cursorPosition(), w.Edit2()->selectedText());
    };
    const auto byArrow = press(sameAs);
    const auto byKey = press(key);
    QCOMPARE(QApplication::focusWidget(), w.Edit2());
    QCOMPARE(byKey.first, caret);
    QCOMPARE(byKey.second, selected);
    QCOMPARE(byKey, byArrow);
    QCOMPARE(w.Edit2()->text(), QString("12 45"));
    QCOMPARE(w.ScrollArea()->verticalScrollBar()->value(), 0);
  }

  // Each caption fits inside its control at every usual density: a button's
  // caption within the room the style leaves inside its frame and text
  // margins, a label's caption before its row's field begins.
  void captionsFitTheirControls_data() {
    QTest::addColumn<int>("density");
    for (const int d : {96, 120, 144, 192})
      QTest::newRow(qPrintable(QString("%1 dpi").arg(d))) << d;
  }

  void captionsFitTheirControls() {
    QFETCH(int, density);
    FormWindow& w = Open(density);
    for (QPushButton* b : {w.Button1(), w.Button2(), w.Button3()}) {
      // The option's text is left empty and the contents size is zero, so the width the style
      // returns is what it adds around a caption. Subtracting it from the button's width gives the
      // room for the text.
      QStyleOptionButton bare;
      bare.initFrom(b);
      const int margins =
          b->style()->sizeFromContents(QStyle::CT_PushButton, &bare, QSize(0, 0), b).width();
      const int caption = QFontMetrics(b->font()).horizontalAdvance(b->text());
      const int room = b->width() - margins;
      qInfo("%d dpi %s: caption %d, room %d of %d", density, qPrintable(b->objectName()), caption,
            room, b->width());
      QVERIFY2(caption <= room, qPrintable(b->objectName()));
    }
    const std::pair<QLabel*, QLineEdit*> rows[] = {
        {w.Label1(), w.Edit1()}, {w.Label2(), w.Edit2()}, {w.Label3(), w.Edit3()}};
    for (const auto& [label, edit] : rows) {
      const int caption = QFontMetrics(label->font()).horizontalAdvance(label->text());
      QVERIFY2(caption <= label->width(), qPrintable(label->objectName()));
      // QRect::right() is the last column inside the rectangle, so a label ending at 103 may touch
      // a field starting at 104 without overlapping it.
      QVERIFY2(label->geometry().right() < edit->geometry().left(),
               qPrintable(label->objectName()));
    }
  }

  // A single-line field pastes the text before the first line break (LF or
  // CR LF, as the Windows edit control), by every route a paste takes.
  void pasteKeepsTheFirstLine_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("field");
    QTest::newRow("line end") << "12\n"
                              << "12";
    QTest::newRow("CR LF") << "12\r\n"
                           << "12";
    QTest::newRow("CR LF inside") << "x\r\ny"
                                  << "x";
    // A CR without an LF does not count as a line break, so the text after it is kept.
    QTest::newRow("lone CR stays") << "12\r34"
                                   << "12\r34";
    QTest::newRow("two lines") << "1e3\n7"
                               << "1e3";
    // Nothing stands before the first break, yet the paste still replaces the selected text, so
    // the field ends up empty.
    QTest::newRow("blank first line") << "\n12"
                                      << "";
    QTest::newRow("one line") << "12"
                              << "12";
    QTest::newRow("tab stays") << "1\t2\n"
                               << "1\t2";
  }

  // Takes the same clipboard text through Ctrl+V, Shift+Insert, the context menu and a drop, and
  // expects the same cut from each route.
  void pasteKeepsTheFirstLine() {
    QFETCH(QString, clipboard);
    QFETCH(QString, field);
    FormWindow& w = Open();
    QApplication::clipboard()->setText(clipboard);
    QLineEdit* edit = w.Edit1();  // focused, its "0" selected
    QCOMPARE(edit->selectedText(), QString("0"));

    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), field);

    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit->text(), field);

    // The Paste of the field's context menu.
    edit->setText("0");
    edit->selectAll();
    QContextMenuEvent menuRequest(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &menuRequest);
    // The menu opens as a popup without blocking the test, so the test waits for it and then works
    // on its actions directly.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
      // Matched by its beginning because Qt may append the shortcut to the action's text; the "&"
      // marks the mnemonic and is part of the string.
      if (action->text().startsWith("&Paste")) paste = action;
    }
    QVERIFY(paste != nullptr);
    paste->trigger();
    // Triggering the action from code does not close the popup, which would otherwise stay open
    // and keep taking input.
    menu->close();
    QCOMPARE(edit->text(), field);

    // A drop of the same text at the end of Edit2's "5".
    w.Edit2()->setText("5");
    // The drag events hold a plain pointer to this object, so it must outlive all three of them.
    QMimeData dragged;
    dragged.setText(clipboard);
    // Near the right edge, past the "5", so the text is dropped behind it: "12\r\n" must give
    // "512".
    const QPointF end(w.Edit2()->width() - 4, w.Edit2()->height() / 2);
    QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(w.Edit2(), &enter);
    QDragMoveEvent move(end.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(w.Edit2(), &move);
    QDropEvent drop(end, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(w.Edit2(), &drop);
    QCOMPARE(w.Edit2()->text(), "5" + field);
  }

  // No button is the default while a field has the focus; once a button has it, that one alone is
  // the default.
  void defaultButtonFollowsFocus() {
    FormWindow& w = Open();
    QPushButton* buttons[] = {w.Button1(), w.Button2(), w.Button3()};
    for (QPushButton* b : buttons) QVERIFY(!b->isDefault());
    QTest::keyClick(w.Edit1(), Qt::Key_Tab);
    QTest::keyClick(w.Edit2(), Qt::Key_Tab);
    QTest::keyClick(w.Edit3(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.Button1());
    QVERIFY(w.Button1()->isDefault() && !w.Button2()->isDefault() && !w.Button3()->isDefault());
    QTest::keyClick(w.Button1(), Qt::Key_Down);
    QVERIFY(!w.Button1()->isDefault() && w.Button2()->isDefault() && !w.Button3()->isDefault());
    QTest::mouseClick(w.Edit3(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.Edit3());
    for (QPushButton* b : buttons) QVERIFY(!b->isDefault());
  }

  // The expected values are sqrt(10 * 40) = 20, 10 * 10 / 5 = 20, 10 * 10 / -5 = -20 and 10 * 10 /
  // 20 = 5. The rows also repeat the two inputs, which must come back unchanged.
  void clicksWriteResults_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("before");  // Edit1, Edit2, Edit3
    QTest::addColumn<QStringList>("after");
    QTest::newRow("voltage") << "Button1" << QStringList{"10", "0", "40"}
                             << QStringList{"10", "20", "40"};
    QTest::newRow("power") << "Button2" << QStringList{"5", "10", "0"}
                           << QStringList{"5", "10", "20"};
    QTest::newRow("negative resistance power")
        << "Button2" << QStringList{"-5", "10", "0"} << QStringList{"-5", "10", "-20"};
    QTest::newRow("resistance") << "Button3" << QStringList{"0", "10", "20"}
                                << QStringList{"5", "10", "20"};
    // The root, 1.41421356237309505, is expected rounded to 1.4142135623731.
    QTest::newRow("root of 2") << "Button1" << QStringList{"2", "0", "1"}
                               << QStringList{"2", "1.4142135623731", "1"};
  }

  void clicksWriteResults() {
    QFETCH(QString, button);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    FormWindow& w = Open();
    QLineEdit* edits[] = {w.Edit1(), w.Edit2(), w.Edit3()};
    for (int i = 0; i < 3; ++i) edits[i]->setText(before[i]);
    auto* b = static_cast<QPushButton*>(ByName(button));
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), b);
    for (int i = 0; i < 3; ++i) QCOMPARE(edits[i]->text(), after[i]);
    QVERIFY(boxes_->shown.empty());
    // Enter on the focused button repeats the calculation.
    edits[0]->setText(before[0]);
    edits[1]->setText(before[1]);
    edits[2]->setText(before[2]);
    QTest::keyClick(b, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QCOMPARE(edits[i]->text(), after[i]);
  }

  // The zero rows differ: 5 * 5 / 0 is a division by zero, but 0 * 0 / 0 is an invalid operation.
  // In the overflow row 1e200 * 1e200 is 1e400, beyond the range of a double. The result fields
  // start with 7, 9 or 3, so that overwriting them would show.
  void failingCalculationChangesNothing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("shown");
    QTest::newRow("not a number") << "Button1" << QStringList{"10", "7", "abc"}
                                  << "'abc' is not a valid floating point value.";
    QTest::newRow("zero divide") << "Button2" << QStringList{"0", "5", "9"}
                                 << "Floating point division by zero.";
    QTest::newRow("zero by zero") << "Button3" << QStringList{"3", "0", "0"}
                                  << "Invalid floating point operation.";
    QTest::newRow("overflow") << "Button1" << QStringList{"1e200", "7", "1e200"}
                              << "Floating point overflow.";
  }

  void failingCalculationChangesNothing() {
    QFETCH(QString, button);
    QFETCH(QStringList, fields);
    QFETCH(QString, shown);
    FormWindow& w = Open();
    QLineEdit* edits[] = {w.Edit1(), w.Edit2(), w.Edit3()};
    for (int i = 0; i < 3; ++i) edits[i]->setText(fields[i]);
    auto* b = static_cast<QPushButton*>(ByName(button));
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(boxes_->shown.size(), std::size_t{1});
    QCOMPARE(boxes_->shown[0].kind, ohm::BoxKind::ErrorBox);
    QCOMPARE(QString::fromStdString(boxes_->shown[0].text), shown);
    QCOMPARE(QString::fromStdString(boxes_->shown[0].caption), QStringLiteral("ohmcalc"));
    for (int i = 0; i < 3; ++i) QCOMPARE(edits[i]->text(), fields[i]);
    QCOMPARE(QApplication::focusWidget(), b);
    // The next valid calculation works as usual.
    edits[0]->setText("10");
    edits[1]->setText("10");
    edits[2]->setText("40");
    w.Button1()->click();
    QCOMPARE(w.Edit2()->text(), QString("20"));
  }

  void sameTextKeepsTheSelection() {
    FormWindow& w = Open();
    w.Edit1()->setText("10");
    w.Edit3()->setText("40");
    // Already the text that sqrt(10 * 40) gives, so the first click has nothing new to write and
    // the selection must survive.
    w.Edit2()->setText("20");
    w.Edit2()->setFocus(Qt::MouseFocusReason);
    w.Edit2()->setSelection(0, 1);
    w.Button1()->click();  // no focus change: the field keeps the focus
    QCOMPARE(w.Edit2()->text(), QString("20"));
    QCOMPARE(w.Edit2()->selectedText(), QString("2"));
    // A different result replaces the text (and with it the selection).
    w.Edit3()->setText("90");
    w.Button1()->click();
    // sqrt(10 * 90) = 30 differs from the text shown, so this time it is written.
    QCOMPARE(w.Edit2()->text(), QString("30"));
    QVERIFY(!w.Edit2()->hasSelectedText());
  }
};

}  // namespace

// The include below brings in the moc output for the class, needed here because a class with
// Q_OBJECT is defined in a source file rather than in a header.
OHM_QTEST_MAIN(FormWindowTest)
#include "form_window_test.moc"
