// The hourglass guard: restored on every way out, nested guards, and the
// events it processes: never user input nor socket notifiers (a second program
// instance's request arriving in the middle of a save).
#include <QApplication>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <stdexcept>

#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "forms/LibMouse.h"

class LibMouseTest : public QObject {
  Q_OBJECT

 private slots:
  void RestoredOnException() {
    QVERIFY(!QApplication::overrideCursor());
    try {
      forms::THourglass hourglass;
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
      throw std::runtime_error("write failed");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!QApplication::overrideCursor());
  }

  void GuardsNest() {
    {
      forms::THourglass outer;
      {
        forms::THourglass inner(Qt::BusyCursor);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
      }
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
  }

  void ControlCursor() {
    QWidget window;
    QWidget control(&window);
    forms::SetMouseCursor(&control, Qt::WaitCursor);
    QCOMPARE(control.cursor().shape(), Qt::WaitCursor);
    forms::SetMouseCursor(&control, Qt::ArrowCursor);
    QVERIFY(!control.testAttribute(Qt::WA_SetCursor));
    forms::SetMouseCursor(nullptr, Qt::WaitCursor);  // no control: only the events
  }

  void UserInputWaitsUntilTheOperationIsOver() {
    QLineEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&edit));

    // A key press queued by the window system, as a platform plugin does.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        edit.windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    {
      forms::THourglass hourglass;
      QCOMPARE(edit.text(), QString());
      forms::ProcessPendingEvents();
      QCOMPARE(edit.text(), QString());
    }
    QTRY_COMPARE(edit.text(), QStringLiteral("a"));
  }

  void HandOverRequestWaitsUntilTheOperationIsOver() {
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(MakeTestDir("socket")) + QStringLiteral("/instance");
    QVERIFY(server.listen(name));
    int requests = 0;
    connect(&server, &QLocalServer::newConnection, [&] { ++requests; });

    QLocalSocket client;
    client.connectToServer(name);
    QVERIFY(client.waitForConnected(5000));
    client.write("/tmp/note.kqd");
    QVERIFY(client.waitForBytesWritten(5000));
    {
      forms::THourglass hourglass;
      forms::ProcessPendingEvents();
      QCOMPARE(requests, 0);
    }
    QTRY_COMPARE(requests, 1);
  }

  // Nor a timer (a deferred drop handler, say) runs inside the operation.
  void TimersWaitUntilTheOperationIsOver() {
    int fired = 0;
    QTimer::singleShot(1, [&] { ++fired; });
    QTest::qSleep(5);
    {
      forms::THourglass hourglass;
      forms::ProcessPendingEvents();
      QCOMPARE(fired, 0);
    }
    QTRY_COMPARE(fired, 1);
  }

  // What was posted (a repaint, a queued call) does run, so windows show at once.
  void PostedCallsRun() {
    int calls = 0;
    QMetaObject::invokeMethod(
        qApp, [&] { ++calls; }, Qt::QueuedConnection);
    forms::THourglass hourglass;
    QCOMPARE(calls, 1);
  }
};

TABULO_QTEST_MAIN(LibMouseTest)
#include "LibMouseTest.moc"
