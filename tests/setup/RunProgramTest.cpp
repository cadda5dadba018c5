// Running the office's programs: exit code and output, a program that is not
// there, and the time limit, which ends the program with everything it started.
#include <QDir>
#include <QtTest>

#include "setup/RunProgram.h"
#include "tests/setup/SetupFakes.h"
#include "tests/support/QtTestMain.h"

using namespace setup;

namespace {

bool AnyProcessMentions(const QByteArray& text) {
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList({"[0-9]*"}, QDir::Dirs)) {
    QByteArray cmdline = FileBytes("/proc/" + pid + "/cmdline");
    cmdline.replace('\0', ' ');
    if (cmdline.contains(text)) return true;
  }
  return false;
}

}  // namespace

class TestRunProgram : public QObject {
  Q_OBJECT

 private slots:
  void exitCodeAndOutput() {
    const TProgramRun run = RunProgram("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, 10000);
    QVERIFY(run.Started);
    QVERIFY(!run.TimedOut);
    QCOMPARE(run.ExitCode, 3);
    QCOMPARE(run.Output, QString("out\nerr"));
    QVERIFY(run.Failure.isEmpty());
  }

  void argumentsReachTheProgramAsTheyAre() {
    const TProgramRun run = RunProgram("/bin/echo", {"a b", "$HOME", "'q'"}, 10000);
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Output, QString("a b $HOME 'q'"));
  }

  void missingProgram() {
    const TProgramRun run = RunProgram("/nonexistent/unopkg", {"list"}, 10000);
    QVERIFY(!run.Started);
    QCOMPARE(run.ExitCode, -1);
    QVERIFY(run.Failure.contains("/nonexistent/unopkg"));
  }

  void timeLimitEndsTheWholeGroup() {
    // The shell starts a helper and waits for it, as unopkg's wrapper script does.
    const QString marker = QString::number(QCoreApplication::applicationPid()) + ".5";
    QElapsedTimer clock;
    clock.start();
    const TProgramRun run = RunProgram("/bin/sh", {"-c", "sleep 6" + marker + " & wait"}, 500);
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(run.Started);
    QVERIFY(run.TimedOut);
    QCOMPARE(run.ExitCode, -1);
    QVERIFY(!run.Failure.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!AnyProcessMentions(("sleep 6" + marker).toUtf8()), 3000);
  }
};

TABULO_QTEST_MAIN(TestRunProgram)
#include "RunProgramTest.moc"
