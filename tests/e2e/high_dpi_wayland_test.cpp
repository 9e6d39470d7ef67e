// The density of the main window's layout on Wayland, as the program starts
// it (Qt's own scaling switched off first). Run under a weston whose output
// scale and the density it should yield are given in the environment:
//   OHM_EXPECT_SCALE    the output scale (the window's device pixel ratio)
//   OHM_EXPECT_DENSITY  D, the density the layout is made for
// The output scale never enters D: it reaches the window as its device pixel
// ratio, so the layout stays in logical pixels and is drawn at the output's
// pixels. Only a logical density (QT_WAYLAND_FORCE_DPI) changes D.
#include <QApplication>
#include <QTest>
#include <memory>

#include "recorded_boxes.h"
#include "shell/qt/form/form_window.h"
#include "shell/qt/form/high_dpi.h"
#include "shell/qt/form/wayland_exit.h"

using ohm::qt::FormWindow;

namespace {

int Expected(const char* name) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  if (!ok) qFatal("%s is not set", name);
  return value;
}

class HighDpiWaylandTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutDensityAndPixelRatio() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    const int scale = Expected("OHM_EXPECT_SCALE");
    const int density = Expected("OHM_EXPECT_DENSITY");
    QCOMPARE(ohm::qt::ScreenDensity(QGuiApplication::primaryScreen()), density);

    // Nothing here clicks: a box would be a failure.
    ohm::qt::RecordedBoxes boxes;
    boxes.onShown = [](const ohm::qt::RecordedBoxes::Shown& box) { QFAIL(box.text.c_str()); };
    FormWindow w(boxes.Boxes());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.Density(), density);
    // Step 1 of the scaling: the design font at 96, -11 * D / 96 elsewhere.
    QCOMPARE(w.font().pixelSize(), density == 96 ? 11 : (11 * density + 48) / 96);
    // The window is drawn at the output's pixels, not enlarged afterwards.
    QCOMPARE(w.devicePixelRatio(), qreal(scale));
    QCOMPARE(w.windowHandle()->devicePixelRatio(), qreal(scale));
    // The outer size is the stored one, in logical pixels, at any scale.
    QTRY_COMPARE(w.frameGeometry().size(), QSize(405, 163));
  }
};

}  // namespace

int main(int argc, char** argv) {
  ohm::qt::PrepareHighDpi();
  QApplication app(argc, argv);
  HighDpiWaylandTest test;
  const int result = QTest::qExec(&test, argc, argv);
  ohm::qt::ExitBeforeWaylandTeardown(result);
  return result;
}

#include "high_dpi_wayland_test.moc"
