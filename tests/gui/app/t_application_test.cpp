// The application object, its boxes and the run of the program. Boxes go
// through a recording presenter, except in the tests that show the real one.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <csignal>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/math_report.h"
#include "form/Unit1.h"
#include "form/click_effects.h"
#include "platform/platform.h"
#include "shell/qt/app/message_box.h"
#include "shell/qt/app/qt_translations.h"
#include "shell/qt/app/run_application.h"
#include "shell/qt/app/t_application.h"
#include "wayland_safe_test_main.h"

namespace ohm::qt {
namespace {

// Boxes as the program would have shown them.
struct BoxRecorder {
  std::vector<MessageBoxRequest> boxes;
  // The returned function points back at this recorder, which must therefore outlive the
  // application object using it. It returns at once without a modal loop, so a test can look at
  // the boxes right after the call.
  MessageBoxPresenter Presenter() {
    return [this](const MessageBoxRequest& request) { boxes.push_back(request); };
  }
};

// A stand-in main window: a field and a button that counts its clicks.
class TestWindow : public QWidget {
 public:
  explicit TestWindow(ClickBoxes boxes = {}) : boxes_(std::move(boxes)) {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(QStringLiteral("0"), this);
    button = new QPushButton(QStringLiteral("Go"), this);
    layout->addWidget(edit);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
  }
  // Runs a click whose calculation is `calculation` over the one field (as
  // all three), and shows its effects as the real window does.
  void Click(const Calculations::Calculation& calculation) {
    const OneField texts(*edit);
    RunClick(ClickHandler::Button1Click, texts, {boxes_.boxes->Texts().applicationTitle},
             [this](const ClickEffect& effect) {
               if (effect.kind == ClickEffect::Kind::kFieldWritten) {
                 edit->setText(QString::fromStdString(effect.text));
               } else {
                 boxes_.apply(boxes_.boxes->Show(effect.kind == ClickEffect::Kind::kReportBox
                                                     ? BoxKind::ReportBox
                                                     : BoxKind::ErrorBox,
                                                 effect.text, effect.caption));
               }
             },
             {calculation, calculation, calculation});
  }
  // A click whose calculation throws `error`.
  void FailWith(const std::exception_ptr& error) {
    Click([&error](std::string_view, std::string_view) -> std::string {
      std::rethrow_exception(error);
    });
  }

  QLineEdit* edit = nullptr;
  QPushButton* button = nullptr;
  int clicks = 0;

 private:
  class OneField : public FormFields {
   public:
    explicit OneField(const QLineEdit& edit) : edit_(edit) {}
    [[nodiscard]] std::string Text(ControlId /*field*/) const override {
      return edit_.text().toStdString();
    }
    // Empty because the new text reaches the line edit through the kFieldWritten branch of Click.
    void SetText(ControlId /*field*/, const std::string& /*text*/) override {}

   private:
    const QLineEdit& edit_;
  };

  ClickBoxes boxes_;
};

// Runs fn once the event loop of the box (or of the program) is running.
void Soon(std::function<void()> fn) { QTimer::singleShot(0, qApp, std::move(fn)); }

// Runs checks on the modal box once its loop is running. A check that fails
// inside returns from `checks` early; every box still open is closed then, so
// that its loop ends and the test fails at once instead of at its time-out.
void WhenBoxIsOpen(std::function<void(QMessageBox& box)> checks) {
  Soon([checks = std::move(checks)] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      checks(*box);
    } else {
      // This records the failure but does not leave the lambda, so the clean-up loop below still
      // runs.
      QTest::qFail("no modal box is open", __FILE__, __LINE__);
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* open = qobject_cast<QMessageBox*>(widget);
      // A box that the checks have already closed is hidden by now and must not be finished a
      // second time.
      if (open != nullptr && open->isVisible()) {
        open->done(QMessageBox::Ok);
      }
    }
  });
}

}  // namespace

class TApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void titleComesFromTheProgramPath() {
    BoxRecorder recorder;
    const TApplication app(*qApp, "/usr/bin/ohmcalc", recorder.Presenter());
    QCOMPARE(app.Title(), QStringLiteral("ohmcalc"));
    const TApplication dotted(*qApp, "/opt/Ohm.Meter.exe", recorder.Presenter());
    // The title ends at the first dot of the file name, not the last: "Ohm.Meter.exe" gives "Ohm",
    // not "Ohm.Meter".
    QCOMPARE(dotted.Title(), QStringLiteral("Ohm"));
    // Still the first name after an object titled "Ohm" was made, so the Qt application name does
    // not follow the latest title.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("ohmcalc"));
  }

  void iconIsTheProgramsOwn() {
    BoxRecorder recorder;
    const TApplication app(*qApp, "/usr/bin/ohmcalc", recorder.Presenter());
    QVERIFY(!app.Icon().isNull());
    const QImage image = app.Icon().pixmap(32, 32).toImage();
    // The pixel positions below hold for a 32 x 32 image, so the size is settled first.
    QCOMPARE(image.size(), QSize(32, 32));
    // The omega's navy at the top centre, the resistor's body below it.
    QCOMPARE(image.pixelColor(15, 2), QColor(0, 0, 128));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
  }

  // Qt's own texts follow the user's language: a field's context menu is
  // Russian on a Russian desktop; English stays English.
  void qtTextsFollowTheUsersLanguage() {
    const auto menuTexts = [] {
      QLineEdit edit;
      const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
      QStringList texts;
      for (const QAction* action : menu->actions()) {
        texts << action->text().section(QLatin1Char('\t'), 0, 0);
      }
      return texts;
    };
    {
      const auto russian = InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
      if (russian == nullptr) {
        if (qEnvironmentVariableIsSet("CI")) {
          QFAIL("Qt's Russian texts (qt6-translations-l10n) are not installed");
        }
        QSKIP("Qt's Russian texts (qt6-translations-l10n) are not installed");
      }
      const QStringList texts = menuTexts();
      QVERIFY2(texts.contains(QStringLiteral("В&ставить")), qPrintable(texts.join('|')));
      QVERIFY2(texts.contains(QStringLiteral("&Копировать")), qPrintable(texts.join('|')));
    }
    // The translator is gone with its owner.
    QVERIFY(menuTexts().contains(QStringLiteral("&Paste")));
    const auto english = InstallQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(menuTexts().contains(QStringLiteral("&Paste")));
  }

  // A full stop is added after a closing letter and left out after a full stop, a parenthesis or a
  // hyphen. The Cyrillic row ends in a letter that takes two bytes in UTF-8, so looking at the
  // last byte alone would not do. An empty message must stay empty instead of becoming a lone full
  // stop.
  void showErrorAppliesThePeriodRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("convert") << "'abc' is not a valid floating point value"
                             << "'abc' is not a valid floating point value.";
    QTest::newRow("overflow") << "Floating point overflow"
                              << "Floating point overflow.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("hyphen") << "x-"
                            << "x-";
    QTest::newRow("Cyrillic") << QStringLiteral("Ошибка") << QStringLiteral("Ошибка.");
    QTest::newRow("empty") << ""
                           << "";
  }
  void showErrorAppliesThePeriodRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    BoxRecorder recorder;
    TApplication app(*qApp, "/usr/bin/ohmcalc", recorder.Presenter());
    app.ShowError(Exception(message.toStdString()));
    // Checked before front(), which is undefined on an empty vector.
    QCOMPARE(recorder.boxes.size(), 1U);
    const MessageBoxRequest& box = recorder.boxes.front();
    QCOMPARE(box.text, shown);
    QCOMPARE(box.caption, QStringLiteral("ohmcalc"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  void handleErrorSilentForAbortShowsTheRest() {
    BoxRecorder recorder;
    TApplication app(*qApp, "/usr/bin/ohmcalc", recorder.Presenter());
    app.HandleError(std::make_exception_ptr(EAbort()));
    QCOMPARE(recorder.boxes.size(), 0U);

    app.HandleError(std::make_exception_ptr(EZeroDivide(kStatusFloatDivideByZero)));
    QCOMPARE(recorder.boxes.size(), 1U);
    QCOMPARE(recorder.boxes.back().text, QStringLiteral("Floating point division by zero."));

    // Not an Exception: the generic report, captioned with the title.
    app.HandleError(std::make_exception_ptr(std::runtime_error("disk full")));
    QCOMPARE(recorder.boxes.size(), 2U);
    QCOMPARE(recorder.boxes.back().text, QStringLiteral("disk full"));
    QCOMPARE(recorder.boxes.back().caption, QStringLiteral("ohmcalc"));
  }

  void handleErrorReleasesTheMouseGrab() {
    BoxRecorder recorder;
    TApplication app(*qApp, "/usr/bin/ohmcalc", recorder.Presenter());
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.button->grabMouse();
    QCOMPARE(QWidget::mouseGrabber(), window.button);
    app.HandleError(std::make_exception_ptr(EConvertError("x")));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    // A click's error box does the same.
    window.button->grabMouse();
    app.Apply(app.Boxes().boxes->Show(BoxKind::ErrorBox, "x.", "ohmcalc"));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
  }

  void realBoxIsModalAndGivesActivationBack() {
    TApplication app(*qApp, "/usr/bin/ohmcalc", ShowModalMessageBox);
    TestWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // On Wayland the compositor activates the window a moment after mapping.
    QTRY_VERIFY(window.isActiveWindow());
    // Focus is set once the window is active, since focusWidget() reports a widget of the active
    // window.
    window.button->setFocus();
    QCOMPARE(QApplication::focusWidget(), window.button);

    bool seen = false;
    // Queued ahead of ShowError, which does not return until the box is closed.
    WhenBoxIsOpen([&](QMessageBox& openBox) {
      QMessageBox* box = &openBox;
      seen = true;
      QCOMPARE(box->windowTitle(), QStringLiteral("ohmcalc"));
      QCOMPARE(box->text(), QStringLiteral("'abc' is not a valid floating point value."));
      QCOMPARE(box->icon(), QMessageBox::Critical);
      QCOMPARE(box->buttons().size(), 1);
      QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
      QCOMPARE(box->windowModality(), Qt::ApplicationModal);
      // The main window takes no input while the box is open: a click and a
      // key press delivered by the window system are held back.
      QWindow* handle = window.windowHandle();
      const QPoint centre = window.button->mapTo(&window, window.button->rect().center());
      // Sent to the QWindow, because an event given straight to the button would bypass the modal
      // block. The button has the focus, so an unblocked Space would press it as well.
      QTest::mouseClick(handle, Qt::LeftButton, {}, centre);
      QTest::keyClick(handle, Qt::Key_Space);
      QCOMPARE(window.clicks, 0);
      // Ctrl+C copies caption and text, as the boxes of Windows do.
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      const QString copied = QGuiApplication::clipboard()->text();
      // The line breaks in the pattern require the caption to stand on a line of its own, not
      // merely to occur somewhere.
      QVERIFY2(copied.contains(QStringLiteral("\nohmcalc\n")), qPrintable(copied));
      QVERIFY2(copied.contains(QStringLiteral("\n'abc' is not a valid floating point value.\n")),
               qPrintable(copied));
      // Ends the box's loop, which lets the ShowError call below return.
      box->button(QMessageBox::Ok)->click();
    });
    app.ShowError(EConvertError("'abc' is not a valid floating point value"));
    // A failed QCOMPARE inside the lambda leaves just the lambda, so the failure has to be picked
    // up again here.
    if (QTest::currentTestFailed()) {
      return;
    }
    QVERIFY(seen);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The window system hands activation back asynchronously, hence the retrying form.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), window.button);
    // And input reaches it again.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      window.button->mapTo(&window, window.button->rect().center()));
    // Exactly 1 also shows that the click and key press held back earlier were dropped, not
    // delivered late.
    QCOMPARE(window.clicks, 1);
  }

  void failedStartShowsTheBoxAndExitsOne_data() {
    QTest::addColumn<bool>("isException");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Exception") << true << "The window's layout can't be read.";
    QTest::newRow("anything else") << false << "";
  }
  void failedStartShowsTheBoxAndExitsOne() {
    QFETCH(bool, isException);
    QFETCH(QString, shown);
    BoxRecorder recorder;
    bool madeWindow = false;
    const int code = RunApplication(*qApp,
                                    [&](const ClickBoxes&) -> std::unique_ptr<QWidget> {
                                      // The window exists before the throw, so the start fails
                                      // with a half-finished result that unwinding destroys.
                                      auto window = std::make_unique<TestWindow>();
                                      madeWindow = true;
                                      if (isException) {
                                        throw EConvertError("The window's layout can't be read");
                                      }
                                      // Not an Exception, so the box comes up with an empty text,
                                      // whereas HandleError shows what() for a std::runtime_error.
                                      throw std::bad_alloc();
                                    },
                                    {recorder.Presenter(), {}});
    QVERIFY(madeWindow);
    QCOMPARE(code, 1);
    QCOMPARE(recorder.boxes.size(), 1U);
    QCOMPARE(recorder.boxes.front().text, shown);
    // The application title of this test program.
    QCOMPARE(recorder.boxes.front().caption, QStringLiteral("t_application_tests"));
  }

  // Each way of ending a normal run gives exit code 0.
  void endingTheRunExitsZero_data() {
    QTest::addColumn<int>("route");
    QTest::newRow("close request") << 0;
    QTest::newRow("SIGTERM") << 1;
    QTest::newRow("SIGHUP") << 2;
    QTest::newRow("SIGINT") << 3;
    QTest::newRow("end of session (Quit)") << 4;
  }
  void endingTheRunExitsZero() {
    QFETCH(int, route);
    BoxRecorder recorder;
    QWidget* shown = nullptr;
    const int code = RunApplication(
        *qApp, [](const ClickBoxes& boxes) { return std::make_unique<TestWindow>(boxes); },
        {recorder.Presenter(), [&](TApplication&, QWidget& window) {
           shown = &window;
           // Deferred so that the request arrives while the event loop runs and has a loop to end.
           Soon([&window, route] {
             switch (route) {
               case 0:
                 window.close();
                 break;
               case 1:
                 // raise() delivers the signal before it returns. Its default action would kill
                 // the test process, so getting past this point already shows that a handler is in
                 // place.
                 std::raise(SIGTERM);
                 break;
               case 2:
                 std::raise(SIGHUP);
                 break;
               case 3:
                 std::raise(SIGINT);
                 break;
               default:
                 // What Qt's session management does when the session ends.
                 QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
                 break;
             }
           });
         }});
    // The pointer is compared but not followed: the run owns the window and may have destroyed it
    // by now.
    QVERIFY(shown != nullptr);
    QCOMPARE(code, 0);
    QCOMPARE(recorder.boxes.size(), 0U);
  }

  void signalEndsTheRunWhileABoxIsOpen() {
    // The real box is open when SIGTERM comes: both loops end, exit code 0.
    bool boxSeen = false;
    const int code = RunApplication(
        *qApp, [](const ClickBoxes& boxes) { return std::make_unique<TestWindow>(boxes); },
        {ShowModalMessageBox, [&](TApplication& app, QWidget&) {
           // Two steps are needed. The outer call runs in the program's loop, queues the inner one
           // and then blocks in ShowError; the inner one fires from the box's loop, so the signal
           // arrives with both loops active.
           Soon([&] {
             Soon([&] {
               boxSeen = QApplication::activeModalWidget() != nullptr;
               std::raise(SIGTERM);
             });
             app.ShowError(Exception("x"));
           });
         }});
    QVERIFY(boxSeen);
    QCOMPARE(code, 0);
  }

  void handlerErrorsReachTheBoxAndTheRunGoesOn() {
    BoxRecorder recorder;
    QString fieldAfterClick;
    const int code = RunApplication(
        *qApp, [](const ClickBoxes& boxes) { return std::make_unique<TestWindow>(boxes); },
        {recorder.Presenter(), [&](TApplication&, QWidget& window) {
           Soon([&] {
             // The cast holds because the factory above makes a TestWindow.
             auto& test = static_cast<TestWindow&>(window);
             test.FailWith(std::make_exception_ptr(
                 EConvertError("'abc' is not a valid floating point value")));
             // Adds no box, so the count is still 1 when the next click starts.
             test.FailWith(std::make_exception_ptr(EAbort()));
             test.Click([&](std::string_view, std::string_view) -> std::string {
               // Must show its box during the calculation, which raises the count to 2 before the
               // field is written.
               ReportMathError("sqrt", "DOMAIN");
               // The outcome travels in the returned text, because a QCOMPARE here would need a
               // plain return, which a function returning a string can't have. "report late" in
               // the field then fails the last comparison of the test.
               if (recorder.boxes.size() != 2 || test.edit->text() == QStringLiteral("NAN")) {
                 return "report late";
               }
               return "NAN";
             });
             // Read before the close, while the window is sure to exist.
             fieldAfterClick = test.edit->text();
             window.close();
           });
         }});
    QCOMPARE(code, 0);
    QCOMPARE(recorder.boxes.size(), 2U);
    QCOMPARE(recorder.boxes[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(recorder.boxes[1].text, QStringLiteral("sqrt: DOMAIN error"));
    // The file name of this test program.
    QCOMPARE(recorder.boxes[1].caption, QStringLiteral("t_application_tests"));
    QCOMPARE(recorder.boxes[1].icon, QMessageBox::Critical);
    // The report came before the field was written.
    QCOMPARE(fieldAfterClick, QStringLiteral("NAN"));
  }
};

}  // namespace ohm::qt

OHM_QTEST_MAIN(ohm::qt::TApplicationTest)
#include "t_application_test.moc"
