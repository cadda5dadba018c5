#pragma once
// One running editor per user. The first start holds a lock file for its whole
// life and listens on a local socket under a name drawn at random, which it
// writes into the user's private runtime folder; a later start finds the lock
// held, reads the name, hands its request to the first over the socket and
// ends. Only a program that answers counts as running: a lock no live program
// holds is taken over, and a start that reaches no editor says so.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "editor/core/HandOverSlots.h"
#include "editor/core/InstanceFrame.h"

class QLocalSocket;
class QTimer;

namespace editor {

// The user's runtime folder (plat::UserRuntimeFolder): $XDG_RUNTIME_DIR when
// it is the user's private folder, else a private folder (mode 0700) in the
// shared temporary folder, else one in the user's cache folder. Empty, with
// `errorText`, when no such folder can be had.
QString InstanceFolder(QString& errorText);

// The name of the socket the running editor listens on, as the folder's
// address file gives it; empty when there is none.
QString InstanceServerName(const QString& folder);

// The request of this start from its first argument (its bytes as the system
// gave them; nullptr: none).
TInstanceRequest RequestFromArgument(const char* argument);

// Sends a request to the running editor and waits until it confirms having
// read it, trying again while it may still be starting. False when no editor
// of this user answered within `timeoutMs`.
bool SendToFirstInstance(const QString& folder, const TInstanceRequest& request, int timeoutMs = 5000);

// Tells the user that the running editor did not answer (and what was not
// opened).
void TellNoAnswer(const TInstanceRequest& request);
// Tells, on the terminal, that this start runs alone, and why.
void TellRunningAlone(const QString& reason);

class TInstanceGuard : public QObject {
  Q_OBJECT

 public:
  enum class TRole {
    First,   // the lock is ours
    Second,  // a live program holds it
    Alone,   // no lock can be made here
  };

  // At most `connectionCap` connections are read at a time, each for at most
  // `readLimit`.
  explicit TInstanceGuard(const QString& folder, int connectionCap = HandOverConnectionCap,
                          std::chrono::milliseconds readLimit = HandOverReadLimit, QObject* parent = nullptr);
  ~TInstanceGuard() override;

  // Takes the lock; a lock no live program holds is taken over. The reason
  // for Alone goes to `errorText`.
  TRole Acquire(QString* errorText = nullptr);
  // As the first start: listens for requests, which are held until Release,
  // and listens again, under a new name, whenever the socket was lost. False
  // (with the reason in `errorText`, and the lock given up, so that a later
  // start may serve) when the socket cannot be opened at first.
  bool Listen(QString* errorText = nullptr);
  // The name listened on now; empty while not listening.
  QString ServerName() const;
  // The requests held so far, in arrival order; later ones are signalled.
  std::vector<TInstanceRequest> Release();

 signals:
  // A well-formed request arrived after Release.
  void RequestReceived(const editor::TInstanceRequest& request);

 private:
  bool Open(QString* errorText);
  void KeepListening();
  void TakeConnections(QLocalServer* server);
  void Read(QLocalSocket* socket, TInstanceFrameReader& reader);
  void DropLateConnections();
  void SetDeadlineTimer();
  void Deliver(const TInstanceRequest& request);

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
  QString name_;
  bool addressWritten_ = false;
  THandOverSlots slots_;
  // The connections being read, by ticket, and the one timer for all of them.
  std::map<THandOverSlots::TTicket, QPointer<QLocalSocket>> reading_;
  QTimer* deadline_ = nullptr;
  bool holding_ = true;
  std::vector<TInstanceRequest> held_;
};

}  // namespace editor
