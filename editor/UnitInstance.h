#pragma once
// One running editor per user. The first start holds a lock file for its whole
// life and listens on a local socket beside it, both in the user's runtime
// folder; a later start finds the lock held, hands its request to the first
// over the socket and ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

#include "editor/core/InstanceFrame.h"

namespace editor {

// The user's runtime folder: $XDG_RUNTIME_DIR when it is set to an absolute
// path, else a private folder (mode 0700, owned by the user) in the temporary
// folder. Empty, with `errorText`, when no such folder can be had.
QString InstanceFolder(QString& errorText);

// The request of this start, from its first argument (native form): a path
// to open in its absolute form, or a request to come to the front when there
// is no argument or the path has no code page 932 form.
TInstanceRequest RequestFromArgument(const QString* argument);

// Sends a request to the first start and waits (up to `timeoutMs`) until it
// confirms having read it. False when no first start answered.
bool SendToFirstInstance(const QString& folder, const TInstanceRequest& request, int timeoutMs = 5000);

class TInstanceGuard : public QObject {
  Q_OBJECT

 public:
  enum class TRole { First, Second };

  explicit TInstanceGuard(const QString& folder, QObject* parent = nullptr);
  ~TInstanceGuard() override;

  // Takes the lock (a lock left by a program that has ended is taken over).
  TRole Acquire();
  // As the first start: listens for requests. False when the socket could
  // not be opened (the program still runs, alone).
  bool Listen();
  QString ServerName() const;

 signals:
  // A well-formed request arrived.
  void RequestReceived(const editor::TInstanceRequest& request);

 private:
  void TakeConnection();

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace editor
