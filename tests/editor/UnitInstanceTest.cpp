// One editor per user: the real program started a second time hands its path
// to the first and ends; malformed requests are ignored; a lock left by a
// program that has gone is taken over.
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "documents/LibINI.h"
#include "editor/UnitInstance.h"
#include "editor/UnitMain.h"

using editor::TFrmMain;
using editor::TInstanceGuard;

namespace {

const QString Program = QStringLiteral(TABULO_BINARY_DIR "/editor/Tabulo");

// Private folders for one run of the program.
struct TPrivateRun {
  QTemporaryDir root{QString::fromStdString(TestRoot()) + QStringLiteral("/run-XXXXXX")};
  QString runtime() const { return root.path() + QStringLiteral("/runtime"); }
  QProcessEnvironment Environment() const {
    QDir().mkpath(runtime());
    QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(root.path() + QStringLiteral("/config"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
  }
};

// Starts the program and waits until it ends; its exit code, or -1.
int RunToEnd(const QProcessEnvironment& env, const QStringList& arguments, const QString& folder = {}) {
  QProcess process;
  process.setProcessEnvironment(env);
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(Program, arguments);
  if (!process.waitForFinished(15000)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool WaitForFile(const QString& path) {
  for (int i = 0; i < 150 && !QFile::exists(path); ++i) QTest::qWait(100);
  return QFile::exists(path);
}

}  // namespace

class TestInstance : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY2(QFile::exists(Program), qPrintable(Program)); }

  void SecondStartHandsItsPathToTheWindow() {
    // This test process is the first start, with the real window.
    QString error;
    const QString folder = editor::InstanceFolder(error);
    QCOMPARE(folder, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    TInstanceGuard guard(folder);
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
    QVERIFY(guard.Listen());
    TFrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    connect(&guard, &TInstanceGuard::RequestReceived, &window, &TFrmMain::InstanceRequest);
    QSignalSpy taken(&window, &TFrmMain::HandOverTaken);
    QTest::qWait(10);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess second;
    second.setProcessEnvironment(env);
    const QString work = QString::fromStdString(MakeTestDir("handover"));
    second.setWorkingDirectory(work);
    second.start(Program, {QStringLiteral("計算.kqd")});
    // The second start waits for the first to read its request, which needs
    // this process's event loop.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(taken.count(), 1);
    QCOMPARE(taken.at(0).at(0).toString(), work + QStringLiteral("/計算.kqd"));

    // With no argument only the front is asked for; no path is handed over.
    QTest::qWait(10);
    second.start(Program, {});
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(taken.count(), 1);

    // Bytes that are no request: the connection is dropped, the window untouched,
    // and the next request still arrives.
    for (const QByteArray& junk : {QByteArray("GET / HTTP/1.0\r\n\r\n"), QByteArray("TABUO\x7f\xff\xff\xff", 9)}) {
      QLocalSocket socket;
      socket.connectToServer(guard.ServerName());
      QVERIFY(socket.waitForConnected(2000));
      socket.write(junk);
      socket.flush();
      QTRY_VERIFY(socket.state() == QLocalSocket::UnconnectedState);
    }
    QCOMPARE(taken.count(), 1);
    QTest::qWait(10);
    second.start(Program, {QStringLiteral("/x.kqd")});
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
    QCOMPARE(taken.count(), 2);
    QCOMPARE(taken.at(1).at(0).toString(), QStringLiteral("/x.kqd"));
  }

  void TwoRealProgramsOneRunsOn() {
    TPrivateRun run;
    const QProcessEnvironment env = run.Environment();
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(Program, {});
    QVERIFY(first.waitForStarted());
    QVERIFY(WaitForFile(run.runtime() + QStringLiteral("/Tabulo.socket")));
    QCOMPARE(RunToEnd(env, {QStringLiteral("/tmp/note.kqd")}), 0);
    QCOMPARE(RunToEnd(env, {}), 0);
    QVERIFY(first.state() == QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
  }

  void ALockLeftByAGoneProgramIsTakenOver() {
    TPrivateRun run;
    const QProcessEnvironment env = run.Environment();
    // A first start that crashed: killed, it leaves its lock and socket behind.
    QProcess crashed;
    crashed.setProcessEnvironment(env);
    crashed.start(Program, {});
    QVERIFY(crashed.waitForStarted());
    QVERIFY(WaitForFile(run.runtime() + QStringLiteral("/Tabulo.socket")));
    crashed.kill();
    QVERIFY(crashed.waitForFinished());
    QVERIFY(QFile::exists(run.runtime() + QStringLiteral("/Tabulo.lock")));
    QVERIFY(QFile::exists(run.runtime() + QStringLiteral("/Tabulo.socket")));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(Program, {});
    QVERIFY(first.waitForStarted());
    // It runs as the first start: it listens, and a later start ends at once.
    QLocalSocket probe;
    for (int i = 0; i < 150; ++i) {
      probe.connectToServer(run.runtime() + QStringLiteral("/Tabulo.socket"));
      if (probe.waitForConnected(100)) break;
      QTest::qWait(100);
    }
    QCOMPARE(probe.state(), QLocalSocket::ConnectedState);
    probe.abort();
    QCOMPARE(RunToEnd(env, {}), 0);
    QVERIFY(first.state() == QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
  }
};

TABULO_QTEST_MAIN(TestInstance)
#include "UnitInstanceTest.moc"
