// A long run of the main window: 10,000 calculations through the real click
// path of FormWindow (the buttons' clicks, by mouse and by click()), mixing
// valid texts, texts that are not numbers and every fault kind, with the
// click's boxes (the domain report, the error box) going to a recorder. After each one
// the fields must be as the click rules say (the target written only on
// success, the inputs untouched) and the float unit clean; resident memory
// must not grow between the end of the first and of the last thousand.
#include <QTest>
#include <QtGlobal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/float_unit.h"
#include "core/number_text.h"
#include "recorded_boxes.h"
#include "shell/qt/form/form_window.h"
#include "wayland_safe_test_main.h"

using ohm::qt::FormWindow;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

enum class Button { One, Two, Three };

// One calculation: the three field texts before the click, the button, and
// what must come of it: the target's new text, or the class of the error.
struct Case {
  const char* edit1;  // resistance
  const char* edit2;  // voltage
  const char* edit3;  // power
  Button button;
  const char* result;      // the target's text on success, else nullptr
  const char* errorClass;  // the error's class on failure, else nullptr
  int reports;             // domain reports the click makes
};

// Button1: Edit2 := V(Edit1, Edit3); Button2: Edit3 := P(Edit2, Edit1);
// Button3: Edit1 := R(Edit2, Edit3).
const Case kCases[] = {
    {"10", "0", "40", Button::One, "20", nullptr, 0},
    {"10", "10", "0", Button::Two, "10", nullptr, 0},
    {"0", "10", "20", Button::Three, "5", nullptr, 0},
    {"2", "7", "1", Button::One, "1.4142135623731", nullptr, 0},
    {"  2,5", "1", "1", Button::Two, nullptr, "EConvertError", 0},
    {"10", "0", "abc", Button::One, nullptr, "EConvertError", 0},
    {"", "3", "4", Button::Three, "2.25", nullptr, 0},
    {"xyz", "3", "4", Button::Two, nullptr, "EConvertError", 0},
    {"10", "3", "1e 5", Button::Three, nullptr, "EConvertError", 0},
    {"0", "5", "1", Button::Two, nullptr, "EZeroDivide", 0},
    {"1", "5", "-0", Button::Three, nullptr, "EZeroDivide", 0},
    {"0", "0", "1", Button::Two, nullptr, "EInvalidOp", 0},
    {"1", "1e-3000", "0", Button::Three, nullptr, "EInvalidOp", 0},
    {"1e200", "1", "1e200", Button::One, nullptr, "EOverflow", 0},
    {"1e-1000", "1e2000", "1", Button::Two, nullptr, "EOverflow", 0},
    {"1", "1e2000", "1e-1000", Button::Three, nullptr, "EOverflow", 0},
    {"-10", "5", "40", Button::One, "NAN", nullptr, 1},
    {"-1e-160", "5", "1e-150", Button::One, "NAN", nullptr, 1},
    {"-10", "0", "-40", Button::One, "20", nullptr, 0},
    {"1", "1e200", "1", Button::Two, "1E400", nullptr, 0},
};

// Whether an error box's text is the one of an error of that class: the
// message with its period.
bool IsBoxOf(const std::string& text, std::string_view errorClass) {
  const std::pair<std::string_view, std::string_view> kEndings[] = {
      {"EConvertError", "' is not a valid floating point value."},
      {"EZeroDivide", "Floating point division by zero."},
      {"EInvalidOp", "Invalid floating point operation."},
      {"EOverflow", "Floating point overflow."},
  };
  for (const auto& [name, ending] : kEndings) {
    if (name == errorClass) {
      return text.size() >= ending.size() && text.ends_with(ending);
    }
  }
  return false;
}

class FormWindowSoakTest : public QObject {
  Q_OBJECT

 private:
  ohm::qt::RecordedBoxes boxes_;
  std::vector<std::string> errors_;
  int reports_ = 0;
  std::unique_ptr<FormWindow> window_;

  QPushButton* ButtonOf(Button b) {
    switch (b) {
      case Button::One:
        return window_->Button1();
      case Button::Two:
        return window_->Button2();
      case Button::Three:
        return window_->Button3();
    }
    return nullptr;
  }

  QLineEdit* TargetOf(Button b) {
    switch (b) {
      case Button::One:
        return window_->Edit2();
      case Button::Two:
        return window_->Edit3();
      case Button::Three:
        return window_->Edit1();
    }
    return nullptr;
  }

