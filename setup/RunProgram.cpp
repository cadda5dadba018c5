// RunProgram: a QProcess in its own process group, output merged, killed as a group when the time limit passes.
#include "setup/RunProgram.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "setup/Processes.h"
#include "setup/SetupTexts.h"

namespace setup {
namespace {

// Kills every process of the group and waits until none runs, so the caller
// never looks at what a helper is still changing.
void EndGroup(pid_t group) {
  ::kill(-group, SIGKILL);
  QDeadlineTimer gone(5000);
  while (GroupRuns(group) && !gone.hasExpired()) {
    ::kill(-group, SIGKILL);
    QThread::msleep(10);
  }
}

}  // namespace

bool PassesOnSignal(int exitCode) { return exitCode > 128 && exitCode <= 128 + 64; }

TProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs) {
  TProgramRun run;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setChildProcessModifier([] { ::setpgid(0, 0); });

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) loop.quit();
  });
  process.start();
  if (!process.waitForStarted(timeoutMs)) {
    run.Failure = SetupText("%1 を起動できません。\n%2").arg(program, process.errorString());
    return run;
  }
  run.Started = true;
  const auto group = static_cast<pid_t>(process.processId());
  timer.start(timeoutMs);
  if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);

  if (process.state() != QProcess::NotRunning) {
    run.TimedOut = true;
    EndGroup(group);
    process.waitForFinished(5000);
    run.Failure = SetupText("%1 が %2 秒以内に終わりませんでした。").arg(program).arg(timeoutMs / 1000);
  }
  run.Output = QString::fromLocal8Bit(process.readAll()).trimmed();
  if (!run.TimedOut) {
    if (process.exitStatus() == QProcess::NormalExit)
      run.ExitCode = process.exitCode();
    else
      run.Failure = SetupText("%1 が異常終了しました。").arg(program);
    // A helper of a program that was killed or crashed would run on, unseen
    // (unopkg's uno.bin, holding the profile).
    if (process.exitStatus() != QProcess::NormalExit || PassesOnSignal(run.ExitCode)) EndGroup(group);
  }
  return run;
}

}  // namespace setup
