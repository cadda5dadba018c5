#include "editor/UnitInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "forms/QtCp932.h"

namespace editor {

namespace {

constexpr int ConnectionTimeoutMs = 5000;
// The byte the first start sends back once it has read a whole frame.
constexpr char Ack = 'K';

bool PrivateFolder(const QString& path) {
  struct stat st {};
  const QByteArray native = QFile::encodeName(path);
  if (lstat(native.constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

QString InstanceFolder(QString& errorText) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) return runtime;
  // No runtime folder: one of our own, refused when someone else made it or
  // others may enter it.
  const QString path = QDir::tempPath() + QStringLiteral("/tabulo-%1").arg(geteuid());
  const QByteArray native = QFile::encodeName(path);
  if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    errorText = path + QStringLiteral(": cannot be created");
    return {};
  }
  if (!PrivateFolder(path)) {
    errorText = path + QStringLiteral(": not a private folder of this user");
    return {};
  }
  return path;
}

TInstanceRequest RequestFromArgument(const QString* argument) {
  TInstanceRequest request;
  if (!argument || argument->isEmpty()) return request;
  std::string path;
  if (!forms::ToCp932(QDir::current().absoluteFilePath(*argument), path)) return request;
  request.Kind = TInstanceRequestKind::Open;
  request.Path = path;
  return request;
}

bool SendToFirstInstance(const QString& folder, const TInstanceRequest& request, int timeoutMs) {
  std::string frame;
  if (!EncodeInstanceFrame(request, frame)) {
    if (!EncodeInstanceFrame(TInstanceRequest{}, frame)) return false;
  }
  QLocalSocket socket;
  socket.connectToServer(folder + QStringLiteral("/Tabulo.socket"));
  QElapsedTimer clock;
  clock.start();
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(frame.data(), static_cast<qint64>(frame.size()));
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(std::max<qint64>(1, timeoutMs - clock.elapsed()))) return false;
  }
  // Delivered when the first start says it has read the frame.
  while (socket.bytesAvailable() < 1) {
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0 || !socket.waitForReadyRead(static_cast<int>(left))) return false;
  }
  char answer = 0;
  return socket.read(&answer, 1) == 1 && answer == Ack;
}

TInstanceGuard::TInstanceGuard(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {}

TInstanceGuard::~TInstanceGuard() {
  if (server_) server_->close();
}

QString TInstanceGuard::ServerName() const { return folder_ + QStringLiteral("/Tabulo.socket"); }

TInstanceGuard::TRole TInstanceGuard::Acquire() {
  lock_ = std::make_unique<QLockFile>(folder_ + QStringLiteral("/Tabulo.lock"));
  // The lock is ours for the program's life: never stale by age, only when
  // the program holding it has gone.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return TRole::First;
  return TRole::Second;
}

bool TInstanceGuard::Listen() {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket left behind by a program that ended: we hold the lock, so it is
  // nobody's.
  QLocalServer::removeServer(ServerName());
  if (!server_->listen(ServerName())) return false;
  connect(server_, &QLocalServer::newConnection, this, &TInstanceGuard::TakeConnection);
  return true;
}

void TInstanceGuard::TakeConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    auto reader = std::make_shared<TInstanceFrameReader>();
    auto taken = std::make_shared<bool>(false);
    QPointer<QLocalSocket> guard(socket);
    // A peer that sends too little, or nothing, is dropped after a while.
    QTimer::singleShot(ConnectionTimeoutMs, socket, [guard] {
      if (guard) guard->abort();
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader, taken] {
      if (*taken) return;
      while (socket->bytesAvailable() > 0 && reader->State() == TInstanceFrameReader::TState::Incomplete) {
        const QByteArray bytes = socket->read(4096);
        reader->Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
      }
      switch (reader->State()) {
        case TInstanceFrameReader::TState::Incomplete:
          return;
        case TInstanceFrameReader::TState::Malformed:
          socket->abort();
          return;
        case TInstanceFrameReader::TState::Complete: {
          *taken = true;
          socket->write(&Ack, 1);
          socket->flush();
          socket->disconnectFromServer();
          const TInstanceRequest request = reader->Request();
          emit RequestReceived(request);
          return;
        }
      }
    });
  }
}

}  // namespace editor
