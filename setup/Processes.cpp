// RunningProcessesOfUser, GroupRuns: /proc/<pid>/stat for the state and group, exe, cmdline and environ for the rest.
#include "setup/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace {

// A file that is missing or unreadable, e.g. of a process that ended meanwhile, gives empty bytes.
QByteArray ReadProcFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The state letter and the process group from /proc/<pid>/stat; the program's
// name there is in parentheses and may hold spaces and parentheses itself.
bool ReadStat(const QString& folder, char& state, pid_t& group) {
  const QByteArray stat = ReadProcFile(folder + QStringLiteral("/stat"));
  // The last ')' ends the name, so the fields start two characters later: state, parent, group.
  // E.g. "42 (a) b) S 1 40 ..." gives state 'S' and group 40.
  const qsizetype close = stat.lastIndexOf(')');
  if (close < 0) return false;
  const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
  if (fields.size() < 3 || fields[0].isEmpty()) return false;
  state = fields[0][0];
  bool ok = false;
  group = static_cast<pid_t>(fields[2].toLongLong(&ok));
  return ok;
}

// Zombie and dead states count as ended.
bool Ended(char state) { return state == 'Z' || state == 'X' || state == 'x'; }

// cmdline and environ separate items with NUL bytes; empty items, such as the one after the final
// NUL, are dropped.
QStringList SplitNulls(const QByteArray& bytes) {
  QStringList items;
  for (const QByteArray& item : bytes.split('\0'))
    if (!item.isEmpty()) items << QString::fromLocal8Bit(item);
  return items;
}

// Only entries whose names start with a digit, the per-process folders.
QStringList ProcFolders() {
  return QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

}  // namespace

QList<TProcess> RunningProcessesOfUser() {
  QList<TProcess> found;
  const uid_t user = ::geteuid();
  for (const QString& pid : ProcFolders()) {
    const QString folder = QStringLiteral("/proc/") + pid;
    struct stat st {};
    char state = 0;
    TProcess process;
    // The owner of the /proc folder is taken as the process's user. A process whose stat cannot be
    // read or that has ended is skipped.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || st.st_uid != user ||
        !ReadStat(folder, state, process.Group) || Ended(state))
      continue;
    process.Pid = static_cast<pid_t>(pid.toLongLong());
    process.Arguments = SplitNulls(ReadProcFile(folder + QStringLiteral("/cmdline")));
    QString exe = QFile::symLinkTarget(folder + QStringLiteral("/exe"));
    // An executable replaced on disk shows the 10-character suffix " (deleted)", which is cut so
    // the name still matches.
    if (exe.endsWith(QStringLiteral(" (deleted)"))) exe.chop(10);
    // Without a readable exe link, the first argument stands for the program.
    if (exe.isEmpty() && !process.Arguments.isEmpty()) exe = process.Arguments.first();
    process.Name = QFileInfo(exe).fileName();
    // Each entry splits at its first '='; one with no name before it is skipped.
    for (const QString& entry : SplitNulls(ReadProcFile(folder + QStringLiteral("/environ"))))
      if (const qsizetype equals = entry.indexOf(u'='); equals > 0)
        process.Environment.insert(entry.left(equals), entry.mid(equals + 1));
    found << process;
  }
  return found;
}

bool GroupRuns(pid_t group) {
  // Scans every process folder, of any user, and stops at the first live member of the group.
  for (const QString& pid : ProcFolders()) {
    char state = 0;
    pid_t processGroup = 0;
    if (ReadStat(QStringLiteral("/proc/") + pid, state, processGroup) && processGroup == group && !Ended(state))
      return true;
  }
  return false;
}

}  // namespace setup
