#pragma once
// Runs a program with an argument list (no shell) and a time limit.
#include <QString>
#include <QStringList>

namespace setup {

struct TProgramRun {
  bool Started = false;
  bool TimedOut = false;
  // The exit code of a program that ended normally; -1 otherwise.
  int ExitCode = -1;
  // What it wrote to its standard output and error, merged.
  QString Output;
  // A text for the user when it did not start, crashed or ran out of time.
  QString Failure;
};

// The program gets no input and runs in a process group of its own; when the
// time runs out, or the program ended abnormally (killed, crashed, or a script
// passing on such an end of its program), the whole group is killed, and the
// call returns once none of it runs (a few seconds at most), so no helper it
// started stays behind.
// Pending events other than user input are handled while it runs (the window
// keeps painting).
TProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs);

// Whether an exit code is a shell script's report that its program ended by a
// signal (128 + the signal), as the scripts that start LibreOffice's programs
// pass it on.
bool PassesOnSignal(int exitCode);

}  // namespace setup
