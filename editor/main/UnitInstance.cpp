// One editor per user: the lock file, drawn socket name and kept-up listening of the first start, and a later start's
// request sent to it.
#include "editor/main/UnitInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "editor/core/InstancePlace.h"
#include "forms/Prompts.h"
#include "platform/PrivateFolder.h"

namespace editor {

namespace {

constexpr int ConnectionTimeoutMs = 5000;
// How often the first start checks that it still listens.
constexpr int ListenCheckMs = 1000;
// The byte the first start sends back once it has read a whole frame.
constexpr char Ack = 'K';

// Only this user's programs may talk to each other: an abstract address is
// open to every local user.
bool PeerIsThisUser(const QLocalSocket& socket) {
  uid_t peer = 0;
  return PeerUser(static_cast<int>(socket.socketDescriptor()), peer) && peer == geteuid();
}

enum class TSendResult { NotTaken, Sent, Failed };

// One attempt. The first start sends its receipt before it acts on a frame,
// so a connection that ends without one (nobody listening, one connection too
// many, a socket lost) was not acted on and may be tried again.
TSendResult TrySend(const QString& serverName, const std::string& frame, const QElapsedTimer& clock, int timeoutMs) {
  if (serverName.isEmpty()) return TSendResult::NotTaken;
  const auto left = [&] { return static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed())); };
  QLocalSocket socket;
  socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(left())) return TSendResult::NotTaken;
  if (!PeerIsThisUser(socket)) return TSendResult::NotTaken;
  socket.write(frame.data(), static_cast<qint64>(frame.size()));
  while (socket.bytesToWrite() > 0)
    if (clock.elapsed() >= timeoutMs || !socket.waitForBytesWritten(left())) return TSendResult::NotTaken;
  // Delivered when the first start says it has read the frame.
  while (socket.bytesAvailable() < 1)
    if (clock.elapsed() >= timeoutMs || !socket.waitForReadyRead(left())) return TSendResult::NotTaken;
  char answer = 0;
  return socket.read(&answer, 1) == 1 && answer == Ack ? TSendResult::Sent : TSendResult::Failed;
}

// A name for the socket that no one can know before it is listened on.
QString DrawServerName() {
  TInstanceNameRandom random;
  QRandomGenerator* source = QRandomGenerator::system();
  for (unsigned char& byte : random) byte = static_cast<unsigned char>(source->bounded(256));
  return QString::fromStdString(InstanceSocketName(geteuid(), random));
}

QString AddressPath(const QString& folder) {
  return folder + QLatin1Char('/') + QString::fromLatin1(InstanceAddressFile);
}

}  // namespace

QString InstanceFolder(QString& errorText) {
  std::string refused;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder =
      plat::RuntimeFolder(runtime, QFile::encodeName(QDir::tempPath()).toStdString(), geteuid(), refused);
  if (folder.empty())
    errorText = QFile::decodeName(refused.c_str()) + QStringLiteral(": このユーザー専用のフォルダーにできません");
  return QFile::decodeName(folder.c_str());
}

QString InstanceServerName(const QString& folder) {
  return QString::fromStdString(ReadInstanceAddress(QFile::encodeName(folder).toStdString(), geteuid()));
}

TInstanceRequest RequestFromArgument(const char* argument) {
  return editor::RequestFromArgument(argument, QFile::encodeName(QDir::currentPath()).toStdString());
}

bool SendToFirstInstance(const QString& folder, const TInstanceRequest& request, int timeoutMs) {
  std::string frame;
  if (!EncodeInstanceFrame(request, frame) && !EncodeInstanceFrame(TInstanceRequest{}, frame)) return false;
  QElapsedTimer clock;
  clock.start();
  // The first start may hold the lock and not listen yet, or listen again
  // under a new name: the name is read anew and the start asked again until
  // the time is up.
  for (;;) {
    switch (TrySend(InstanceServerName(folder), frame, clock, timeoutMs)) {
      case TSendResult::Sent:
        return true;
      case TSendResult::Failed:
        return false;
      case TSendResult::NotTaken:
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

TInstanceGuard::TInstanceGuard(const QString& folder, int connectionCap, QObject* parent)
    : QObject(parent), folder_(folder), slots_(connectionCap) {}

TInstanceGuard::~TInstanceGuard() {
  if (server_) server_->close();
  // Still holding the lock: no other start has written the file since.
  if (addressWritten_) QFile::remove(AddressPath(folder_));
}

QString TInstanceGuard::ServerName() const { return server_ && server_->isListening() ? name_ : QString(); }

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

bool TInstanceGuard::Open(QString* errorText) {
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
  const QString name = DrawServerName();
  if (!server->listen(name)) {
    delete server;
    if (errorText) *errorText = QStringLiteral("要求を受けるソケットを開けません");
    return false;
  }
  // Written only once the name is ours: a later start that reads it finds
  // this program, or (the program gone) nobody.
  if (!WriteInstanceAddress(QFile::encodeName(folder_).toStdString(), name.toStdString())) {
    delete server;
    if (errorText) *errorText = AddressPath(folder_) + QStringLiteral(": ソケットの名前を書き込めません");
    return false;
  }
  addressWritten_ = true;
  server_ = server;
  name_ = name;
  connect(server, &QLocalServer::newConnection, this, [this, server] { TakeConnections(server); });
  return true;
}

bool TInstanceGuard::Listen(QString* errorText) {
  if (!Open(errorText)) {
    // Running alone: a later start is not to wait for this one.
    if (lock_) lock_->unlock();
    return false;
  }
  // The socket closes itself for good when taking a connection fails (no
  // descriptor left, say); it is opened again, under a new name, once it can.
  auto* check = new QTimer(this);
  connect(check, &QTimer::timeout, this, &TInstanceGuard::KeepListening);
  check->start(ListenCheckMs);
  return true;
}

void TInstanceGuard::KeepListening() {
  if (server_ && server_->isListening()) return;
  // Connections being read live on; they belong to the guard, not the server.
  if (server_) server_->deleteLater();
  server_ = nullptr;
  Open(nullptr);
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

void TInstanceGuard::TakeConnections(QLocalServer* server) {
  while (QLocalSocket* socket = server->nextPendingConnection()) {
    // Another user's, or one more than may be read at a time: closed at once.
    if (!PeerIsThisUser(*socket) || !slots_.Take()) {
      socket->abort();
      delete socket;
      continue;
    }
    socket->setParent(this);
    connect(socket, &QObject::destroyed, this, [this] { slots_.Give(); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto reader = std::make_shared<TInstanceFrameReader>();
    auto taken = std::make_shared<bool>(false);
    QPointer<QLocalSocket> guard(socket);
    // A peer that sends too little, or nothing, is dropped after a while.
    QTimer::singleShot(ConnectionTimeoutMs, socket, [guard] {
      if (!guard) return;
      guard->abort();
      guard->deleteLater();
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
          socket->deleteLater();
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
