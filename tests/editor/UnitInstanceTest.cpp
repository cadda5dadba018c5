// One editor per user: the real program started a second time hands its path
// to the first and ends; malformed requests are ignored; a lock no live
// program holds is taken over; requests wait while the first note opens; a
// start that reaches no editor, or can make no lock, says so; a flood of
// connections, a lost socket or a name taken by someone else does not stop the
// hand-over; a request is acted on only when its start got the receipt; every
// start of the user finds the same folder, even when another user took the
// one in the temporary folder first.
#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/FakePrompts.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestSupport.h"
#include "documents/LibINI.h"
#include "documents/LibTabulo.h"
#include "editor/core/InstancePlace.h"
#include "editor/main/UnitInstance.h"
#include "editor/main/UnitMain.h"
#include "platform/PrivateFolder.h"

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

// Whether an editor listens for the folder, waiting up to 15 s for one.
bool WaitForServer(const QString& folder) {
  for (int i = 0; i < 150; ++i) {
    QLocalSocket probe;
    probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    probe.connectToServer(editor::InstanceServerName(folder));
    if (probe.waitForConnected(100)) return true;
    QTest::qWait(100);
  }
  return false;
}

// Runs a second start of the real program with this process's environment
// (but `runtime` as its runtime folder, when given) and keeps this process's
// event loop going until it ends; its exit code, or -1.
int SecondStart(const QStringList& arguments, const QString& runtime = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!runtime.isEmpty()) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  QProcess second;
  second.setProcessEnvironment(env);
  second.start(Program, arguments);
  for (int i = 0; i < 300 && second.state() != QProcess::NotRunning; ++i) QTest::qWait(50);
  if (second.state() != QProcess::NotRunning) {
    second.kill();
    second.waitForFinished();
    return -1;
  }
  return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

// Whether something listens under the name now.
bool Listens(const QString& name) {
  QLocalSocket probe;
  probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  probe.connectToServer(name);
  return probe.waitForConnected(100);
}

// A connection to an abstract name made without Qt, so that a test can hold
// thousands and shut them as a peer would; -1 when it cannot be made now.
int ConnectRaw(const QString& name) {
  const QByteArray bytes = name.toLatin1();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + bytes.size());
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// The timers this process has running: the guard's and its connections',
// and the single-shot ones the event loop keeps for any object.
int RunningTimers(const QObject& guard) {
  QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
  int count = static_cast<int>(loop->registeredTimers(const_cast<QObject*>(&guard)).size());
  for (QObject* object : guard.findChildren<QObject*>())
    count += static_cast<int>(loop->registeredTimers(object).size());
  for (QObject* object : loop->children()) count += static_cast<int>(loop->registeredTimers(object).size());
  return count;
}