 private slots:
  void initTestCase() {
    ohm::SetDecimalChar('.');
    boxes_.onShown = [this](const ohm::qt::RecordedBoxes::Shown& box) {
      if (box.kind == ohm::BoxKind::ReportBox) {
        QCOMPARE(QString::fromStdString(box.text), QStringLiteral("sqrt: DOMAIN error"));
        ++reports_;
      } else {
        errors_.push_back(box.text);
      }
    };
    window_ = std::make_unique<FormWindow>(boxes_.Boxes(), 96);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanupTestCase() { window_.reset(); }

  void tenThousandCalculations() {
    constexpr int kRuns = 10000;
    constexpr long kAllowedGrowthKiB = 512;
    const int caseCount = static_cast<int>(std::size(kCases));
    long rssAfterFirstThousand = -1;
    int failures = 0;
    int clicksByMouse = 0;

    for (int run = 0; run < kRuns; ++run) {
      // Cases in an order that is not periodic in the case count.
      const Case& c = kCases[(run * 7 + run / caseCount) % caseCount];
      window_->Edit1()->setText(QString::fromUtf8(c.edit1));
      window_->Edit2()->setText(QString::fromUtf8(c.edit2));
      window_->Edit3()->setText(QString::fromUtf8(c.edit3));
      const QString before[] = {window_->Edit1()->text(), window_->Edit2()->text(),
                                window_->Edit3()->text()};
      errors_.clear();
      const int reportsBefore = reports_;

      QPushButton* button = ButtonOf(c.button);
      if (run % 4 == 0) {
        QTest::mouseClick(button, Qt::LeftButton);
        ++clicksByMouse;
      } else {
        button->click();
      }

      QLineEdit* target = TargetOf(c.button);
      QLineEdit* const edits[] = {window_->Edit1(), window_->Edit2(), window_->Edit3()};
      bool ok = true;
      for (int i = 0; i < 3; ++i) {
        const QString expected =
            edits[i] == target && c.result != nullptr ? QString::fromUtf8(c.result) : before[i];
        ok = ok && edits[i]->text() == expected;
      }
      if (c.errorClass != nullptr) {
        ok = ok && errors_.size() == 1 && IsBoxOf(errors_.front(), c.errorClass);
      } else {
        ok = ok && errors_.empty();
      }
      ok = ok && reports_ - reportsBefore == c.reports;
      const ohm::FloatUnit& unit = ohm::ThreadFloatUnit();
      ok = ok && unit.ControlWord() == ohm::DefaultFloatControl &&
           (unit.Flags() & (ohm::kFlagInvalid | ohm::kFlagZeroDivide | ohm::kFlagOverflow)) == 0;
      if (!ok && ++failures <= 5) {
        qWarning("run %d (%s | %s | %s, button %d): fields %s | %s | %s, %zu errors%s%s", run,
                 c.edit1, c.edit2, c.edit3, static_cast<int>(c.button) + 1,
                 qPrintable(edits[0]->text()), qPrintable(edits[1]->text()),
                 qPrintable(edits[2]->text()), errors_.size(), errors_.empty() ? "" : " first ",
                 errors_.empty() ? "" : errors_.front().c_str());
      }
      if (run == 999) rssAfterFirstThousand = ResidentKiB();
    }
    const long rssAtEnd = ResidentKiB();
    std::printf(
        "soak: %d calculations (%d by mouse), %d wrong, VmRSS %ld KiB after 1000, %ld KiB "
        "after %d\n",
        kRuns, clicksByMouse, failures, rssAfterFirstThousand, rssAtEnd, kRuns);
    QCOMPARE(failures, 0);
    QVERIFY(rssAfterFirstThousand > 0 && rssAtEnd > 0);
    // AddressSanitizer's quarantine holds freed blocks back and grows by
    // design; its leak checker covers this run instead.
    if (!kAddressSanitizer) {
      QVERIFY2(rssAtEnd - rssAfterFirstThousand <= kAllowedGrowthKiB,
               qPrintable(QStringLiteral("resident memory grew by %1 KiB")
                              .arg(rssAtEnd - rssAfterFirstThousand)));
    }
  }
};

}  // namespace

OHM_QTEST_MAIN(FormWindowSoakTest)
#include "form_window_soak_test.moc"
