// One editor per user: the lock file and local socket of the first start, and a later start's request sent to it.
#include "editor/main/UnitInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "editor/core/InstancePlace.h"
#include "forms/Prompts.h"

namespace editor {

namespace {

constexpr int ConnectionTimeoutMs = 5000;
// The byte the first start sends back once it has read a whole frame.
constexpr char Ack = 'K';

// Only this user's programs may talk to each other: an abstract address is
// open to every local user.
bool PeerIsThisUser(const QLocalSocket& socket) {
  uid_t peer = 0;
  return PeerUser(static_cast<int>(socket.socketDescriptor()), peer) && peer == geteuid();
}

enum class TSendResult { NotConnected, Sent, Failed };

TSendResult TrySend(const QString& serverName, const std::string& frame, const QElapsedTimer& clock, int timeoutMs) {
  const auto left = [&] { return std::max<qint64>(1, timeoutMs - clock.elapsed()); };
  QLocalSocket socket;
  socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(static_cast<int>(left()))) return TSendResult::NotConnected;
  if (!PeerIsThisUser(socket)) return TSendResult::NotConnected;
  socket.write(frame.data(), static_cast<qint64>(frame.size()));
  while (socket.bytesToWrite() > 0) {
    if (clock.elapsed() >= timeoutMs || !socket.waitForBytesWritten(static_cast<int>(left())))
      return TSendResult::Failed;
  }
  // Delivered when the first start says it has read the frame.
  while (socket.bytesAvailable() < 1) {
    if (clock.elapsed() >= timeoutMs || !socket.waitForReadyRead(static_cast<int>(left()))) return TSendResult::Failed;
  }
  char answer = 0;
  return socket.read(&answer, 1) == 1 && answer == Ack ? TSendResult::Sent : TSendResult::Failed;
}

}  // namespace

QString InstanceFolder(QString& errorText) {
  std::string refused;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder =
      editor::InstanceFolder(runtime, QFile::encodeName(QDir::tempPath()).toStdString(), geteuid(), refused);
  if (folder.empty())
    errorText = QFile::decodeName(refused.c_str()) + QStringLiteral(": このユーザー専用のフォルダーにできません");
  return QFile::decodeName(folder.c_str());
}

QString InstanceServerName(const QString& folder) {
  return QString::fromStdString(InstanceSocketName(QFile::encodeName(folder).toStdString(), geteuid()));
}

TInstanceRequest RequestFromArgument(const char* argument) {
  return editor::RequestFromArgument(argument, QFile::encodeName(QDir::currentPath()).toStdString());
}

bool SendToFirstInstance(const QString& folder, const TInstanceRequest& request, int timeoutMs) {
  std::string frame;
  if (!EncodeInstanceFrame(request, frame) && !EncodeInstanceFrame(TInstanceRequest{}, frame)) return false;
  const QString serverName = InstanceServerName(folder);
  QElapsedTimer clock;
  clock.start();
  // The first start may hold the lock and not listen yet: it is asked again
  // until the time is up. Once a frame went out it is never sent twice.
  for (;;) {
    switch (TrySend(serverName, frame, clock, timeoutMs)) {
      case TSendResult::Sent:
        return true;
      case TSendResult::Failed:
        return false;
      case TSendResult::NotConnected:
        break;
    }
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0) return false;
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(100, left)));
  }
}

void TellNoAnswer(const TInstanceRequest& request) {
  QString text = QStringLiteral("起動中のタブロから応答がありません。");
  if (request.Kind == TInstanceRequestKind::Open)
    text += QStringLiteral("\n次のファイルは開かれていません。\n") + QFile::decodeName(request.Path.c_str());
  forms::MessageBox(nullptr, text, QStringLiteral("タブロ"), QMessageBox::Warning);
}

void TellRunningAlone(const QString& reason) {
  const QByteArray line = QStringLiteral("タブロ: 起動中のタブロとファイルを受け渡せないため、単独で動作します（%1）\n")
                              .arg(reason)
                              .toUtf8();
  std::fputs(line.constData(), stderr);
}

TInstanceGuard::TInstanceGuard(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {}

TInstanceGuard::~TInstanceGuard() {
  if (server_) server_->close();
}

QString TInstanceGuard::ServerName() const { return InstanceServerName(folder_); }

TInstanceGuard::TRole TInstanceGuard::Acquire(QString* errorText) {
  const QString path = folder_ + QStringLiteral("/Tabulo.lock");
  lock_ = std::make_unique<QLockFile>(path);
  // Never stale by age: the lock is ours for the program's life.
  lock_->setStaleLockTime(0);
  const mode_t oldMask = umask(077);
  bool locked = lock_->tryLock(0);
  // A lock file whose program has gone, or that holds no lock at all: the
  // removal succeeds only when no live process holds its file lock.
  if (!locked && lock_->error() == QLockFile::LockFailedError && lock_->removeStaleLockFile())
    locked = lock_->tryLock(0);
  umask(oldMask);
  if (locked) return TRole::First;
  if (lock_->error() == QLockFile::LockFailedError) return TRole::Second;
  if (errorText) *errorText = path + QStringLiteral(": ロックファイルを作れません");
  return TRole::Alone;
}

bool TInstanceGuard::Listen() {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
  if (!server_->listen(ServerName())) {
    delete server_;
    server_ = nullptr;
    // Running alone: a later start is not to wait for this one.
    if (lock_) lock_->unlock();
    return false;
  }
  connect(server_, &QLocalServer::newConnection, this, &TInstanceGuard::TakeConnection);
  return true;
}

std::vector<TInstanceRequest> TInstanceGuard::Release() {
  holding_ = false;
  return std::exchange(held_, {});
}

void TInstanceGuard::Deliver(const TInstanceRequest& request) {
  if (holding_)
    held_.push_back(request);
  else
    emit RequestReceived(request);
}

void TInstanceGuard::TakeConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsThisUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto reader = std::make_shared<TInstanceFrameReader>();
    auto taken = std::make_shared<bool>(false);
    QPointer<QLocalSocket> guard(socket);
    // A peer that sends too little, or nothing, is dropped after a while.
    QTimer::singleShot(ConnectionTimeoutMs, socket, [guard] {
      if (guard) guard->abort();
    });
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
          Deliver(reader->Request());
          return;
        }
      }
    });
  }
}

}  // namespace editor
