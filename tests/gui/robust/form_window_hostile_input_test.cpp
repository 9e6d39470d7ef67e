// Hostile field texts through the real window: the longest text a field
// holds, invalid UTF-8 and control characters pasted from the clipboard, a
// million-digit paste. Each must end in the calculation's result or in one
// error through the sink, exactly as the core computes for the text the
// field holds, with the inputs untouched; never a crash or a hang (the test's
// time limit catches a hang).
//
// The fields keep QLineEdit's default maximum of 32767 characters: the
// fields set no limit of their own, and 32767 is the toolkit's limit for a
// single-line field (as it is the Windows edit control's default), so a
// longer paste is cut to it.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/float_unit.h"
#include "core/math_report.h"
#include "core/number_text.h"
#include "core/quantity_calc.h"
#include "recorded_boxes.h"
#include "shell/qt/form/form_window.h"
#include "wayland_safe_test_main.h"

using ohm::qt::FormWindow;

namespace {

constexpr int kFieldLimit = 32767;

// What the core makes of the two texts: "OK <text>" or "<class>: <message>".
std::string CoreOutcome(const std::string& resistance, const std::string& power) {
  try {
    return "OK " + ohm::CalcVoltage(resistance, power);
  } catch (const ohm::Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
}

class FormWindowHostileInputTest : public QObject {
  Q_OBJECT

 private:
  ohm::qt::RecordedBoxes boxes_;
  std::vector<std::string> errors_;
  int reports_ = 0;
  std::unique_ptr<FormWindow> window_;

  // Puts raw bytes on the clipboard as text/plain, as another program would.
  static void SetClipboardBytes(const QByteArray& bytes) {
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain"), bytes);
    QApplication::clipboard()->setMimeData(mime);
  }

  // Replaces Edit1's text by pasting with Ctrl+V into its selected text.
  void PasteIntoResistance(const QByteArray& bytes) {
    SetClipboardBytes(bytes);
    QLineEdit* edit = window_->Edit1();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  }

  // Clicks Button1 (the voltage from Edit1 and Edit3) and checks the outcome
  // against the core's for the same texts; returns the outcome.
  std::string ClickVoltageAndCheck() {
    const std::string resistance = window_->Edit1()->text().toStdString();
    const std::string power = window_->Edit3()->text().toStdString();
    const QString voltageBefore = window_->Edit2()->text();
    const std::string expected = CoreOutcome(resistance, power);
    errors_.clear();
    const int reportsBefore = reports_;

    QTest::mouseClick(window_->Button1(), Qt::LeftButton);

    if (expected.rfind("OK ", 0) == 0) {
      [&] {
        QVERIFY2(errors_.empty(), errors_.empty() ? "" : errors_.front().c_str());
        QCOMPARE(window_->Edit2()->text().toStdString(), expected.substr(3));
      }();
    } else {
      [&] {
        QCOMPARE(errors_.size(), std::size_t{1});
        // The error box shows the message with its period (every message of
        // the core ends in a letter or a quote).
        QCOMPARE(errors_.front(), expected.substr(expected.find(": ") + 2) + ".");
        QCOMPARE(window_->Edit2()->text(), voltageBefore);
      }();
    }
    // Inputs untouched, the unit clean.
    [&] {
      QCOMPARE(window_->Edit1()->text().toStdString(), resistance);
      QCOMPARE(window_->Edit3()->text().toStdString(), power);
      const ohm::FloatUnit& unit = ohm::ThreadFloatUnit();
      QCOMPARE(unit.ControlWord(), ohm::DefaultFloatControl);
      QCOMPARE(unit.Flags() & (ohm::kFlagInvalid | ohm::kFlagZeroDivide | ohm::kFlagOverflow), 0);
    }();
    if (QTest::currentTestFailed()) return "failed";
    // The domain report comes with NAN, once.
    [&] { QCOMPARE(reports_ - reportsBefore, expected == "OK NAN" ? 1 : 0); }();
    return expected;
  }

 private slots:
  void initTestCase() {
    ohm::SetDecimalChar('.');
    boxes_.onShown = [this](const ohm::qt::RecordedBoxes::Shown& box) {
      if (box.kind == ohm::BoxKind::ReportBox) {
        ++reports_;
      } else {
        errors_.push_back(box.text);
      }
    };
    window_ = std::make_unique<FormWindow>(boxes_.Boxes(), 96);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void init() {
    window_->Edit1()->setText(QStringLiteral("10"));
    window_->Edit2()->setText(QStringLiteral("0"));
    window_->Edit3()->setText(QStringLiteral("40"));
  }

  void cleanupTestCase() { window_.reset(); }

  void clipboardCarriesRawBytes() {
    SetClipboardBytes(QByteArray("\xff\x31", 2));
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime != nullptr);
    QCOMPARE(mime->data(QStringLiteral("text/plain")), QByteArray("\xff\x31", 2));
  }

  void fieldHoldsItsLimitAndNoMore() {
    QCOMPARE(window_->Edit1()->maxLength(), kFieldLimit);
    // 32766 zeros and a 5: a number of 32767 characters.
    PasteIntoResistance(QByteArray(kFieldLimit - 1, '0') + "5");
    QCOMPARE(window_->Edit1()->text().size(), kFieldLimit);
    QTest::keyClick(window_->Edit1(), Qt::Key_End);
    QTest::keyClick(window_->Edit1(), Qt::Key_7);  // one more is refused
    QCOMPARE(window_->Edit1()->text().size(), kFieldLimit);
    QCOMPARE(ClickVoltageAndCheck(), std::string("OK 14.142135623731"));
  }

  void longestTextBeyondTheRange() {
    // 32767 nines: far beyond the extended range, so not a valid value; the
    // message quotes the whole text.
    PasteIntoResistance(QByteArray(kFieldLimit, '9'));
    const std::string outcome = ClickVoltageAndCheck();
    QVERIFY(outcome.rfind("EConvertError: '9999", 0) == 0);
    QVERIFY(outcome.size() > static_cast<std::size_t>(kFieldLimit));
  }

  void longestFractionAndExponent() {
    QByteArray text = "0." + QByteArray(kFieldLimit - 6, '0') + "1E+20";
    text.truncate(kFieldLimit);
    PasteIntoResistance(text);
    QCOMPARE(window_->Edit1()->text().size(), kFieldLimit);
    ClickVoltageAndCheck();
    QByteArray blanks = QByteArray(kFieldLimit / 2, ' ') + "10";
    blanks += QByteArray(kFieldLimit - blanks.size(), ' ');
    PasteIntoResistance(blanks);
    ClickVoltageAndCheck();
  }

  void millionDigitPasteIsCutToTheLimit() {
    // A million zeros then a 7: the field keeps the first 32767 zeros.
    PasteIntoResistance(QByteArray(999999, '0') + "7");
    QCOMPARE(window_->Edit1()->text(), QString(kFieldLimit, QLatin1Char('0')));
    QCOMPARE(ClickVoltageAndCheck(), std::string("OK 0"));
    // A million ones: cut, then too large to be a value.
    PasteIntoResistance(QByteArray(1000000, '1'));
    QCOMPARE(window_->Edit1()->text().size(), kFieldLimit);
    QVERIFY(ClickVoltageAndCheck().rfind("EConvertError: ", 0) == 0);
  }

  void invalidUtf8Paste_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("lone continuation bytes") << QByteArray("1\x80\x80", 3);
    QTest::newRow("overlong digit one") << QByteArray("\xc0\xb1", 2);
    QTest::newRow("0xff and 0xfe") << QByteArray("\xff\xfe\x31\x30", 4);
    QTest::newRow("truncated sequence") << QByteArray("10\xe2\x82", 4);
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80\x31", 4);
    QTest::newRow("code page 1251 text") << QByteArray("\xd1\xee\xef\xf0", 4);
  }
  void invalidUtf8Paste() {
    QFETCH(QByteArray, bytes);
    PasteIntoResistance(bytes);
    QVERIFY(!window_->Edit1()->text().isEmpty());
    QVERIFY(ClickVoltageAndCheck().rfind("EConvertError: ", 0) == 0);
  }

  void controlCharacters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("NUL inside") << QByteArray(
        "1\0"
        "0",
        3);
    QTest::newRow("tab before") << QByteArray("\t10");
    QTest::newRow("newline after") << QByteArray("10\n");
    QTest::newRow("carriage return inside") << QByteArray("1\r0");
    QTest::newRow("escape") << QByteArray("\x1b[2J10");
    QTest::newRow("bell and delete") << QByteArray("\a10\x7f");
    QTest::newRow("C1 next line") << QByteArray("10\xc2\x85");
    QTest::newRow("bidi override") << QByteArray(
        "\xe2\x80\xae"
        "01");
    QTest::newRow("no-break space") << QByteArray(
        "\xc2\xa0"
        "10");
    QTest::newRow("every C0 control") << [] {
      QByteArray all;
      for (char c = 1; c < 32; ++c) all += c;
      return all;
    }();
  }
  void controlCharacters() {
    QFETCH(QByteArray, bytes);
    PasteIntoResistance(bytes);
    ClickVoltageAndCheck();
    // The same text typed into the power field, the first one read.
    window_->Edit1()->setText(QStringLiteral("10"));
    window_->Edit3()->setText(QString::fromUtf8(bytes));
    ClickVoltageAndCheck();
  }

  void windowStillWorksAfterwards() {
    // init() put the typical texts back.
    QCOMPARE(ClickVoltageAndCheck(), std::string("OK 20"));
    QCOMPARE(reports_, 0);
  }
};

}  // namespace

OHM_QTEST_MAIN(FormWindowHostileInputTest)
#include "form_window_hostile_input_test.moc"
