#pragma once
// The processes that still run, as /proc shows them: a process that has ended
// but is not yet reaped (a zombie) runs no more and is left out.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace setup {

struct TProcess {
  pid_t Pid = 0;
  pid_t Group = 0;
  // The file name of its program (the running executable, else its first argument).
  QString Name;
  QStringList Arguments;
  // Its environment; empty when it cannot be read.
  QMap<QString, QString> Environment;
};

// The running processes of the effective user.
QList<TProcess> RunningProcessesOfUser();
// Whether a process of the group still runs (a zombie does not).
bool GroupRuns(pid_t group);

}  // namespace setup
