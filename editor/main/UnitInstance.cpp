// One editor per user: the lock file, drawn socket name and kept-up listening of the first start, the requests it
// reads under one deadline timer, and a later start's request sent to it.
#include "editor/main/UnitInstance.h"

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
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "editor/core/InstancePlace.h"
#include "forms/Prompts.h"
#include "platform/PrivateFolder.h"

namespace editor {

namespace {

// How often the first start checks that it still listens.
constexpr int ListenCheckMs = 1000;

// Only this user's programs may talk to each other: an abstract address is
// open to every local user.
bool PeerIsThisUser(const QLocalSocket& socket) {
  uid_t peer = 0;
  return PeerUser(static_cast<int>(socket.socketDescriptor()), peer) && peer == geteuid();
}

enum class TSendResult { NotTaken, Sent, Failed };

// One attempt. The first start acts on a frame only once its receipt is
// written, so a connection that ends without one (nobody listening, one
// connection too many, a socket lost, the time up) was not acted on and may
// be tried again.
TSendResult TrySend(const QString& serverName, const std::string& frame, const QElapsedTimer& clock, int timeoutMs) {
  if (serverName.isEmpty()) return TSendResult::NotTaken;
  const auto left = [&] { return static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed())); };
  QLocalSocket socket;
  socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(left())) return TSendResult::NotTaken;
  if (!PeerIsThisUser(socket)) return TSendResult::NotTaken;
  socket.write(frame.data(), static_cast<qint64>(frame.size()));
  bool waiting = true;
  while (waiting && socket.bytesToWrite() > 0)
    waiting = clock.elapsed() < timeoutMs && socket.waitForBytesWritten(left());
  while (waiting && socket.bytesAvailable() < 1)
    waiting = clock.elapsed() < timeoutMs && socket.waitForReadyRead(left());
  char answer = 0;
  if (socket.bytesAvailable() > 0) {
    if (socket.read(&answer, 1) != 1) return TSendResult::NotTaken;
  } else if (!TakeLastReceipt(static_cast<int>(socket.socketDescriptor()), answer)) {
    // From now on the first start cannot send a receipt, so it will not act.
    return TSendResult::NotTaken;
  }
  return answer == InstanceReceipt ? TSendResult::Sent : TSendResult::Failed;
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
  // The platform's rule, as for the work files: every start of the user,
  // whatever its current folder, finds the same folder.
  std::string refused;
  const std::string folder = plat::UserRuntimeFolder(&refused);
  if (folder.empty())
    errorText = QFile::decodeName(refused.c_str()) + QStringLiteral(": このユーザー専用のフォルダーにできません");
  return QFile::decodeName(folder.c_str());
}

QString InstanceServerName(const QString& folder) {
  return QString::fromStdString(ReadInstanceAddress(QFile::encodeName(folder).toStdString(), geteuid()));
}

TInstanceRequest RequestFromArgument(const char* argument) {
  // The folder's own bytes, as the argument's: Qt's text of a folder whose
  // name is not UTF-8 would lead elsewhere.
  std::string current;
  if (const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free); folder)
    current = folder.get();
  return editor::RequestFromArgument(argument, current);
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

TInstanceGuard::TInstanceGuard(const QString& folder, int connectionCap, std::chrono::milliseconds readLimit,
                               QObject* parent)
    : QObject(parent), folder_(folder), slots_(connectionCap, readLimit), deadline_(new QTimer(this)) {
  deadline_->setSingleShot(true);
  connect(deadline_, &QTimer::timeout, this, &TInstanceGuard::DropLateConnections);
}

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
    const std::optional<THandOverSlots::TTicket> ticket =
        PeerIsThisUser(*socket) ? slots_.Take(std::chrono::steady_clock::now()) : std::nullopt;
    if (!ticket) {
      socket->abort();
      delete socket;
      continue;
    }
    socket->setParent(this);
    reading_[*ticket] = socket;
    connect(socket, &QObject::destroyed, this, [this, ticket = *ticket] {
      slots_.Give(ticket);
      reading_.erase(ticket);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto reader = std::make_shared<TInstanceFrameReader>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] { Read(socket, *reader); });
  }
  SetDeadlineTimer();
}

void TInstanceGuard::Read(QLocalSocket* socket, TInstanceFrameReader& reader) {
  if (reader.State() != TInstanceFrameReader::TState::Incomplete) return;
  while (socket->bytesAvailable() > 0 && reader.State() == TInstanceFrameReader::TState::Incomplete) {
    const QByteArray bytes = socket->read(4096);
    reader.Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  }
  if (reader.State() == TInstanceFrameReader::TState::Incomplete) return;
  // Acted on only when the start has its receipt: one that gave up before
  // gets none, tells the user the file was not opened, and so it is not.
  const bool receipted = reader.State() == TInstanceFrameReader::TState::Complete &&
                         SendInstanceReceipt(static_cast<int>(socket->socketDescriptor()));
  socket->abort();
  socket->deleteLater();
  if (receipted) Deliver(reader.Request());
}

// A peer that sends too little, or nothing, is dropped once its time is up.
void TInstanceGuard::DropLateConnections() {
  for (const THandOverSlots::TTicket ticket : slots_.Expire(std::chrono::steady_clock::now())) {
    const auto found = reading_.find(ticket);
    if (found == reading_.end()) continue;
    const QPointer<QLocalSocket> socket = found->second;
    reading_.erase(found);
    if (!socket) continue;
    socket->abort();
    socket->deleteLater();
  }
  SetDeadlineTimer();
}

// The timer runs for the oldest connection being read. Set, it already runs
// for one no later than any open now, as later connections end later.
void TInstanceGuard::SetDeadlineTimer() {
  if (deadline_->isActive()) return;
  const std::optional<THandOverSlots::TTime> next = slots_.NextDeadline();
  if (!next) return;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - std::chrono::steady_clock::now());
  deadline_->start(std::max(wait, std::chrono::milliseconds(0)));
}

}  // namespace editor
