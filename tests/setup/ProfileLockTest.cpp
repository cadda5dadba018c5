// Which LibreOffice processes may hold a profile: the profile each works on,
// told by its arguments or environment, and the programs that take the lock.
#include <QFileInfo>
#include <QtTest>

#include <climits>
#include <cstdio>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "setup/ProfileLock.h"
#include "tests/support/QtTestMain.h"

using namespace setup;

class TestProfileLock : public QObject {
  Q_OBJECT

 private slots:
  void processProfile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");  // NAME=value
    QTest::addColumn<QString>("profile");
    const QString option = "-env:UserInstallation=";
    QTest::newRow("argument before environment")
        << QStringList{"soffice.bin", option + "file:///p/arg"}
        << QStringList{"UserInstallation=file:///p/env", "HOME=/h"} << "/p/arg";
    QTest::newRow("argument with escapes")
        << QStringList{"x", option + "file:///p/a%20b/"} << QStringList{} << "/p/a b";
    QTest::newRow("environment") << QStringList{"x"} << QStringList{"UserInstallation=file:///p/env"} << "/p/env";
    QTest::newRow("configuration folder")
        << QStringList{"x"} << QStringList{"XDG_CONFIG_HOME=/c", "HOME=/h"} << "/c/libreoffice/4";
    QTest::newRow("relative configuration folder")
        << QStringList{"x"} << QStringList{"XDG_CONFIG_HOME=c", "HOME=/h"} << "/h/.config/libreoffice/4";
    QTest::newRow("home only") << QStringList{"x"} << QStringList{"HOME=/h/"} << "/h/.config/libreoffice/4";
    // Not told: such a process may hold any profile.
    QTest::newRow("no home") << QStringList{"x"} << QStringList{} << "";
    QTest::newRow("not a local file") << QStringList{"x", option + "$SYSUSERCONFIG/lo"} << QStringList{"HOME=/h"} << "";
  }
  void processProfile() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, profile);
    QMap<QString, QString> env;
    for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    QCOMPARE(ProcessProfile(arguments, env), profile);
  }

  void officeProcessesOnTheProfile() {
    const auto process = [](pid_t pid, const QString& name, const QString& home) {
      TProcess p;
      p.Pid = pid;
      p.Name = name;
      p.Arguments = {name};
      if (!home.isEmpty()) p.Environment.insert("HOME", home);
      return p;
    };
    const QList<TProcess> processes{process(1, "soffice.bin", "/a"), process(2, "unopkg.bin", "/b"),
                                    process(3, "oosplash", "/a"),    process(4, "sleep", "/a"),
                                    process(5, "unopkg.bin", ""),    process(6, "python3", "")};
    QCOMPARE(OfficeProcessesOn(processes, "/a/.config/libreoffice/4/"),
             (QStringList{"soffice.bin (1)", "oosplash (3)", "unopkg.bin (5)"}));
    QCOMPARE(OfficeProcessesOn(processes, "/c/.config/libreoffice/4"), QStringList{"unopkg.bin (5)"});
  }

  // A lock of this user on this computer that changes between every two looks
  // (a LibreOffice starting and writing it) is left alone after a few looks,
  // and the user is told the profile is in use.
  void lockChangingAtEveryLookIsHeld() {
    const QString profile = QString::fromStdString(MakeTestDir("changing-lock"));
    char host[HOST_NAME_MAX + 1] = {};
    QVERIFY(::gethostname(host, sizeof host - 1) == 0);
    const passwd* user = ::getpwuid(::geteuid());
    QVERIFY(user);
    const std::string path = LockFilePath(profile).toStdString();
    const std::string text = std::string("[Lockdata]\nUser=") + user->pw_name + "\nHost=" + host + "\nStamp=";
    // Each version of the lock is put in place whole, as LibreOffice does.
    const auto put = [&](long stamp) {
      { std::ofstream(path + ".new") << text << stamp << "\n"; }
      return std::rename((path + ".new").c_str(), path.c_str()) == 0;
    };
    QVERIFY(put(0));
    // A new version between the two reads of every look, as a LibreOffice
    // writing it all the time would put in place.
    long stamp = 0;
    int looks = 0;
    QString error;
    const bool free = ClearStaleLock(profile, error, [&] {
      ++looks;
      put(++stamp);
      return QList<TProcess>();
    });
    QVERIFY(looks > 1);
    QVERIFY(!free);
    QVERIFY2(error.contains("LibreOffice がユーザー設定フォルダ " + profile + " を使用しているため"),
             qPrintable(error));
    QVERIFY(QFileInfo::exists(LockFilePath(profile)));
  }
};

TABULO_QTEST_MAIN(TestProfileLock)
#include "ProfileLockTest.moc"
