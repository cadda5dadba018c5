// The profile lock: its user and host read, the LibreOffice processes on the profile found, a stale lock removed.
#include "setup/ProfileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <pwd.h>
#include <unistd.h>

#include "setup/SetupTexts.h"
#include "setup/SystemErrors.h"

namespace setup {
namespace {

// The programs of a LibreOffice installation that take the profile's lock.
bool IsOfficeProgram(const QString& name) {
  return name == QStringLiteral("soffice.bin") || name == QStringLiteral("unopkg.bin") ||
         name == QStringLiteral("oosplash");
}

QString LocalFolderOfUrl(const QString& url) {
  const QUrl parsed(url);
  return parsed.isLocalFile() ? QDir::cleanPath(parsed.toLocalFile()) : QString();
}

// "User=" and "Host=" of the lock's [Lockdata] group; empty when missing.
QString LockValue(const QByteArray& bytes, const char* key) {
  const QByteArray prefix = QByteArray(key) + '=';
  for (const QByteArray& line : bytes.split('\n'))
    if (line.startsWith(prefix)) return QString::fromUtf8(line.mid(prefix.size()).trimmed());
  return {};
}

QString HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  return ::gethostname(name, sizeof name - 1) == 0 ? QString::fromLocal8Bit(name) : QString();
}

QString UserName() {
  const passwd* entry = ::getpwuid(::geteuid());
  return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString SameFolderKey(const QString& folder) {
  const QString canonical = QDir(folder).canonicalPath();
  return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

}  // namespace

QString LockFilePath(const QString& profile) { return QDir::cleanPath(profile) + QStringLiteral("/.lock"); }

QString DefaultProfile(const QString& configHome, const QString& home) {
  QString config = configHome;
  if (!QDir::isAbsolutePath(config)) {
    if (!QDir::isAbsolutePath(home)) return {};
    config = home + QStringLiteral("/.config");
  }
  return QDir::cleanPath(config + QStringLiteral("/libreoffice/4"));
}

QString ProcessProfile(const QStringList& arguments, const QMap<QString, QString>& environment) {
  const QString option = QStringLiteral("-env:UserInstallation=");
  for (const QString& argument : arguments)
    if (argument.startsWith(option)) return LocalFolderOfUrl(argument.mid(option.size()));
  // LibreOffice reads its settings from the environment too.
  if (environment.contains(QStringLiteral("UserInstallation")))
    return LocalFolderOfUrl(environment.value(QStringLiteral("UserInstallation")));
  return DefaultProfile(environment.value(QStringLiteral("XDG_CONFIG_HOME")),
                        environment.value(QStringLiteral("HOME")));
}

QStringList OfficeProcessesOn(const QList<TProcess>& processes, const QString& profile) {
  const QString wanted = SameFolderKey(profile);
  QStringList found;
  for (const TProcess& process : processes) {
    if (!IsOfficeProgram(process.Name)) continue;
    const QString used = ProcessProfile(process.Arguments, process.Environment);
    if (used.isEmpty() || SameFolderKey(used) == wanted)
      found << QStringLiteral("%1 (%2)").arg(process.Name).arg(process.Pid);
  }
  return found;
}

bool ClearStaleLock(const QString& profile, QString& error) {
  return ClearStaleLock(profile, error, RunningProcessesOfUser);
}

bool ClearStaleLock(const QString& profile, QString& error, const std::function<QList<TProcess>()>& processes) {
  const QString path = LockFilePath(profile);
  // A lock that changes under every look is one a LibreOffice starting or
  // working right now keeps writing: after a few looks it counts as held.
  constexpr int kLooks = 3;
  for (int look = 0; look < kLooks; ++look) {
    QFile file(path);
    if (!file.exists() && !QFileInfo(path).isSymLink()) return true;
    QByteArray lock;
    if (file.open(QIODevice::ReadOnly)) lock = file.readAll();
    file.close();
    // A lock made on another computer sharing the home folder, or by another user.
    const QString user = LockValue(lock, "User"), host = LockValue(lock, "Host");
    if ((!host.isEmpty() && host != HostName()) || (!user.isEmpty() && user != UserName())) {
      error = SetupText(
                  "ユーザー設定フォルダ %1 は、別のコンピュータまたはユーザー (%2@%3) の LibreOffice "
                  "が使用しています。\nその LibreOffice を終了してから、もう一度実行してください。"
                  "使用されていないことが確かな場合は、ファイル %4 を削除してから実行してください。")
                  .arg(QDir::cleanPath(profile), user, host, path);
      return false;
    }
    const QStringList running = OfficeProcessesOn(processes(), profile);
    if (!running.isEmpty()) {
      error = SetupText(
                  "LibreOffice が実行中のため、ユーザー設定フォルダ %1 を変更できません。\n"
                  "LibreOffice (Calc、Writer などのすべてのウィンドウ) を終了してから、もう一度実行してください。\n"
                  "実行中のプログラム: %2")
                  .arg(QDir::cleanPath(profile), running.join(QStringLiteral(", ")));
      return false;
    }
    // A LibreOffice that started meanwhile has written a lock of its own: that one stays.
    QFile again(path);
    if (again.open(QIODevice::ReadOnly) && again.readAll() != lock) continue;
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return true;
    error = SetupText("LibreOffice のロックファイル %1 を削除できません。\n%2").arg(path, ErrorReason(errno));
    return false;
  }
  error = SetupText(
              "LibreOffice がユーザー設定フォルダ %1 を使用しているため、変更できません。\n"
              "LibreOffice (Calc、Writer などのすべてのウィンドウ) を終了してから、もう一度実行してください。")
              .arg(QDir::cleanPath(profile));
  return false;
}

}  // namespace setup
