#pragma once

// OHM_QTEST_MAIN(TestObject): QTEST_MAIN for the widget tests, ending the
// process as the program does on Wayland, where Qt's own teardown of the
// connection can hang (shell/qt/form/wayland_exit.h); on every other
// platform the same as QTEST_MAIN.

#include <QApplication>
#include <QTest>

#include "shell/qt/form/wayland_exit.h"

#define OHM_QTEST_MAIN(TestObject)                     \
  int main(int argc, char* argv[]) {                   \
    QApplication app(argc, argv);                      \
    QApplication::setAttribute(Qt::AA_Use96Dpi, true); \
    TestObject tc;                                     \
    QTEST_SET_MAIN_SOURCE_PATH                         \
    const int result = QTest::qExec(&tc, argc, argv);  \
    ohm::qt::ExitBeforeWaylandTeardown(result);        \
    return result;                                     \
  }
