// The program's message box with messages of every length: a long one wraps
// onto several lines and is shown whole; one longer than the screen holds is
// shown up to the screen's height. On the offscreen platform (its screen
// 800 x 600).
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include "shell/qt/app/message_box.h"
#include "wayland_safe_test_main.h"

namespace {

QString WithoutBreaks(QString text) { return text.remove(QChar(0x200B)); }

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
    const auto box = ohm::qt::MakeMessageBox({message, "ohmcalc"});
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QRect screen = box->screen()->availableGeometry();
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    QVERIFY(label != nullptr);
    const QString shown = WithoutBreaks(label->text());
    if (whole) {
      QCOMPARE(shown, message);
    } else {
      QVERIFY(shown.endsWith(QChar(0x2026)));
      QVERIFY(message.startsWith(shown.chopped(1)));
      QVERIFY(shown.size() > 1000);
    }
    // The label has the room its wrapped text needs, and the box fits the
    // screen.
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QString("label %1 x %2 needs %3")
                            .arg(label->width())
                            .arg(label->height())
                            .arg(label->heightForWidth(label->width()))));
    const int lineWidth =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, label->width(), 1 << 24), Qt::TextWordWrap, label->text())
            .width();
    QVERIFY(lineWidth <= label->width());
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
