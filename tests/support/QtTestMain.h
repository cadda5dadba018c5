#pragma once
// Entry point of a Qt Test program: the private folders of every test process,
// then an offscreen QApplication, then the test object.
//   TABULO_QTEST_MAIN(TestPaneWidget)
#include <QApplication>
#include <QtTest>

#include "tests/support/TestSupport.h"

#define TABULO_QTEST_MAIN(TestObject)                                                           \
  int main(int argc, char** argv) {                                                             \
    if (!SetUpPrivateFolders()) return 2;                                                       \
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                               \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                                    \
    TestObject tc;                                                                              \
    QTEST_SET_MAIN_SOURCE_PATH                                                                  \
    return QTest::qExec(&tc, argc, argv);                                                       \
  }