// The environment of a real start with no runtime folder of its own: the
// temporary folder's fallback and the user's cache folder are under `root`.
QProcessEnvironment NoRuntimeFolder(const QString& root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

QString PrivateTestDir(const char* name) {
  const QString folder = QString::fromStdString(MakeTestDir(name));
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

using forms::TActingPrompts;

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
    QVERIFY(guard.Release().empty());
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
      socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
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

  // A real second start in a folder whose name is not UTF-8, given a file
  // named in Shift_JIS bytes: the bytes arrive as they are, and the window
  // names the file in its read error.
  void ANameThatIsNotUtf8IsHandedOverWhole() {
    QString error;
    TInstanceGuard guard(editor::InstanceFolder(error));
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
    QVERIFY(guard.Listen());
    QVERIFY(guard.Release().empty());
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scoped(prompts);
    TFrmMain window;
    connect(&guard, &TInstanceGuard::RequestReceived, &window, &TFrmMain::InstanceRequest);
    QSignalSpy taken(&window, &TFrmMain::HandOverTaken);
    QTest::qWait(10);
    const std::string dir = MakeTestDir("handover-bytes");
    const std::string work = dir + "/\xFF";
    QCOMPARE(mkdir(work.c_str(), 0700), 0);
    WriteWholeFile(work + "/sj\x82\xA0.kqd", "x");

    const QByteArray program = QFile::encodeName(Program);
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(work.c_str()) == 0) execl(program.constData(), program.constData(), "sj\x82\xA0.kqd", nullptr);
      _exit(127);
    }
    QVERIFY(pid > 0);
    int status = 0;
    bool ended = false;
    const auto reaped = [&] { return ended = ended || waitpid(pid, &status, WNOHANG) == pid; };
    QTRY_VERIFY_WITH_TIMEOUT(reaped(), 15000);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(taken.count(), 1);
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QCOMPARE(prompts.Messages()[0].Caption, QStringLiteral("読み込みエラー"));
    QCOMPARE(prompts.Messages()[0].Text,
             QStringLiteral("ファイル読み込み中にエラーが発生しました。\nファイル名 ") + QString::fromStdString(dir) +
                 QStringLiteral("/\\xFF/sj\\x82\\xA0.kqd にはこのプログラムで扱えない文字が含まれています。"));
    QCOMPARE(window.FileName(), std::string());
  }

  void TwoRealProgramsOneRunsOn() {
    TPrivateRun run;
    const QProcessEnvironment env = run.Environment();
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(Program, {});
    QVERIFY(first.waitForStarted());
    QVERIFY(WaitForServer(run.runtime()));
    QCOMPARE(RunToEnd(env, {QStringLiteral("/tmp/note.kqd")}), 0);
    QCOMPARE(RunToEnd(env, {}), 0);
    QVERIFY(first.state() == QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
  }

  void ALockLeftByAGoneProgramIsTakenOver() {
    TPrivateRun run;
    const QProcessEnvironment env = run.Environment();
    // A first start that crashed: killed, it leaves its lock behind.
    QProcess crashed;
    crashed.setProcessEnvironment(env);
    crashed.start(Program, {});
    QVERIFY(crashed.waitForStarted());
    QVERIFY(WaitForServer(run.runtime()));
    crashed.kill();
    QVERIFY(crashed.waitForFinished());
    QVERIFY(QFile::exists(run.runtime() + QStringLiteral("/Tabulo.lock")));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(Program, {});
    QVERIFY(first.waitForStarted());
    // It runs as the first start: it listens, and a later start ends at once.
    QVERIFY(WaitForServer(run.runtime()));
    QCOMPARE(RunToEnd(env, {}), 0);
    QVERIFY(first.state() == QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
  }

  // A lock file no running program holds (empty, or bytes that are no lock)
  // is taken over: the start runs as the first, and a later one reaches it.
  void ALockNoProgramHoldsIsTakenOver() {
    for (const QByteArray& content : {QByteArray(), QByteArray("garbage\n\x01\x02")}) {
      TPrivateRun run;
      const QProcessEnvironment env = run.Environment();
      QFile lock(run.runtime() + QStringLiteral("/Tabulo.lock"));
      QVERIFY(lock.open(QIODevice::WriteOnly));
      lock.write(content);
      lock.close();
      QProcess first;
      first.setProcessEnvironment(env);
      first.start(Program, {});
      QVERIFY2(!first.waitForFinished(3000), "the start ended instead of running");
      QCOMPARE(RunToEnd(env, {}), 0);
      QVERIFY(first.state() == QProcess::Running);
      first.terminate();
      QVERIFY(first.waitForFinished(10000));
    }
  }

  // A runtime folder where no lock can be made: each start runs alone and
  // says so.
  void AnUnwritableRuntimeFolderRunsAlone() {
    TPrivateRun run;
    QProcessEnvironment env = run.Environment();
    QFile::setPermissions(run.runtime(), QFile::ReadOwner | QFile::ExeOwner);
    // The superuser writes anywhere but in a folder of the process table,
    // which is its own and closed to others too.
    if (geteuid() == 0) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/proc/self/fd"));
    QProcess first, second;
    for (QProcess* start : {&first, &second}) {
      start->setProcessEnvironment(env);
      start->start(Program, {});
      QVERIFY2(!start->waitForFinished(3000), "the start ended instead of running");
      QVERIFY(QString::fromUtf8(start->readAllStandardError()).contains(QStringLiteral("単独で動作します")));
    }
    for (QProcess* start : {&first, &second}) {
      start->terminate();
      QVERIFY(start->waitForFinished(10000));
    }
    QFile::setPermissions(run.runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // $XDG_RUNTIME_DIR serves only when it is this user's private folder; else
  // the private folder in the temporary folder does.
  void OnlyAPrivateRuntimeFolderIsUsed() {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString fallback =
        QString::fromStdString(plat::SharedTempFolder()) + QStringLiteral("/tabulo-%1").arg(geteuid());
    const QString shared = QString::fromStdString(MakeTestDir("shared-runtime"));
    struct Case {
      const char* what;
      QString path;
      mode_t mode;  // 0: as it is
    };
    const Case cases[] = {
        {"open to all, as /tmp", shared, 01777},           {"open to the group", shared, 0750},
        {"another user's folder", QStringLiteral("/"), 0}, {"a relative path", QStringLiteral("runtime"), 0},
        {"this user's private folder", shared, 0700},
    };
    for (const Case& c : cases) {
      if (c.mode) QCOMPARE(chmod(QFile::encodeName(c.path).constData(), c.mode), 0);
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.path));
      QString error;
      QCOMPARE(editor::InstanceFolder(error), c.mode == 0700 ? shared : fallback);
    }
    qputenv("XDG_RUNTIME_DIR", saved);
  }

  void TheLockFileIsPrivate() {
    const QString folder = QString::fromStdString(MakeTestDir("lock-mode"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const mode_t old = umask(022);
    TInstanceGuard guard(folder);
    const TInstanceGuard::TRole role = guard.Acquire();
    umask(old);
    QCOMPARE(role, TInstanceGuard::TRole::First);
    struct stat st {};
    QCOMPARE(stat(QFile::encodeName(folder + QStringLiteral("/Tabulo.lock")).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
  }

  // A lock held by a live program that answers nothing: the start does not
  // end silently (it tells the user and waits for the box to be closed).
  void AStartThatReachesNoEditorDoesNotEndSilently() {
    TPrivateRun run;
    const QProcessEnvironment env = run.Environment();
    QLockFile held(run.runtime() + QStringLiteral("/Tabulo.lock"));
    QVERIFY(held.tryLock(0));
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(Program, {QStringLiteral("/tmp/note.kqd")});
    QVERIFY(second.waitForStarted());
    QVERIFY2(!second.waitForFinished(8000), "the start ended silently");
    second.kill();
    second.waitForFinished();
  }

  // A runtime folder whose path alone would not fit a local socket's address.
  void ALongRuntimeFolderStillServes() {
    QString folder = QString::fromStdString(MakeTestDir("long"));
    while (folder.size() < 200) folder += QStringLiteral("/a-rather-long-folder-name");
    QVERIFY(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TInstanceGuard guard(folder);
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
    QVERIFY(guard.Listen());
    guard.Release();
    QSignalSpy received(&guard, &TInstanceGuard::RequestReceived);
    QCOMPARE(SecondStart({QStringLiteral("/tmp/long.kqd")}, folder), 0);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).value<editor::TInstanceRequest>().Path, std::string("/tmp/long.kqd"));
  }

  // Later starts while the first note's error box is open are answered, and
  // their paths are opened once the window is ready, one per idle pass.
  void RequestsDuringTheFirstNoteWaitForTheWindow() {
    const QString folder = QString::fromStdString(MakeTestDir("queue"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TInstanceGuard guard(folder);
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
    QVERIFY(guard.Listen());
    const std::string dir = MakeTestDir("queued-notes");
    const std::string broken = dir + "/broken.kqd";
    WriteWholeFile(broken, "no data file");
    std::string errorText;
    QVERIFY(WriteDataFile(dir + "/a.kqd", TINIDoc(), "a=1\r\n", errorText));
    QVERIFY(WriteDataFile(dir + "/b.kqd", TINIDoc(), "b=2\r\n", errorText));

    TActingPrompts prompts;
    forms::TScopedPrompts scoped(prompts);
    int answered = 0;
    prompts.DuringMessage = [&] {
      for (const char* name : {"/a.kqd", "/b.kqd"})
        if (SecondStart({QString::fromStdString(dir + name)}, folder) == 0) ++answered;
    };
    TFrmMain window(std::vector<std::string>{broken});
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QCOMPARE(answered, 2);
    QSignalSpy taken(&window, &TFrmMain::HandOverTaken);
    for (const editor::TInstanceRequest& request : guard.Release()) window.QueueInstanceRequest(request);
    QTRY_COMPARE(taken.count(), 2);
    QCOMPARE(taken.at(0).at(0).toString(), QString::fromStdString(dir + "/a.kqd"));
    QCOMPARE(window.FileName(), dir + "/b.kqd");
  }

  // A lock held by a live program that does not answer: the sender keeps
  // trying for the time it was given, then the user is told.
  void NoAnswerIsToldToTheUser() {
    const QString folder = QString::fromStdString(MakeTestDir("silent"));
    QLockFile held(folder + QStringLiteral("/Tabulo.lock"));
    QVERIFY(held.tryLock(0));
    TInstanceGuard guard(folder);
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::Second);
    const editor::TInstanceRequest request{editor::TInstanceRequestKind::Open, "/tmp/\xE8\xA8\x88.kqd"};
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!editor::SendToFirstInstance(folder, request, 1000));
    QVERIFY(clock.elapsed() >= 900);
    forms::TFakePrompts prompts;
    forms::TScopedPrompts scoped(prompts);
    editor::TellNoAnswer(request);
    editor::TellNoAnswer({});
    QCOMPARE(prompts.Messages().size(), size_t(2));
    QCOMPARE(prompts.Messages()[0].Caption, QStringLiteral("タブロ"));
    QCOMPARE(prompts.Messages()[0].Text,
             QStringLiteral("起動中のタブロから応答がありません。\n次のファイルは開かれていません。\n/tmp/計.kqd"));
    QCOMPARE(prompts.Messages()[1].Text, QStringLiteral("起動中のタブロから応答がありません。"));
  }

  // Connections that send nothing take up the few that are read at a time;
  // one more is closed at once, and a start that meets that tries again until
  // one is free.
  void AFloodOfConnectionsIsCapped() {
    const QString folder = PrivateTestDir("cap");
    TInstanceGuard guard(folder, 2);
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
    QVERIFY(guard.Listen());
    guard.Release();
    QSignalSpy received(&guard, &TInstanceGuard::RequestReceived);
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 3; ++i) {
      silent.push_back(std::make_unique<QLocalSocket>());
      silent.back()->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
      silent.back()->connectToServer(guard.ServerName());
      QVERIFY(silent.back()->waitForConnected(2000));
      QTest::qWait(50);
    }
    // Well before a silent connection's time is up.
    QTRY_VERIFY_WITH_TIMEOUT(silent[2]->state() == QLocalSocket::UnconnectedState, 2000);
    QCOMPARE(silent[0]->state(), QLocalSocket::ConnectedState);
    QCOMPARE(silent[1]->state(), QLocalSocket::ConnectedState);

    QTimer::singleShot(700, this, [&] { silent[0]->abort(); });
    QCOMPARE(SecondStart({QStringLiteral("/tmp/capped.kqd")}, folder), 0);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).value<editor::TInstanceRequest>().Path, std::string("/tmp/capped.kqd"));
  }

  // The real program with few descriptors: a flood of connections uses them
  // up, and the socket it listens on is lost; once descriptors are free again
  // it listens anew, under a new name, and a later start hands over.
  void ASocketLostToAFloodIsOpenedAgain() {
    TPrivateRun run;
    QProcess first;
    first.setProcessEnvironment(run.Environment());
    first.setChildProcessModifier([] {
      const rlimit few{64, 64};
      setrlimit(RLIMIT_NOFILE, &few);
    });
    first.start(Program, {});
    QVERIFY(first.waitForStarted());
    QVERIFY(WaitForServer(run.runtime()));
    const QString name = editor::InstanceServerName(run.runtime());
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    for (int i = 0; i < 100; ++i) {
      flood.push_back(std::make_unique<QLocalSocket>());
      flood.back()->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
      flood.back()->connectToServer(name);
      flood.back()->waitForConnected(100);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!Listens(name), 5000);
    flood.clear();
    QTRY_VERIFY_WITH_TIMEOUT(editor::InstanceServerName(run.runtime()) != name, 5000);
    QCOMPARE(RunToEnd(run.Environment(), {QStringLiteral("/tmp/after-flood.kqd")}), 0);
    QVERIFY(first.state() == QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
  }

  // The socket's name is open to every local user. One taken by someone
  // else, such as a name an earlier run used, does not keep this start from
  // serving, nor does it receive a later start's request.
  void ANameTakenBeforeDoesNotCaptureStarts() {
    const QString folder = PrivateTestDir("taken");
    QString earlier;
    {
      TInstanceGuard run(folder);
      QCOMPARE(run.Acquire(), TInstanceGuard::TRole::First);
      QVERIFY(run.Listen());
      earlier = run.ServerName();
    }
    QLocalServer planted;
    planted.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    QVERIFY(planted.listen(earlier));

    TInstanceGuard guard(folder);
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
    QVERIFY(guard.Listen());
    QVERIFY(guard.ServerName() != earlier);
    guard.Release();
    QSignalSpy received(&guard, &TInstanceGuard::RequestReceived);
    QCOMPARE(SecondStart({QStringLiteral("/tmp/mine.kqd")}, folder), 0);
    QCOMPARE(received.count(), 1);
    QVERIFY(!planted.hasPendingConnections());
  }

  // Later starts learn the name from a private file in the runtime folder;
  // without it, or with one that holds no name, no editor answers.
  void TheNameIsKeptInAPrivateFile() {
    const QString folder = PrivateTestDir("address");
    const QString address = folder + QStringLiteral("/") + QString::fromLatin1(editor::InstanceAddressFile);
    {
      TInstanceGuard guard(folder);
      QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
      QVERIFY(guard.Listen());
      guard.Release();
      QSignalSpy received(&guard, &TInstanceGuard::RequestReceived);
      QFile file(address);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(QString::fromLatin1(file.readAll()), guard.ServerName() + QStringLiteral("\n"));
      QCOMPARE(file.permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
      file.close();

      const editor::TInstanceRequest request{editor::TInstanceRequestKind::Open, "/tmp/lost.kqd"};
      for (const QByteArray& content : {QByteArray(), QByteArray("tabulo-garbage\n")}) {
        QFile::remove(address);
        if (!content.isEmpty()) {
          QVERIFY(file.open(QIODevice::WriteOnly));
          file.write(content);
          file.close();
        }
        // Nothing may reach the editor, which would read it once this
        // process's event loop runs again.
        QVERIFY(!editor::SendToFirstInstance(folder, request, 500));
        QTest::qWait(100);
        QCOMPARE(received.count(), 0);
      }
    }
    // The file goes with the editor.
    QVERIFY(!QFile::exists(address));
  }

  // A flood of connections held by the user's own programs, then dropped:
  // the connections being read share one timer, so nothing is left for the
  // event loop once they are gone, and the next start hands over.
  void AFloodLeavesNoTimersBehind() {
    const QString folder = PrivateTestDir("flood");
    TInstanceGuard guard(folder);
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
    QVERIFY(guard.Listen());
    guard.Release();
    QSignalSpy received(&guard, &TInstanceGuard::RequestReceived);
    const int before = RunningTimers(guard);
    int connections = 0;
    for (int round = 0; round < 40; ++round) {
      std::vector<int> held;
      while (held.size() < 100) {
        const int fd = ConnectRaw(guard.ServerName());
        if (fd >= 0) {
          held.push_back(fd);
        } else {
          QVERIFY2(errno == EAGAIN, strerror(errno));
          QTest::qWait(1);  // the backlog is full until the editor takes some
        }
      }
      QTest::qWait(5);
      QVERIFY(RunningTimers(guard) <= before + 1);
      for (const int fd : held) close(fd);
      connections += static_cast<int>(held.size());
      QTest::qWait(1);
    }
    QCOMPARE(connections, 4000);
    QTRY_VERIFY_WITH_TIMEOUT(RunningTimers(guard) <= before + 1, 2000);
    QCOMPARE(SecondStart({QStringLiteral("/tmp/after-flood.kqd")}, folder), 0);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).value<editor::TInstanceRequest>().Path, std::string("/tmp/after-flood.kqd"));
  }

  // A connection that sends nothing is dropped once its time is up, also
  // when the one the timer was set for ended before.
  void ASilentConnectionIsDroppedInItsTime() {
    const QString folder = PrivateTestDir("silent-peer");
    TInstanceGuard guard(folder, editor::HandOverConnectionCap, std::chrono::milliseconds(300));
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
    QVERIFY(guard.Listen());
    guard.Release();
    QLocalSocket early, silent;
    for (QLocalSocket* socket : {&early, &silent}) {
      socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
      socket->connectToServer(guard.ServerName());
      QVERIFY(socket->waitForConnected(2000));
      QTest::qWait(100);
    }
    early.abort();
    QTRY_VERIFY_WITH_TIMEOUT(silent.state() == QLocalSocket::UnconnectedState, 5000);
  }

  // A start that gave up before its receipt came (it stopped listening, or
  // has gone) reports the file as not opened: the editor must not open it.
  void ARequestWhoseReceiptCannotBeSentIsNotActedOn() {
    const QString folder = PrivateTestDir("receipt");
    TInstanceGuard guard(folder);
    QCOMPARE(guard.Acquire(), TInstanceGuard::TRole::First);
    QVERIFY(guard.Listen());
    guard.Release();
    QSignalSpy received(&guard, &TInstanceGuard::RequestReceived);
    std::string frame;
    QVERIFY(editor::EncodeInstanceFrame({editor::TInstanceRequestKind::Open, "/tmp/given-up.kqd"}, frame));
    for (const bool gone : {false, true}) {
      const int fd = ConnectRaw(guard.ServerName());
      QVERIFY(fd >= 0);
      QCOMPARE(write(fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
      // The editor reads the request only once this event loop runs again.
      shutdown(fd, SHUT_RD);
      if (gone) close(fd);
      QTest::qWait(200);
      if (!gone) close(fd);
    }
    QCOMPARE(SecondStart({QStringLiteral("/tmp/kept.kqd")}, folder), 0);
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).value<editor::TInstanceRequest>().Path, std::string("/tmp/kept.kqd"));
  }

  // A relative $TMPDIR names another folder from each current folder: it
  // counts as none, so starts from two folders find the same one.
  void ARelativeTemporaryFolderGivesOneFolder() {
    const QByteArray saved[] = {qgetenv("XDG_RUNTIME_DIR"), qgetenv("TMPDIR")};
    const QString here = QDir::currentPath();
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", "rel-tmp");
    const QString fallback = QStringLiteral("/tmp/tabulo-%1").arg(geteuid());
    const bool existed = QFileInfo::exists(fallback);
    QStringList found;
    for (const char* name : {"start-a", "start-b"}) {
      const QString start = QString::fromStdString(MakeTestDir(name));
      QVERIFY(QDir(start).mkdir(QStringLiteral("rel-tmp")));
      QDir::setCurrent(start);
      QString error;
      found << editor::InstanceFolder(error);
      QVERIFY(!found.back().startsWith(start));
    }
    QDir::setCurrent(here);
    if (!existed) rmdir(QFile::encodeName(fallback).constData());  // only when empty: ours
    qputenv("XDG_RUNTIME_DIR", saved[0]);
    qputenv("TMPDIR", saved[1]);
    QVERIFY(!found[0].isEmpty());
    QCOMPARE(found[0], found[1]);
  }

  // With no runtime folder, another user may make the user's folder in the
  // temporary folder first (or it is open to others): the user's own folder
  // serves, and two real starts still find one editor.
  void ATemporaryFolderTakenFirstStillGivesOneEditor() {
    const struct {
      const char* what;
      std::function<void(const QByteArray& path)> take;
      bool needsRoot;
    } cases[] = {
        {"another user's", [](const QByteArray& path) { QCOMPARE(chown(path.constData(), 65534, 65534), 0); }, true},
        {"open to others", [](const QByteArray& path) { QCOMPARE(chmod(path.constData(), 0755), 0); }, false},
    };
    for (const auto& c : cases) {
      if (c.needsRoot && geteuid() != 0) continue;
      const QString root = PrivateTestDir("taken-first");
      QVERIFY(QDir(root).mkpath(QStringLiteral("tmp")));
      QCOMPARE(chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777), 0);
      const QString taken = root + QStringLiteral("/tmp/tabulo-%1").arg(geteuid());
      QVERIFY(QDir().mkpath(taken));
      c.take(QFile::encodeName(taken));
      const QProcessEnvironment env = NoRuntimeFolder(root);
      QProcess first;
      first.setProcessEnvironment(env);
      first.start(Program, {});
      QVERIFY(first.waitForStarted());
      const QString own = root + QStringLiteral("/cache/Tabulo/run");
      QVERIFY2(WaitForServer(own), c.what);
      QCOMPARE(RunToEnd(env, {QStringLiteral("/tmp/note.kqd")}), 0);
      QVERIFY(first.state() == QProcess::Running);
      QVERIFY2(!first.readAllStandardError().contains("単独で動作します"), c.what);
      QVERIFY(QDir(taken).isEmpty());
      first.terminate();
      QVERIFY(first.waitForFinished(10000));
    }
  }

  // No lock can be made in a folder that is not there: the start runs alone.
  void NoLockNoSecondStart() {
    TInstanceGuard guard(QString::fromStdString(TestRoot()) + QStringLiteral("/no-such-folder"));
    QString error;
    QCOMPARE(guard.Acquire(&error), TInstanceGuard::TRole::Alone);
    QVERIFY(error.contains(QStringLiteral("Tabulo.lock")));
  }
};

TABULO_QTEST_MAIN(TestInstance)
#include "UnitInstanceTest.moc"
