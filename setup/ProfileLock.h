#pragma once
// LibreOffice's lock on a user profile: the file ".lock" in the profile folder,
// which soffice and unopkg make while they work on the profile and remove when
// they end. It names the user and the host but no process, and LibreOffice
// takes a lock left by unopkg for a live one, so a unopkg that was killed or
// crashed blocks every later one. Such a lock is removed here when no running
// LibreOffice process of the user may be the one that holds it; a lock that one
// may hold, or one made on another computer, is never touched.
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "setup/Processes.h"

namespace setup {

// The lock file of the profile folder.
QString LockFilePath(const QString& profile);

// The profile LibreOffice uses by default, from $XDG_CONFIG_HOME and $HOME:
// $XDG_CONFIG_HOME/libreoffice/4 when that is absolute, else
// $HOME/.config/libreoffice/4. Empty when neither is absolute.
QString DefaultProfile(const QString& configHome, const QString& home);

// The profile folder a LibreOffice process works on, from its arguments and
// environment: the UserInstallation setting, else the default one below the
// configuration folder. Empty when they do not tell (a setting that is not a
// local file, or no home folder).
QString ProcessProfile(const QStringList& arguments, const QMap<QString, QString>& environment);

// The LibreOffice programs among the processes that work on the profile, or
// may (one whose profile cannot be told), each as "name (pid)".
QStringList OfficeProcessesOn(const QList<TProcess>& processes, const QString& profile);

// True when the profile is free: no lock, or one that nothing running may
// hold, removed now. False, with the reason, when a running LibreOffice or
// one on another computer may hold it (the reason names what to close), or
// when it cannot be removed, or when it changes at every look (a LibreOffice
// starting now).
bool ClearStaleLock(const QString& profile, QString& error);
// The same, with the user's running processes listed by `processes` at each
// look (RunningProcessesOfUser above), so that a test can change the lock
// between the two reads of a look.
bool ClearStaleLock(const QString& profile, QString& error, const std::function<QList<TProcess>()>& processes);

}  // namespace setup
