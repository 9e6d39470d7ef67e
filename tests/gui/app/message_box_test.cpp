// The program's message box with messages of every length, fitted by the
// window heart to what Qt measures: a long one wraps onto several lines and
// is shown whole; one longer than the screen holds is shown up to the
// screen's height. On the offscreen platform (its screen 800 x 600).
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include "form/window_controller.h"
#include "shell/qt/app/message_box.h"
#include "wayland_safe_test_main.h"

namespace {

// The text without the breaks of its lines (and without its spaces, which a
// break takes the place of).
QString Unbroken(QString text) { return text.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')); }

// What the program's boxes measure.
class QtBoxMeasure : public ohm::BoxShell {
 public:
  [[nodiscard]] ohm::Size TextExtent(ohm::Face /*face*/, std::string_view text) const override {
    return ohm::qt::BoxTextExtent(text);
  }
  [[nodiscard]] ohm::BoxFrame BoxFrameFor(ohm::BoxKind /*kind*/) const override {
    return ohm::qt::MeasureBoxFrame();
  }
};

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void longMessagesWrapAndShowWhole_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("whole");  // all of it fits on the screen
    QTest::newRow("short") << "'abc' is not a valid floating point value." << true;
    QTest::newRow("300 digits quoted")
        << "'" + QString(300, '9') + "' is not a valid floating point value." << true;
    QTest::newRow("long words and spaces")
        << QString("'%1 %2' is not a valid floating point value.")
               .arg(QString(120, '1'), QString(150, 'x'))
        << true;
    QTest::newRow("32767 digits") << "'" + QString(32767, '9') +
                                         "' is not a valid floating point value."
                                  << false;
  }

  void longMessagesWrapAndShowWhole() {
    QFETCH(QString, message);
    QFETCH(bool, whole);
    const QtBoxMeasure measure;
    ohm::BoxController boxes(measure, {.applicationTitle = "ohmcalc"});
    const ohm::Command fitted =
        boxes.Show(ohm::BoxKind::ErrorBox, message.toStdString(), "ohmcalc");
    const auto box = ohm::qt::MakeMessageBox({QString::fromStdString(fitted.text),
                                              "ohmcalc",
                                              QMessageBox::Critical,
                                              QMessageBox::Ok,
                                              {}});
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QRect screen = box->screen()->availableGeometry();
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), QString::fromStdString(fitted.text));
    const QString shown = Unbroken(label->text());
    if (whole) {
      QCOMPARE(shown, Unbroken(message));
    } else {
      QVERIFY(shown.endsWith(QChar(0x2026)));
      QVERIFY(Unbroken(message).startsWith(shown.chopped(1)));
      QVERIFY(shown.size() > 1000);
    }
    // The label has the room its lines need, no line is wider than 5/8 of
    // the screen, and the box fits the screen.
    QVERIFY2(label->sizeHint().width() <= label->width() &&
                 label->sizeHint().height() <= label->height(),
             qPrintable(QString("label %1 x %2 needs %3 x %4")
                            .arg(label->width())
                            .arg(label->height())
                            .arg(label->sizeHint().width())
                            .arg(label->sizeHint().height())));
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
      QVERIFY(QFontMetrics(label->font()).horizontalAdvance(line) <= screen.width() * 5 / 8);
    }
    QVERIFY2(box->frameGeometry().width() <= screen.width() &&
                 box->frameGeometry().height() <= screen.height(),
             qPrintable(QString("box %1 x %2").arg(box->width()).arg(box->height())));
    if (message.size() > 200) {
      QVERIFY(label->height() > 3 * label->fontMetrics().height());  // several lines
    }
  }
};

}  // namespace

OHM_QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
